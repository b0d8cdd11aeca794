#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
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
    if (!page) _shape.study(image, 0, 0, w, h, opaque);
    int bx = 0, by = 0, bw = w, bh = h;
    if (rows && !uniform && !opaque && size_t(w) * size_t(h) >= kMinTrimmedArea) PictureShape::drawnBox(image, bx, by, bw, bh);
    const bool trim = size_t(bw) * size_t(bh) * 2 <= size_t(w) * size_t(h);
    _boxX = bx, _boxY = by, _boxW = bw, _boxH = bh;
    // A backdrop (opaque, large) at 16 bits: no alpha to keep, and its colours are smooth.
    _planStorage = grey ? Storage::GreyAlpha
                 : (opaque && !page && size_t(w) * size_t(h) >= kMinRgb565Area) ? Storage::Rgb565
                                                                                : Storage::Rgba;
    if (uniform && size_t(w) * size_t(h) > 1)
        _plan = Plan::OneTexel;
    else if (!page && rows &&
             _piecePlan.plan(image, _shape.coveredRuns(), trim ? size_t(bw) * size_t(bh) : size_t(w) * size_t(h),
                             _planStorage == Storage::Rgba ? 4 : 2, maxSide))
        _plan = Plan::Pieces;
    else
        _plan = trim ? Plan::Trimmed : Plan::Whole;
    _opaque = opaque;
    // Turned sprites cannot use the cells; they draw this outline instead (pieces they draw
    // piece by piece).
    if (!page && rows && !opaque && !uniform && _plan != Plan::Pieces) _shape.findOutline(image);
}

bool Texture2D::upload(const Image& image) {
    const auto& px = image.pixels();
    const int w = image.width(), h = image.height();
    if (_plan == Plan::Pieces && (_piecePlan.width > Image::maxSide() || _piecePlan.height > Image::maxSide())) {
        // Planned for a larger side than this GL holds: stored as a rectangle, drawn by its outline.
        _plan = size_t(_boxW) * size_t(_boxH) * 2 <= size_t(w) * size_t(h) ? Plan::Trimmed : Plan::Whole;
        if (!_opaque) _shape.findOutline(image);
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
            stored = store(_boxW, _boxH, part.data(), _planStorage);
            _width = w;
            _height = h;
            _texX = _boxX;
            _texY = _boxY;
            break;
        }
        case Plan::Whole: stored = store(w, h, px.data(), _planStorage); break;
    }
    _plan = Plan::None;
    _piecePlan = {};
    if (!stored) {
        forgetPixels();
        return false;
    }
    return true;
}

bool Texture2D::storePieces(const Image& image) {
    const int w = image.width(), h = image.height(), storedW = _piecePlan.width;
    const auto& px = image.pixels();
    if (!store(storedW, _piecePlan.height, nullptr, _planStorage)) return false;
    // Shelf by shelf through one buffer: every stored texel is written, gaps clear. Each
    // piece's ring repeats the picture's own neighbours, or its edge texels where the picture
    // ends (as clamping would read them); a stretched piece's neighbours are its own texels.
    std::vector<unsigned char> buffer;
    bool ok = true;
    for (size_t s = 0; s < _piecePlan.shelves.size() && ok; ++s) {
        const PiecePlan::Shelf& shelf = _piecePlan.shelves[s];
        buffer.assign(size_t(storedW) * size_t(shelf.h) * 4, 0);
        for (size_t i = 0; i < _piecePlan.pieces.size(); ++i) {
            if (_piecePlan.shelfOf[i] != int(s)) continue;
            const Piece& p = _piecePlan.pieces[i];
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
    _pieces = std::move(_piecePlan.pieces);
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
    if (_opaque) _shape.study(Image(), 0, 0, width, height, true);  // reads no pixels when opaque
    return true;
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
    _shape.study(pageImage, x, y, width, height, false);
    return true;
}

bool Texture2D::initWithPremultipliedRgba(int width, int height, const unsigned char* rgba) {
    if (!store(width, height, rgba)) return false;
    // New pixels: what was known of the old ones no longer holds.
    forgetPixels();
    return true;
}

void Texture2D::forgetPixels() {
    _opaque = false;
    _shape.forget();
}

bool Texture2D::store(int width, int height, const unsigned char* rgba, Storage storage) {
    if (width <= 0 || height <= 0) return false;
    if (!_name) {
        glGenTextures(1, &_name);
        if (!_name) return false;
        ++gLiveTextures;
    }
    gLiveBytes -= storedBytes();
    _storedW = _storedH = 0;
    _storage = storage;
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
    const bool rgbaBytes = storage == Storage::Rgba;
    const GLenum format = storage == Storage::GreyAlpha ? GL_LUMINANCE_ALPHA : storage == Storage::Rgb565 ? GL_RGB : GL_RGBA;
    const GLenum type = storage == Storage::Rgb565 ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_BYTE;
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, type, rgbaBytes ? rgba : nullptr);
    if (glGetError() != GL_NO_ERROR) return false;  // too large or out of memory: the caller names the file
    Renderer::instance().noteTextureChange();
    _width = _storedW = _texW = width;
    _height = _storedH = _texH = height;
    _texX = _texY = 0;
    gLiveBytes += storedBytes();
    return rgbaBytes || !rgba || uploadRows(0, width, height, rgba);
}

bool Texture2D::uploadRows(int y, int width, int rows, const unsigned char* rgba) {
    if (_storage == Storage::Rgba) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return glGetError() == GL_NO_ERROR;
    }
    // A few rows at a time through a small buffer of two bytes a texel: grey (any colour
    // channel, all equal) and alpha, or the colour rounded to 5-6-5 bits.
    constexpr int kRowsAtOnce = 64;
    const bool grey = _storage == Storage::GreyAlpha;
    std::vector<unsigned char> two(size_t(width) * size_t(std::min(rows, kRowsAtOnce)) * 2);
    for (int done = 0; done < rows; done += kRowsAtOnce) {
        const int n = std::min(kRowsAtOnce, rows - done);
        const unsigned char* in = rgba + size_t(done) * size_t(width) * 4;
        const size_t count = size_t(width) * size_t(n);
        if (grey) {
            for (size_t i = 0; i < count; ++i) {
                two[i * 2] = in[i * 4];
                two[i * 2 + 1] = in[i * 4 + 3];
            }
        } else {
            // Ordered dithering: a smooth gradient rounded to 5 bits would show bands 8 levels
            // apart; the 4 x 4 threshold pattern keeps each area's mean colour instead.
            static constexpr unsigned kThreshold[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
            for (int row = 0; row < n; ++row)
                for (int x = 0; x < width; ++x) {
                    const size_t i = size_t(row) * size_t(width) + size_t(x);
                    const unsigned t = kThreshold[(y + done + row) & 3][x & 3] * 2 + 1;  // 1..31 of 32
                    auto level = [t](unsigned v, unsigned top) { return std::min(top, (v * top * 32u + t * 255u) / (255u * 32u)); };
                    const uint16_t texel = uint16_t(level(in[i * 4], 31) << 11 | level(in[i * 4 + 1], 63) << 5 |
                                                    level(in[i * 4 + 2], 31));  // in the machine's byte order
                    std::memcpy(&two[i * 2], &texel, 2);
                }
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y + done, width, n, grey ? GL_LUMINANCE_ALPHA : GL_RGB,
                        grey ? GL_UNSIGNED_BYTE : GL_UNSIGNED_SHORT_5_6_5, two.data());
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
    _storage = other._storage;
    _shape = std::move(other._shape);
    _pieces = std::move(other._pieces);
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
