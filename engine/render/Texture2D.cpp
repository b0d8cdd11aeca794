#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

#include "engine/render/Image.h"

namespace eng {

Texture2D::~Texture2D() {
    if (_name) glDeleteTextures(1, &_name);
}

bool Texture2D::initWithImage(const Image& image) {
    const auto& src = image.pixels();
    std::vector<unsigned char> pm(src.size());
    for (size_t i = 0; i + 3 < src.size(); i += 4) {
        unsigned a = src[i + 3];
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
    const int cols = (w + kCoverageCell - 1) / kCoverageCell, rows = (h + kCoverageCell - 1) / kCoverageCell;
    std::vector<uint8_t> cells(size_t(cols) * size_t(rows), 0);
    const auto& px = image.pixels();
    // A cell counts when any texel in it or one texel around it (which linear filtering
    // reaches) is visible. The scan of a cell stops at its first visible texel, so opaque
    // pictures cost one look per cell.
    for (int r = 0; r < rows; ++r) {
        const int y0 = std::max(0, r * kCoverageCell - 1), y1 = std::min(h, (r + 1) * kCoverageCell + 1);
        for (int c = 0; c < cols; ++c) {
            const int x0 = std::max(0, c * kCoverageCell - 1), x1 = std::min(w, (c + 1) * kCoverageCell + 1);
            bool covered = false;
            for (int y = y0; y < y1 && !covered; ++y) {
                const unsigned char* row = &px[(size_t(y) * size_t(w) + size_t(x0)) * 4 + 3];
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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _width = width;
    _height = height;
    return true;
}

void Texture2D::adoptStorage(Texture2D& other) {
    if (&other == this) return;
    if (_name) glDeleteTextures(1, &_name);
    _name = other._name;
    _width = other._width;
    _height = other._height;
    other._name = 0;
    other._width = other._height = 0;
}

bool Texture2D::initEmpty(int width, int height) {
    std::vector<unsigned char> zero(size_t(width) * size_t(height) * 4, 0);
    return initWithPremultipliedRgba(width, height, zero.data());
}

}  // namespace eng
