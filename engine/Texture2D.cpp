/*
 * Turns RGBA pixels into a linearly filtered, edge-clamped GL texture. initWithImage scales the
 * colours by alpha, hands them to initWithPremultipliedRgba and, once that upload succeeds, builds
 * a grid of the cells that visible texels can touch; initEmpty takes the same upload path with
 * zeroed pixels. The GL calls, the destructor's included, need a current GL context.
 */
#include "engine/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

#include "engine/Image.h"

namespace eng {

Texture2D::~Texture2D() {
    if (_name) glDeleteTextures(1, &_name);
}

bool Texture2D::initWithImage(const Image& image) {
    const auto& src = image.pixels();
    std::vector<unsigned char> pm(src.size());
    for (size_t i = 0; i + 3 < src.size(); i += 4) {
        unsigned a = src[i + 3];
        // Adding 127 before the division rounds to nearest: colour 201 at alpha 128 gives 25855 /
        // 255 = 101, where plain truncation would give 100.
        pm[i] = (unsigned char)((src[i] * a + 127) / 255);
        pm[i + 1] = (unsigned char)((src[i + 1] * a + 127) / 255);
        pm[i + 2] = (unsigned char)((src[i + 2] * a + 127) / 255);
        pm[i + 3] = (unsigned char)a;
    }
    if (!initWithPremultipliedRgba(image.width(), image.height(), pm.data())) return false;
    computeCoverage(image);
    return true;
}

void Texture2D::computeCoverage(const Image& image) {
    _coverage.clear();
    const int w = image.width(), h = image.height();
    if (w < 4 * kCoverageCell && h < 4 * kCoverageCell) return;  // small pictures: not worth it
    // Rounded up so that a partial cell at the right or bottom edge counts: 16-texel cells would
    // give a width of 100 seven columns.
    const int cols = (w + kCoverageCell - 1) / kCoverageCell, rows = (h + kCoverageCell - 1) / kCoverageCell;
    std::vector<uint8_t> cells(size_t(cols) * size_t(rows), 0);
    const auto& px = image.pixels();
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = &px[size_t(y) * size_t(w) * 4];
        for (int x = 0; x < w; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            // The texel and its neighbours, which linear filtering reaches.
            int c0 = std::max(0, x - 1) / kCoverageCell, c1 = std::min(w - 1, x + 1) / kCoverageCell;
            int r0 = std::max(0, y - 1) / kCoverageCell, r1 = std::min(h - 1, y + 1) / kCoverageCell;
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) cells[size_t(r) * size_t(cols) + size_t(c)] = 1;
        }
    }
    bool anyEmpty = false;
    for (uint8_t c : cells) anyEmpty |= c == 0;
    // A grid without an empty cell tells nothing, so _coverage stays empty, as it does for small
    // pictures.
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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Only level 0 is uploaded, so GL's default minifying filter, which reads mipmaps, would leave
    // the texture incomplete. ES 2 also needs edge clamping for sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _width = width;
    _height = height;
    return true;
}

bool Texture2D::initEmpty(int width, int height) {
    std::vector<unsigned char> zero(size_t(width) * size_t(height) * 4, 0);
    return initWithPremultipliedRgba(width, height, zero.data());
}

}  // namespace eng
