#include "engine/render/PictureShape.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Image.h"

namespace eng {

const Rect PictureShape::kNoRect;

void PictureShape::study(const Image& image, int left, int top, int w, int h, bool allOpaque) {
    // Every cell of an opaque picture is covered: it has no grid.
    _cells.clear();
    _runs.clear();
    if (!allOpaque) findCoverage(image, left, top, w, h);
    findOpaqueRects(image, left, top, w, h, allOpaque);
    _outline.clear();
    _box = Rect();
}

void PictureShape::forget() {
    _box = Rect();
    _cells.clear();
    _cols = _rows = 0;
    _runs.clear();
    _outline.clear();
    _opaqueRects.clear();
}

void PictureShape::drawnBox(const Image& image, int& bx, int& by, int& bw, int& bh) {
    const auto& px = image.pixels();
    const int w = image.width(), h = image.height();
    bx = by = 0;
    bw = w;
    bh = h;
    if (px.size() != size_t(w) * size_t(h) * 4) return;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = &px[size_t(y) * size_t(w) * 4];
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x)
            if (row[size_t(x) * 4 + 3]) {
                first = x;
                break;
            }
        if (first < 0) continue;
        for (int x = w - 1; x >= first; --x)
            if (row[size_t(x) * 4 + 3]) {
                last = x;
                break;
            }
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (x1 < 0) return;
    constexpr int M = kFilterMargin;
    bx = std::max(0, x0 - M);
    by = std::max(0, y0 - M);
    bw = std::min(w - 1, x1 + M) - bx + 1;
    bh = std::min(h - 1, y1 + M) - by + 1;
}

void PictureShape::findCoverage(const Image& image, int left, int top, int w, int h) {
    _cells.clear();
    _runs.clear();
    constexpr int M = kFilterMargin;
    if (w < 4 * kCoverageCell && h < 4 * kCoverageCell) return;  // small pictures: not worth it
    const int cols = (w + kCoverageCell - 1) / kCoverageCell, rows = (h + kCoverageCell - 1) / kCoverageCell;
    std::vector<uint8_t> cells(size_t(cols) * size_t(rows), 0);
    const auto& px = image.pixels();
    const size_t stride = size_t(image.width());
    // A cell counts when any texel in it or within the margin around it is visible. The scan of a cell stops at its first visible texel, so opaque
    // pictures cost one look per cell.
    for (int r = 0; r < rows; ++r) {
        const int y0 = std::max(0, r * kCoverageCell - M), y1 = std::min(h, (r + 1) * kCoverageCell + M);
        for (int c = 0; c < cols; ++c) {
            const int x0 = std::max(0, c * kCoverageCell - M), x1 = std::min(w, (c + 1) * kCoverageCell + M);
            bool covered = false;
            for (int y = y0; y < y1 && !covered; ++y) {
                const unsigned char* row = &px[(size_t(top + y) * stride + size_t(left + x0)) * 4 + 3];
                for (int x = x0; x < x1; ++x, row += 4)
                    if (*row) {
                        covered = true;
                        break;
                    }
            }
            cells[size_t(r) * size_t(cols) + size_t(c)] = covered;
        }
    }
    bool anyEmpty = false;
    for (uint8_t c : cells) anyEmpty |= c == 0;
    if (!anyEmpty) return;
    _runs.clear();
    // Runs that end in the row above are _runs[firstOfRowAbove, firstOfRow).
    size_t firstOfRowAbove = 0, firstOfRow = 0;
    auto addRun = [&](int qx0, int qy0, int qx1, int qy1) {
        // Straight below a run of the same columns that reaches this row: one taller
        // rectangle, which a picture above can then hide in larger pieces.
        for (size_t k = firstOfRowAbove; k < firstOfRow; ++k) {
            Rect& above = _runs[k];
            if (above.getMinX() == float(qx0) && above.getMaxX() == float(qx1) && above.getMaxY() == float(qy0)) {
                above.size.height += float(qy1 - qy0);
                // It now ends in this row: it may grow again from the next.
                std::swap(_runs[k], _runs[firstOfRow - 1]);
                --firstOfRow;
                return;
            }
        }
        _runs.push_back(Rect(float(qx0), float(qy0), float(qx1 - qx0), float(qy1 - qy0)));
    };
    for (int r = 0; r < rows; ++r) {
        const int ry0 = r * kCoverageCell, ry1 = std::min(h, (r + 1) * kCoverageCell);
        // Each covered cell shrunk to the visible texels in it and the margin around them
        // (within the cell); neighbours that still meet with the same rows become one rectangle.
        bool open = false;
        int ox0 = 0, oy0 = 0, ox1 = 0, oy1 = 0;
        for (int c = 0; c < cols; ++c) {
            if (!cells[size_t(r) * size_t(cols) + size_t(c)]) continue;
            const int cx0 = c * kCoverageCell, cx1 = std::min(w, (c + 1) * kCoverageCell);
            int bx0 = w, bx1 = -1, by0 = h, by1 = -1;
            for (int y = std::max(0, ry0 - M); y < std::min(h, ry1 + M); ++y) {
                const unsigned char* row = &px[(size_t(top + y) * stride + size_t(left)) * 4 + 3];
                const int xa = std::max(0, cx0 - M), xb = std::min(w, cx1 + M);
                int x0 = xa;
                while (x0 < xb && !row[size_t(x0) * 4]) ++x0;
                if (x0 == xb) continue;
                int x1 = xb - 1;
                while (!row[size_t(x1) * 4]) --x1;
                bx0 = std::min(bx0, x0);
                bx1 = std::max(bx1, x1);
                by0 = std::min(by0, y);
                by1 = std::max(by1, y);
            }
            const int qx0 = std::max(cx0, bx0 - M), qx1 = std::min(cx1, bx1 + 1 + M);
            const int qy0 = std::max(ry0, by0 - M), qy1 = std::min(ry1, by1 + 1 + M);
            if (qx1 <= qx0 || qy1 <= qy0) continue;
            if (open && ox1 == qx0 && oy0 == qy0 && oy1 == qy1) {
                ox1 = qx1;
                continue;
            }
            if (open) addRun(ox0, oy0, ox1, oy1);
            open = true;
            ox0 = qx0, oy0 = qy0, ox1 = qx1, oy1 = qy1;
        }
        if (open) addRun(ox0, oy0, ox1, oy1);
        firstOfRowAbove = firstOfRow;
        firstOfRow = _runs.size();
    }
    _cells = std::move(cells);
    _cols = cols;
    _rows = rows;
}

void PictureShape::findOpaqueRects(const Image& image, int left, int top, int w, int h, bool allOpaque) {
    _opaqueRects.clear();
    if (w < kMinCoreSide || h < kMinCoreSide) return;
    if (allOpaque) {
        // The picture's own edges clamp, so the whole of it is drawn opaque.
        _opaqueRects.push_back(Rect(0, 0, float(w), float(h)));
        return;
    }
    const auto& px = image.pixels();
    const size_t stride = size_t(image.width());
    auto alphaAt = [&](int x, int y) { return px[(size_t(top + y) * stride + size_t(left + x)) * 4 + 3]; };
    // Texels still free to be taken: opaque and in no rectangle found yet.
    std::vector<uint8_t> free(size_t(w) * size_t(h));
    long freeCount = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) freeCount += free[size_t(y) * size_t(w) + size_t(x)] = alphaAt(x, y) == 255;
    const long opaqueCount = freeCount;
    std::vector<int> height(size_t(w) + 1, 0), stack;
    stack.reserve(size_t(w) + 1);
    // A few of the largest opaque rectangles, each the largest among the texels the earlier
    // ones left: a ring such as the phone body is four bands, not one.
    for (int pass = 0; pass < kMaxOpaqueRects && freeCount >= long(kMinCoreSide) * kMinCoreSide; ++pass) {
        // Per row, the run of free texels above each column, and the widest rectangle under
        // that skyline (a stack of rising heights).
        std::fill(height.begin(), height.end(), 0);
        long best = 0;
        int bx = 0, by = 0, bw = 0, bh = 0;
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = &free[size_t(y) * size_t(w)];
            for (int x = 0; x < w; ++x) height[size_t(x)] = row[x] ? height[size_t(x)] + 1 : 0;
            stack.clear();
            for (int x = 0; x <= w; ++x) {
                const int hx = height[size_t(x)];  // height[w] stays 0: empties the stack
                while (!stack.empty() && height[size_t(stack.back())] >= hx) {
                    const int hh = height[size_t(stack.back())];
                    stack.pop_back();
                    const int x0 = stack.empty() ? 0 : stack.back() + 1;
                    // Only rectangles that stay wide enough once trimmed: a larger thin one
                    // would end the search before the bands beside a rounded core are taken.
                    if (long(hh) * (x - x0) > best && hh >= kMinCoreSide + 2 * kFilterMargin &&
                        x - x0 >= kMinCoreSide + 2 * kFilterMargin) {
                        best = long(hh) * (x - x0);
                        bx = x0;
                        bw = x - x0;
                        by = y - hh + 1;
                        bh = hh;
                    }
                }
                stack.push_back(x);
            }
        }
        if (bw < kMinCoreSide || bh < kMinCoreSide) break;
        for (int y = by; y < by + bh; ++y)
            for (int x = bx; x < bx + bw; ++x) {
                uint8_t& f = free[size_t(y) * size_t(w) + size_t(x)];
                freeCount -= f;
                f = 0;
            }
        // The margin in from each side that borders a texel not fully opaque, which filtering
        // could blend in; the picture's own edges clamp and need no margin.
        constexpr int M = kFilterMargin;
        auto opaqueBlock = [&](int x0, int y0, int x1, int y1) {
            for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
                for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
                    if (alphaAt(x, y) != 255) return false;
            return true;
        };
        const int x0 = bx + (bx > 0 && !opaqueBlock(bx - M, by, bx, by + bh) ? M : 0);
        const int y0 = by + (by > 0 && !opaqueBlock(bx, by - M, bx + bw, by) ? M : 0);
        const int x1 = bx + bw - (bx + bw < w && !opaqueBlock(bx + bw, by, bx + bw + M, by + bh) ? M : 0);
        const int y1 = by + bh - (by + bh < h && !opaqueBlock(bx, by + bh, bx + bw, by + bh + M) ? M : 0);
        if (x1 - x0 < kMinCoreSide || y1 - y0 < kMinCoreSide) break;
        _opaqueRects.push_back(Rect(float(x0), float(y0), float(x1 - x0), float(y1 - y0)));
        // The rest is worth another look only while much of the opaque part is left.
        if (freeCount < opaqueCount / 8) break;
    }
}

namespace {
double cross(const Vec2& o, const Vec2& a, const Vec2& b) {
    return double(a.x - o.x) * double(b.y - o.y) - double(a.y - o.y) * double(b.x - o.x);
}
double polygonArea(const std::vector<Vec2>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 &u = p[i], &v = p[(i + 1) % p.size()];
        a += double(u.x) * double(v.y) - double(v.x) * double(u.y);
    }
    return std::fabs(a) * 0.5;
}
// Keeps the part of a convex polygon with coordinate `axis` on the `keepBelow` side of `limit`.
std::vector<Vec2> clipConvex(const std::vector<Vec2>& in, int axis, float limit, bool keepBelow) {
    std::vector<Vec2> out;
    auto value = [axis](const Vec2& v) { return axis == 0 ? v.x : v.y; };
    auto inside = [&](const Vec2& v) { return keepBelow ? value(v) <= limit : value(v) >= limit; };
    for (size_t i = 0; i < in.size(); ++i) {
        const Vec2 &a = in[i], &b = in[(i + 1) % in.size()];
        if (inside(a)) out.push_back(a);
        if (inside(a) != inside(b)) {
            float t = (limit - value(a)) / (value(b) - value(a));
            Vec2 c = a + (b - a) * t;
            if (axis == 0) c.x = limit;
            else c.y = limit;
            out.push_back(c);
        }
    }
    return out;
}
}  // namespace

void PictureShape::findOutline(const Image& image) {
    _outline.clear();
    _box = Rect();
    int x = 0, y = 0, w = 0, h = 0;
    drawnBox(image, x, y, w, h);
    if (size_t(w) * size_t(h) * 10 > size_t(image.width()) * size_t(image.height()) * 9) return;  // the whole is as good
    _box = Rect(float(x), float(y), float(w), float(h));
    // Four corners around something round reach past its box: the outline is kept only where
    // it leaves out a good share of the box.
    _outline = outlineOf(image);
    if (!_outline.empty() && polygonArea(_outline) > 0.85 * double(w) * double(h)) _outline.clear();
}

std::vector<Vec2> PictureShape::outlineOf(const Image& image) {
    const int iw = image.width(), ih = image.height();
    const auto& px = image.pixels();
    if (iw <= 0 || ih <= 0 || px.size() != size_t(iw) * size_t(ih) * 4) return {};
    const float w = float(iw), h = float(ih);
    // Each row's first and last visible texel.
    std::vector<int> rowMin(size_t(ih), iw), rowMax(size_t(ih), -1);
    for (int y = 0; y < ih; ++y) {
        const unsigned char* row = &px[size_t(y) * size_t(iw) * 4 + 3];
        int x0 = 0, x1 = iw - 1;
        while (x0 < iw && row[size_t(x0) * 4] == 0) ++x0;
        if (x0 == iw) continue;
        while (row[size_t(x1) * 4] == 0) --x1;
        rowMin[size_t(y)] = x0;
        rowMax[size_t(y)] = x1;
    }
    // Each row's visible texels with the margin around them.
    constexpr int M = kFilterMargin;
    std::vector<Vec2> pts;
    for (size_t y = 0; y < rowMin.size(); ++y) {
        if (rowMax[y] < 0) continue;
        const float x0 = std::max(0.f, float(rowMin[y] - M)), x1 = std::min(w, float(rowMax[y] + 1 + M));
        const float y0 = std::max(0.f, float(int(y) - M)), y1 = std::min(h, float(int(y) + 1 + M));
        pts.insert(pts.end(), {Vec2(x0, y0), Vec2(x1, y0), Vec2(x0, y1), Vec2(x1, y1)});
    }
    if (pts.size() < 3) return {};
    // Convex hull (monotone chain).
    std::sort(pts.begin(), pts.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k - 1);
    // Fewer corners: replace the edge whose two neighbours, extended to meet, add the least area.
    // Four is best measured: each further triangle's edges cost the rasteriser more than the
    // fill they save on sprite-sized pictures.
    constexpr size_t kCorners = 4;
    while (hull.size() > kCorners) {
        const size_t m = hull.size();
        double best = -1;
        size_t bestEdge = 0;
        Vec2 bestPoint;
        for (size_t i = 0; i < m; ++i) {
            const Vec2 &a = hull[(i + m - 1) % m], &b = hull[i], &c = hull[(i + 1) % m], &d = hull[(i + 2) % m];
            const Vec2 u = b - a, v = c - d;
            const double den = double(u.x) * double(v.y) - double(u.y) * double(v.x);
            if (std::fabs(den) < 1e-9) continue;
            // b + t u = c + s v
            const Vec2 cb = c - b;
            const double t = (double(cb.x) * double(v.y) - double(cb.y) * double(v.x)) / den;
            const double s = (double(cb.x) * double(u.y) - double(cb.y) * double(u.x)) / den;
            if (t < 0 || s < 0) continue;
            const Vec2 p(float(double(b.x) + t * double(u.x)), float(double(b.y) + t * double(u.y)));
            const double added = std::fabs(cross(b, p, c)) * 0.5;
            if (best < 0 || added < best) {
                best = added;
                bestEdge = i;
                bestPoint = p;
            }
        }
        if (best < 0) return {};  // cannot happen for a convex polygon of this many corners
        // Float error here is far below the half texel the margin keeps beyond what filtering reaches.
        hull[bestEdge] = bestPoint;
        hull.erase(hull.begin() + long((bestEdge + 1) % m));
    }
    // Corners that reach past the picture come back to its edges.
    hull = clipConvex(hull, 0, 0, false);
    hull = clipConvex(hull, 0, w, true);
    hull = clipConvex(hull, 1, 0, false);
    hull = clipConvex(hull, 1, h, true);
    if (hull.size() < 3 || hull.size() > kMaxOutline) return {};
    // Worth drawing only when it leaves out a good share of the rectangle.
    if (polygonArea(hull) > 0.85 * double(w) * double(h)) return {};
    return hull;
}

namespace {
// Cuts columns [x0, x1) of rows [y0, y1) of a w x h picture (premultiplied RGBA rows) into
// pieces: rows that repeat, or that are each of one colour, together with the rows around
// them (which filtering reads), become one stretched piece; the rest pieces of at most
// kMaxPieceRows rows.
void cutIntoPieces(const std::vector<unsigned char>& px, int w, int h, int x0, int y0, int x1, int y1,
                   std::vector<PicturePiece>& out) {
    using Piece = PicturePiece;
    const int n = y1 - y0;
    // The texels filtering reads for these columns: one more on each side.
    const int cx0 = std::max(0, x0 - 1), cx1 = std::min(w, x1 + 1);
    const size_t rowBytes = size_t(cx1 - cx0) * 4;
    auto rowAt = [&](int y) { return &px[(size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(cx0)) * 4]; };
    // For the rows y0 - 1 .. y1 (clamped, as filtering reads past the edges): whether each is
    // of one colour, and whether it equals the next.
    std::vector<uint8_t> oneColour(size_t(n) + 2), sameAsNext(size_t(n) + 1);
    for (int k = 0; k < n + 2; ++k) {
        const unsigned char* row = rowAt(y0 - 1 + k);
        bool one = true;
        for (size_t i = 4; i < rowBytes && one; i += 4) one = std::equal(row, row + 4, row + i);
        oneColour[size_t(k)] = one;
        if (k <= n) sameAsNext[size_t(k)] = std::equal(row, row + rowBytes, rowAt(y0 + k));
    }
    // Row y0 + i can be drawn from one stored row when it and both neighbours are the same, from
    // one stored column when each of the three is of one colour.
    auto byRow = [&](int i) { return sameAsNext[size_t(i)] && sameAsNext[size_t(i) + 1]; };
    auto byColumn = [&](int i) { return oneColour[size_t(i)] && oneColour[size_t(i) + 1] && oneColour[size_t(i) + 2]; };
    auto addPieces = [&](int from, int to, bool oneRow, bool oneColumn) {
        // A stretched row holds any number of rows; stored rows are cut to pack in shelves.
        const int step = oneRow ? to - from : PiecePlan::kMaxPieceRows;
        for (int y = from; y < to; y += step) {
            Piece p;
            p.x = x0;
            p.y = y0 + y;
            p.w = x1 - x0;
            p.h = std::min(step, to - y);
            p.oneRow = oneRow;
            p.oneColumn = oneColumn;
            out.push_back(p);
        }
    };
    const long width = x1 - x0 + 2;  // a stored row with its ring
    int plain = 0;                   // first row not yet in a piece
    for (int i = 0; i < n;) {
        int rows = 0, cols = 0, both = 0;
        while (i + rows < n && byRow(i + rows)) ++rows;
        while (i + cols < n && byColumn(i + cols)) ++cols;
        while (both < std::min(rows, cols) && byRow(i + both) && byColumn(i + both)) ++both;
        // What each way saves over storing the rows as they are (rings counted).
        auto saving = [&](int count, long stored) { return count >= PiecePlan::kMinStretchedRows ? long(count) * width - stored : 0L; };
        const long byRows = saving(rows, 3 * width), byCols = saving(cols, 3 * (long(cols) + 2)), byBoth = saving(both, 9);
        const long best = std::max({byRows, byCols, byBoth});
        if (best <= 0) {
            ++i;
            continue;
        }
        addPieces(plain, i, false, false);
        const int count = best == byBoth ? both : best == byRows ? rows : cols;
        addPieces(i, i + count, best != byCols, best != byRows);
        i += count;
        plain = i;
    }
    addPieces(plain, n, false, false);
}
}  // namespace

bool PiecePlan::plan(const Image& image, const std::vector<Rect>& runs, size_t wholeArea, size_t texel, int maxSide) {
    // From the covered runs when the picture has clear areas; otherwise in bands of its width.
    const bool banded = runs.empty();
    const size_t minSaving = banded ? kMinBandedSaving : kMinPiecedSaving;
    if (wholeArea * texel < minSaving) return false;  // cannot save enough
    const int w = image.width(), h = image.height();
    const auto& px = image.pixels();
    std::vector<PicturePiece> found;
    if (banded) {
        cutIntoPieces(px, w, h, 0, 0, w, h, found);
    } else {
        for (const Rect& run : runs)
            cutIntoPieces(px, w, h, int(run.getMinX()), int(run.getMinY()), int(run.getMaxX()), int(run.getMaxY()), found);
    }
    int widest = 0;
    for (const PicturePiece& p : found) widest = std::max(widest, p.storedWidth() + 2);
    std::stable_sort(found.begin(), found.end(),
                     [](const PicturePiece& a, const PicturePiece& b) { return a.storedHeight() > b.storedHeight(); });
    // Shelves as wide as the widest piece and its ring, each as tall as its first piece; a
    // piece goes on the first shelf with room left (the shelves above are at least as tall).
    const int storedW = widest;
    std::vector<Shelf> onShelves;
    std::vector<int> used, shelfOfPiece(found.size());
    int storedH = 0;
    for (size_t i = 0; i < found.size(); ++i) {
        PicturePiece& p = found[i];
        const int pw = p.storedWidth() + 2;
        size_t s = 0;
        while (s < onShelves.size() && used[s] + pw > storedW) ++s;
        if (s == onShelves.size()) {
            onShelves.push_back(Shelf{storedH, p.storedHeight() + 2});
            used.push_back(0);
            storedH += p.storedHeight() + 2;
        }
        p.storedX = used[s] + 1;
        p.storedY = onShelves[s].y + 1;
        used[s] += pw;
        shelfOfPiece[i] = int(s);
    }
    const size_t piecedArea = size_t(storedW) * size_t(storedH);
    if (storedW > maxSide || storedH > maxSide || piecedArea * 4 > wholeArea * 3 ||
        (wholeArea - std::min(wholeArea, piecedArea)) * texel < minSaving)
        return false;
    pieces = std::move(found);
    shelves = std::move(onShelves);
    shelfOf = std::move(shelfOfPiece);
    width = storedW;
    height = storedH;
    return true;
}

}  // namespace eng
