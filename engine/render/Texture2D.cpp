#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {
size_t gLiveTextures = 0, gLiveBytes = 0;
}

size_t Texture2D::liveTextures() { return gLiveTextures; }
size_t Texture2D::liveStoredBytes() { return gLiveBytes; }

Texture2D::~Texture2D() {
    if (_name) {
        --gLiveTextures;
        gLiveBytes -= storedBytes();
        glDeleteTextures(1, &_name);
        Renderer::instance().noteTextureChange();  // the name may come back for other pixels
    }
}

namespace {
// The box of texels with any alpha, grown by one clear texel on each side the picture allows
// (premultiplied pixels, rows top first). A clear picture keeps its whole box.
void drawnBox(const std::vector<unsigned char>& px, int w, int h, int& bx, int& by, int& bw, int& bh) {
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
    bx = std::max(0, x0 - 1);
    by = std::max(0, y0 - 1);
    bw = std::min(w - 1, x1 + 1) - bx + 1;
    bh = std::min(h - 1, y1 + 1) - by + 1;
}
}  // namespace

bool Texture2D::initWithImage(Image& image, Layout layout) {
    prepare(image, layout, Image::maxSide());
    return upload(image);
}

void Texture2D::prepare(Image& image, Layout layout, int maxSide) {
    forgetPixels();
    auto& px = image.pixels();
    const int w = image.width(), h = image.height();
    const size_t n = px.size() / 4 * 4;
    bool opaque = n > 0, uniform = n > 0, grey = n > 0;
    unsigned char first[4] = {0, 0, 0, 0};
    if (n) std::copy(px.begin(), px.begin() + 4, first);
    const bool rows = size_t(w) * size_t(h) * 4 == n;
    for (size_t i = 0; i < n; i += 4) {
        unsigned char* p = &px[i];
        const unsigned a = p[3];
        uniform &= p[0] == first[0] && p[1] == first[1] && p[2] == first[2] && a == first[3];
        if (a != 255) {  // premultiplying by one changes nothing
            opaque = false;
            if (a == 0) {
                p[0] = p[1] = p[2] = 0;
            } else {
                p[0] = (unsigned char)((p[0] * a + 127) / 255);
                p[1] = (unsigned char)((p[1] * a + 127) / 255);
                p[2] = (unsigned char)((p[2] * a + 127) / 255);
            }
        }
        grey &= p[0] == p[1] && p[1] == p[2];
    }
    const bool page = layout == Layout::AtlasPage;
    // What sprites need to know of the pixels, read before the storage is chosen: pieces come
    // from the covered runs.
    if (!page) {
        computeCoverage(image, 0, 0, w, h);
        computeOpaqueCore(image, 0, 0, w, h, opaque);
    }
    int bx = 0, by = 0, bw = w, bh = h;
    if (rows && !uniform && !opaque && size_t(w) * size_t(h) >= kMinTrimmedArea) drawnBox(px, w, h, bx, by, bw, bh);
    const bool trim = size_t(bw) * size_t(bh) * 2 <= size_t(w) * size_t(h);
    _boxX = bx, _boxY = by, _boxW = bw, _boxH = bh;
    _planGrey = grey;
    if (uniform && size_t(w) * size_t(h) > 1)
        _plan = Plan::OneTexel;
    else if (!page && rows && planPieces(image, trim ? size_t(bw) * size_t(bh) : size_t(w) * size_t(h), grey, maxSide))
        _plan = Plan::Pieces;
    else
        _plan = trim ? Plan::Trimmed : Plan::Whole;
    _opaque = opaque;
    // Turned sprites cannot use the cells; they draw this outline instead (pieces they draw
    // piece by piece).
    if (!page && rows && !opaque && !uniform && _plan != Plan::Pieces) _outline = outlineOf(image);
}

bool Texture2D::upload(const Image& image) {
    const auto& px = image.pixels();
    const int w = image.width(), h = image.height();
    if (_plan == Plan::Pieces && (_plannedW > Image::maxSide() || _plannedH > Image::maxSide())) {
        // Planned for a larger side than this GL holds: stored as a rectangle, drawn by its outline.
        _plan = size_t(_boxW) * size_t(_boxH) * 2 <= size_t(w) * size_t(h) ? Plan::Trimmed : Plan::Whole;
        if (!_opaque) _outline = outlineOf(image);
    }
    bool stored = false;
    switch (_plan) {
        case Plan::None: break;
        case Plan::OneTexel:
            // Linear filtering of one clamped texel gives that colour everywhere, as the full
            // picture would.
            stored = store(1, 1, px.data());
            _width = _texW = w;
            _height = _texH = h;
            break;
        case Plan::Pieces: stored = storePieces(image); break;
        case Plan::Trimmed: {
            std::vector<unsigned char> part(size_t(_boxW) * size_t(_boxH) * 4);
            for (int row = 0; row < _boxH; ++row)
                std::copy_n(&px[(size_t(_boxY + row) * size_t(w) + size_t(_boxX)) * 4], size_t(_boxW) * 4,
                            &part[size_t(row) * size_t(_boxW) * 4]);
            stored = store(_boxW, _boxH, part.data(), _planGrey);
            _width = w;
            _height = h;
            _texX = _boxX;
            _texY = _boxY;
            break;
        }
        case Plan::Whole: stored = store(w, h, px.data(), _planGrey); break;
    }
    _plan = Plan::None;
    _plannedPieces = {};
    _shelves = {};
    _shelfOf = {};
    if (!stored) {
        forgetPixels();
        return false;
    }
    return true;
}

namespace {
// Cuts columns [x0, x1) of rows [y0, y1) of a w x h picture (premultiplied RGBA rows) into
// pieces: rows that repeat, or that are each of one colour, together with the rows around
// them (which filtering reads), become one stretched piece; the rest pieces of at most
// kMaxPieceRows rows.
void cutIntoPieces(const std::vector<unsigned char>& px, int w, int h, int x0, int y0, int x1, int y1,
                   std::vector<Texture2D::Piece>& out) {
    using Piece = Texture2D::Piece;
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
        const int step = oneRow ? to - from : Texture2D::kMaxPieceRows;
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
        auto saving = [&](int count, long stored) { return count >= Texture2D::kMinStretchedRows ? long(count) * width - stored : 0L; };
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

bool Texture2D::planPieces(const Image& image, size_t wholeArea, bool grey, int maxSide) {
    // From the covered runs when the picture has clear areas; otherwise in bands of its width.
    const bool banded = _runs.empty();
    const size_t minSaving = banded ? kMinBandedSaving : kMinPiecedSaving, texel = grey ? 2 : 4;
    if (wholeArea * texel < minSaving) return false;  // cannot save enough
    const int w = image.width(), h = image.height();
    const auto& px = image.pixels();
    std::vector<Piece> pieces;
    if (banded) {
        cutIntoPieces(px, w, h, 0, 0, w, h, pieces);
    } else {
        for (const Rect& run : _runs)
            cutIntoPieces(px, w, h, int(run.getMinX()), int(run.getMinY()), int(run.getMaxX()), int(run.getMaxY()), pieces);
    }
    int widest = 0;
    for (const Piece& p : pieces) widest = std::max(widest, p.storedWidth() + 2);
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece& a, const Piece& b) { return a.storedHeight() > b.storedHeight(); });
    // Shelves as wide as the widest piece and its ring, each as tall as its first piece; a
    // piece goes on the first shelf with room left (the shelves above are at least as tall).
    const int storedW = widest;
    std::vector<Shelf> shelves;
    std::vector<int> used, shelfOf(pieces.size());
    int storedH = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece& p = pieces[i];
        const int pw = p.storedWidth() + 2;
        size_t s = 0;
        while (s < shelves.size() && used[s] + pw > storedW) ++s;
        if (s == shelves.size()) {
            shelves.push_back(Shelf{storedH, p.storedHeight() + 2});
            used.push_back(0);
            storedH += p.storedHeight() + 2;
        }
        p.storedX = used[s] + 1;
        p.storedY = shelves[s].y + 1;
        used[s] += pw;
        shelfOf[i] = int(s);
    }
    const size_t piecedArea = size_t(storedW) * size_t(storedH);
    if (storedW > maxSide || storedH > maxSide || piecedArea * 4 > wholeArea * 3 ||
        (wholeArea - std::min(wholeArea, piecedArea)) * texel < minSaving)
        return false;
    _plannedPieces = std::move(pieces);
    _shelves = std::move(shelves);
    _shelfOf = std::move(shelfOf);
    _plannedW = storedW;
    _plannedH = storedH;
    return true;
}

bool Texture2D::storePieces(const Image& image) {
    const int w = image.width(), h = image.height(), storedW = _plannedW;
    const auto& px = image.pixels();
    if (!store(storedW, _plannedH, nullptr, _planGrey)) return false;
    // Shelf by shelf through one buffer: every stored texel is written, gaps clear. Each
    // piece's ring repeats the picture's own neighbours, or its edge texels where the picture
    // ends (as clamping would read them); a stretched piece's neighbours are its own texels.
    std::vector<unsigned char> buffer;
    bool ok = true;
    for (size_t s = 0; s < _shelves.size() && ok; ++s) {
        const Shelf& shelf = _shelves[s];
        buffer.assign(size_t(storedW) * size_t(shelf.h) * 4, 0);
        for (size_t i = 0; i < _plannedPieces.size(); ++i) {
            if (_shelfOf[i] != int(s)) continue;
            const Piece& p = _plannedPieces[i];
            for (int r = -1; r <= p.storedHeight(); ++r) {
                const int sy = std::clamp(p.y + r, 0, h - 1);
                unsigned char* out = &buffer[(size_t(p.storedY + r - shelf.y) * size_t(storedW) + size_t(p.storedX - 1)) * 4];
                for (int c = -1; c <= p.storedWidth(); ++c, out += 4) {
                    const int sx = std::clamp(p.x + c, 0, w - 1);
                    std::copy_n(&px[(size_t(sy) * size_t(w) + size_t(sx)) * 4], 4, out);
                }
            }
        }
        ok = uploadRows(shelf.y, storedW, shelf.h, buffer.data());
    }
    if (!ok) return false;
    _width = w;
    _height = h;
    _pieces = std::move(_plannedPieces);
    return true;
}

bool Texture2D::initAsSolid(int width, int height, const Color4B& straight) {
    if (width <= 0 || height <= 0 || straight.a == 0) return false;
    auto premultiplied = [&](unsigned c) { return (unsigned char)((c * straight.a + 127) / 255); };
    const unsigned char texel[4] = {premultiplied(straight.r), premultiplied(straight.g), premultiplied(straight.b),
                                    straight.a};
    if (!initWithPremultipliedRgba(1, 1, texel)) return false;
    _width = _texW = width;
    _height = _texH = height;
    // As initWithImage finds for one colour: every cell covered (no grid), no outline, and an
    // opaque core over the whole picture only when it is opaque.
    _opaque = straight.a == 255;
    if (_opaque) computeOpaqueCore(Image(), 0, 0, width, height, true);  // reads no pixels when opaque
    return true;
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

std::vector<Vec2> Texture2D::outlineOf(const Image& image) {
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
    // Filtering reads a texel from up to a texel outside it; with one texel of margin the odd
    // edge pixel of a scaled sprite was measured to go missing, two keep them all.
    std::vector<Vec2> pts;
    for (size_t y = 0; y < rowMin.size(); ++y) {
        if (rowMax[y] < 0) continue;
        const float x0 = std::max(0.f, float(rowMin[y] - 2)), x1 = std::min(w, float(rowMax[y] + 3));
        const float y0 = std::max(0.f, float(y) - 2), y1 = std::min(h, float(y) + 3);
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
        // Float error here is far below the margin of half a texel beyond what filtering needs.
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

bool Texture2D::initAsFrame(Texture2D* page, const Image& pageImage, int x, int y, int width, int height) {
    if (!page || page->isAtlasFrame()) return false;
    return prepareFrame(pageImage, x, y, width, height) && attachToPage(page);
}

bool Texture2D::attachToPage(Texture2D* page) {
    if (!page || page->isAtlasFrame() || page == this) return false;
    _page = page;
    return true;
}

bool Texture2D::prepareFrame(const Image& pageImage, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > pageImage.width() || y + height > pageImage.height())
        return false;
    _frameX = x;
    _frameY = y;
    _width = width;
    _height = height;
    // Never drawn unblended: frames of one page then share one blend function and batch.
    // Blending an opaque texel gives the same pixel.
    _opaque = false;
    computeCoverage(pageImage, x, y, width, height);
    computeOpaqueCore(pageImage, x, y, width, height, false);
    return true;
}

void Texture2D::computeOpaqueCore(const Image& image, int left, int top, int w, int h, bool allOpaque) {
    _opaqueCore = Rect();
    _opaqueRects.clear();
    if (w < kMinCoreSide || h < kMinCoreSide) return;
    if (allOpaque) {
        // The picture's own edges clamp, so the whole of it is drawn opaque.
        _opaqueCore = Rect(0, 0, float(w), float(h));
        _opaqueRects.push_back(_opaqueCore);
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
                    if (long(hh) * (x - x0) > best) {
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
        // One texel in from each side that borders a texel not fully opaque, where filtering
        // could blend it in; the picture's own edges clamp and need no margin.
        auto opaqueRow = [&](int y) {
            for (int x = bx; x < bx + bw; ++x)
                if (alphaAt(x, y) != 255) return false;
            return true;
        };
        auto opaqueCol = [&](int x) {
            for (int y = by; y < by + bh; ++y)
                if (alphaAt(x, y) != 255) return false;
            return true;
        };
        const int x0 = bx + (bx > 0 && !opaqueCol(bx - 1) ? 1 : 0);
        const int y0 = by + (by > 0 && !opaqueRow(by - 1) ? 1 : 0);
        const int x1 = bx + bw - (bx + bw < w && !opaqueCol(bx + bw) ? 1 : 0);
        const int y1 = by + bh - (by + bh < h && !opaqueRow(by + bh) ? 1 : 0);
        if (x1 - x0 < kMinCoreSide || y1 - y0 < kMinCoreSide) break;
        _opaqueRects.push_back(Rect(float(x0), float(y0), float(x1 - x0), float(y1 - y0)));
        // The rest is worth another look only while much of the opaque part is left.
        if (freeCount < opaqueCount / 8) break;
    }
    if (!_opaqueRects.empty()) _opaqueCore = _opaqueRects.front();
}

void Texture2D::computeCoverage(const Image& image, int left, int top, int w, int h) {
    _coverage.clear();
    _runs.clear();
    if (w < 4 * kCoverageCell && h < 4 * kCoverageCell) return;  // small pictures: not worth it
    const int cols = (w + kCoverageCell - 1) / kCoverageCell, rows = (h + kCoverageCell - 1) / kCoverageCell;
    std::vector<uint8_t> cells(size_t(cols) * size_t(rows), 0);
    const auto& px = image.pixels();
    const size_t stride = size_t(image.width());
    // A cell counts when any texel in it or one texel around it (which linear filtering
    // reaches) is visible. The scan of a cell stops at its first visible texel, so opaque
    // pictures cost one look per cell.
    for (int r = 0; r < rows; ++r) {
        const int y0 = std::max(0, r * kCoverageCell - 1), y1 = std::min(h, (r + 1) * kCoverageCell + 1);
        for (int c = 0; c < cols; ++c) {
            const int x0 = std::max(0, c * kCoverageCell - 1), x1 = std::min(w, (c + 1) * kCoverageCell + 1);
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
        // Each covered cell shrunk to the visible texels in it and one texel around it
        // (filtering reaches one texel past each, so it is drawn that far around them, within
        // the cell); neighbours that still meet with the same rows become one rectangle.
        bool open = false;
        int ox0 = 0, oy0 = 0, ox1 = 0, oy1 = 0;
        for (int c = 0; c < cols; ++c) {
            if (!cells[size_t(r) * size_t(cols) + size_t(c)]) continue;
            const int cx0 = c * kCoverageCell, cx1 = std::min(w, (c + 1) * kCoverageCell);
            int bx0 = w, bx1 = -1, by0 = h, by1 = -1;
            for (int y = std::max(0, ry0 - 1); y < std::min(h, ry1 + 1); ++y) {
                const unsigned char* row = &px[(size_t(top + y) * stride + size_t(left)) * 4 + 3];
                const int xa = std::max(0, cx0 - 1), xb = std::min(w, cx1 + 1);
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
            const int qx0 = std::max(cx0, bx0 - 1), qx1 = std::min(cx1, bx1 + 2);
            const int qy0 = std::max(ry0, by0 - 1), qy1 = std::min(ry1, by1 + 2);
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
    _coverage = std::move(cells);
    _coverageCols = cols;
    _coverageRows = rows;
}

bool Texture2D::initWithPremultipliedRgba(int width, int height, const unsigned char* rgba) {
    if (!store(width, height, rgba)) return false;
    // New pixels: what was known of the old ones no longer holds.
    forgetPixels();
    return true;
}

void Texture2D::forgetPixels() {
    _opaque = false;
    _coverage.clear();
    _runs.clear();
    _outline.clear();
    _opaqueCore = Rect();
    _opaqueRects.clear();
}

bool Texture2D::store(int width, int height, const unsigned char* rgba, bool grey) {
    if (width <= 0 || height <= 0) return false;
    if (!_name) {
        glGenTextures(1, &_name);
        if (!_name) return false;
        ++gLiveTextures;
    }
    gLiveBytes -= storedBytes();
    _storedW = _storedH = 0;
    _grey = grey;
    _pieces.clear();
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An earlier call's error must not be taken for this upload's (bounded: a lost context
    // reports one for ever).
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // Filters before the pixels: with the default mipmapping filter in force at upload the
    // driver reserves a whole mipmap chain (a third more memory) that is never used.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLenum format = grey ? GL_LUMINANCE_ALPHA : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, grey ? nullptr : rgba);
    if (glGetError() != GL_NO_ERROR) return false;  // too large or out of memory: the caller names the file
    Renderer::instance().noteTextureChange();
    _width = _storedW = _texW = width;
    _height = _storedH = _texH = height;
    _texX = _texY = 0;
    gLiveBytes += storedBytes();
    return !(grey && rgba) || uploadRows(0, width, height, rgba);
}

bool Texture2D::uploadRows(int y, int width, int rows, const unsigned char* rgba) {
    if (!_grey) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return glGetError() == GL_NO_ERROR;
    }
    // A few rows at a time through a small buffer: grey (any colour channel, all equal) and alpha.
    constexpr int kRowsAtOnce = 64;
    std::vector<unsigned char> la(size_t(width) * size_t(std::min(rows, kRowsAtOnce)) * 2);
    for (int done = 0; done < rows; done += kRowsAtOnce) {
        const int n = std::min(kRowsAtOnce, rows - done);
        const unsigned char* in = rgba + size_t(done) * size_t(width) * 4;
        for (size_t i = 0, count = size_t(width) * size_t(n); i < count; ++i) {
            la[i * 2] = in[i * 4];
            la[i * 2 + 1] = in[i * 4 + 3];
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y + done, width, n, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, la.data());
        if (glGetError() != GL_NO_ERROR) return false;
    }
    return true;
}

void Texture2D::adoptStorage(Texture2D& other) {
    if (&other == this) return;
    Renderer::instance().noteTextureChange();
    if (_name) {
        glDeleteTextures(1, &_name);
        --gLiveTextures;
        gLiveBytes -= storedBytes();
    }
    _name = other._name;
    _width = other._width;
    _height = other._height;
    _storedW = other._storedW;
    _storedH = other._storedH;
    _texX = other._texX;
    _texY = other._texY;
    _texW = other._texW;
    _texH = other._texH;
    _opaque = other._opaque;
    _grey = other._grey;
    _coverage = std::move(other._coverage);
    _runs = std::move(other._runs);
    _pieces = std::move(other._pieces);
    _coverageCols = other._coverageCols;
    _coverageRows = other._coverageRows;
    _outline = std::move(other._outline);
    other._name = 0;
    other._width = other._height = other._storedW = other._storedH = 0;
}

bool Texture2D::initEmpty(int width, int height) {
    if (!store(width, height, nullptr)) return false;
    forgetPixels();
    // Cleared a few rows at a time from one small buffer, not from a clear copy of it all.
    constexpr int kRowsAtOnce = 16;
    const std::vector<unsigned char> zero(size_t(width) * size_t(std::min(height, kRowsAtOnce)) * 4, 0);
    for (int y = 0; y < height; y += kRowsAtOnce) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, std::min(kRowsAtOnce, height - y), GL_RGBA, GL_UNSIGNED_BYTE,
                        zero.data());
        if (glGetError() != GL_NO_ERROR) return false;
    }
    return true;
}

}  // namespace eng
