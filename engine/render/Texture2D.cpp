#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace eng {

Texture2D::~Texture2D() {
    if (_name) {
        glDeleteTextures(1, &_name);
        Renderer::instance().noteTextureChange();  // the name may come back for other pixels
    }
}

bool Texture2D::initWithImage(Image& image) {
    auto& px = image.pixels();
    const size_t n = px.size() / 4 * 4;
    bool opaque = n > 0, uniform = n > 0;
    unsigned char first[4] = {0, 0, 0, 0};
    if (n) std::copy(px.begin(), px.begin() + 4, first);
    for (size_t i = 0; i < n; i += 4) {
        unsigned a = px[i + 3];
        opaque &= a == 255;
        uniform &= px[i] == first[0] && px[i + 1] == first[1] && px[i + 2] == first[2] && a == first[3];
        px[i] = (unsigned char)((px[i] * a + 127) / 255);
        px[i + 1] = (unsigned char)((px[i + 1] * a + 127) / 255);
        px[i + 2] = (unsigned char)((px[i + 2] * a + 127) / 255);
    }
    const int w = image.width(), h = image.height();
    if (uniform && size_t(w) * size_t(h) > 1) {
        // Linear filtering of one clamped texel gives that colour everywhere, as the full
        // picture would.
        if (!initWithPremultipliedRgba(1, 1, px.data())) return false;
        _width = w;
        _height = h;
    } else if (!initWithPremultipliedRgba(w, h, px.data())) {
        return false;
    }
    _opaque = opaque;
    computeCoverage(image, 0, 0, w, h);
    computeOpaqueCore(image, 0, 0, w, h, opaque);
    return true;
}

bool Texture2D::initAsFrame(Texture2D* page, const Image& pageImage, int x, int y, int width, int height) {
    if (!page || page->isAtlasFrame() || width <= 0 || height <= 0 || x < 0 || y < 0 ||
        x + width > pageImage.width() || y + height > pageImage.height())
        return false;
    _page = page;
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
    if (w < kMinCoreSide || h < kMinCoreSide) return;
    int bx = 0, by = 0, bw = w, bh = h;
    if (!allOpaque) {
        // Largest all-opaque rectangle: per row, the run of opaque texels above each column,
        // and the widest rectangle under that skyline (a stack of rising heights).
        const auto& px = image.pixels();
        const size_t stride = size_t(image.width());
        std::vector<int> height(size_t(w) + 1, 0), stack;
        stack.reserve(size_t(w) + 1);
        long best = 0;
        bw = bh = 0;
        for (int y = 0; y < h; ++y) {
            const unsigned char* row = &px[(size_t(top + y) * stride + size_t(left)) * 4 + 3];
            for (int x = 0; x < w; ++x) height[size_t(x)] = row[size_t(x) * 4] == 255 ? height[size_t(x)] + 1 : 0;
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
    }
    // One texel in from each side, where filtering could blend in a texel beyond the edge;
    // the picture's own edges clamp, so they need no margin.
    const int x0 = bx + (bx > 0 ? 1 : 0), y0 = by + (by > 0 ? 1 : 0);
    const int x1 = bx + bw - (bx + bw < w ? 1 : 0), y1 = by + bh - (by + bh < h ? 1 : 0);
    if (x1 - x0 < kMinCoreSide || y1 - y0 < kMinCoreSide) return;
    _opaqueCore = Rect(float(x0), float(y0), float(x1 - x0), float(y1 - y0));
}

void Texture2D::computeCoverage(const Image& image, int left, int top, int w, int h) {
    _coverage.clear();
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
    _coverage = std::move(cells);
    _coverageCols = cols;
    _coverageRows = rows;
}

bool Texture2D::initWithPremultipliedRgba(int width, int height, const unsigned char* rgba) {
    if (width <= 0 || height <= 0) return false;
    if (!_name) glGenTextures(1, &_name);
    if (!_name) return false;
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // An earlier call's error must not be taken for this upload's (bounded: a lost context
    // reports one for ever).
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (glGetError() != GL_NO_ERROR) return false;  // too large or out of memory: the caller names the file
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    Renderer::instance().noteTextureChange();
    _width = _storedW = width;
    _height = _storedH = height;
    _opaque = false;
    return true;
}

void Texture2D::adoptStorage(Texture2D& other) {
    if (&other == this) return;
    Renderer::instance().noteTextureChange();
    if (_name) glDeleteTextures(1, &_name);
    _name = other._name;
    _width = other._width;
    _height = other._height;
    _storedW = other._storedW;
    _storedH = other._storedH;
    _opaque = other._opaque;
    other._name = 0;
    other._width = other._height = other._storedW = other._storedH = 0;
}

bool Texture2D::initEmpty(int width, int height) {
    std::vector<unsigned char> zero(size_t(width) * size_t(height) * 4, 0);
    return initWithPremultipliedRgba(width, height, zero.data());
}

}  // namespace eng
