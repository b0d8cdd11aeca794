#include "engine/text/FontAtlas.h"

#include <GLES2/gl2.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

#include "engine/text/FontAtlasCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace eng {

namespace {
constexpr int kPadding = 1;  // empty border so linear filtering never picks up a neighbour

// A view of a rendered glyph that doesn't own it, usable until the glyph is freed. Reading outside
// the bitmap, or with no glyph, gives 0, so the blending loop can walk a box larger than either
// shape.
struct Coverage {
    const FT_BitmapGlyph glyph = nullptr;
    int left = 0, top = 0, width = 0, height = 0;
    unsigned at(int x, int y) const {  // x, y relative to this bitmap's top-left
        if (!glyph || x < 0 || y < 0 || x >= width || y >= height) return 0;
        // Rows are stepped by pitch, not width, because FreeType may pad them.
        return glyph->bitmap.buffer[y * glyph->bitmap.pitch + x];
    }
};

Coverage coverageOf(FT_Glyph g) {
    // The cast holds only for a glyph that FT_Glyph_To_Bitmap has converted.
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
    return Coverage{bg, bg->left, bg->top, int(bg->bitmap.width), int(bg->bitmap.rows)};
}
}  // namespace

FontAtlas::~FontAtlas() {
    for (Page& p : _pages)
        if (p.texture) p.texture->release();
    // These calls need the FreeType library that `init` took from the cache to be still alive.
    // They also clean up when `init` failed halfway.
    if (_stroker) FT_Stroker_Done(_stroker);
    if (_face) FT_Done_Face(_face);
}

bool FontAtlas::init(const std::string& path, float fontSize, int outlineWidth, Color4B textColor,
                     Color4B outlineColor) {
    FT_Library lib = FontAtlasCache::instance().library();
    if (!lib || FT_New_Face(lib, path.c_str(), 0, &_face) != 0) {
        _face = nullptr;
        return false;
    }
    FT_Select_Charmap(_face, FT_ENCODING_UNICODE);
    unsigned pixels = unsigned(std::max(1.f, std::round(fontSize)));
    // A width of 0 tells FreeType to use the height for both. Sizes below 1 were raised to 1 pixel
    // just before.
    if (FT_Set_Pixel_Sizes(_face, 0, pixels) != 0) return false;
    _outlineWidth = std::max(0, outlineWidth);
    _textColor = textColor;
    _outlineColor = outlineColor;
    if (_outlineWidth > 0) {
        if (FT_Stroker_New(lib, &_stroker) != 0) return false;
        // The radius is in 1/64 pixel: an outline of 4 gives 256. It reaches 4 pixels beyond the
        // shape on either side, so a picture grows by 8 across.
        FT_Stroker_Set(_stroker, FT_Fixed(_outlineWidth * 64), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
    }
    const FT_Size_Metrics& m = _face->size->metrics;
    // FreeType gives these in 1/64 pixel too. The descender is normally negative, as it lies below
    // the baseline.
    _ascender = float(m.ascender) / 64.f;
    _descender = float(m.descender) / 64.f;
    _lineHeight = float(m.height) / 64.f;
    // Pages hold a few dozen glyphs; big fonts get big pages, but never more than 1024 square.
    int cell = int(pixels) + 2 * _outlineWidth + 2 * kPadding;
    // The side doubles until six cells fit: 40 pixels without outline need 42 * 6 = 252 and stay
    // at 256, while 50 with an outline of 4 need 60 * 6 = 360 and get 512.
    _pageSide = 256;
    while (_pageSide < cell * 6 && _pageSide < 1024) _pageSide *= 2;
    return true;
}

bool FontAtlas::loadsGlyphs() const {
    // FreeType reads the glyphs past the end of a file cut short as empty ones: a letter or a
    // digit without a single point is such a glyph.
    for (const char* range : {"09", "AZ", "az"})
        for (char c = range[0]; c <= range[1]; ++c) {
            FT_UInt index = FT_Get_Char_Index(_face, FT_ULong(c));
            if (index == 0) continue;
            if (FT_Load_Glyph(_face, index, FT_LOAD_NO_HINTING) != 0) return false;
            const FT_GlyphSlot g = _face->glyph;
            if (g->format == FT_GLYPH_FORMAT_OUTLINE && g->outline.n_points == 0) return false;
        }
    return true;
}

const GlyphInfo& FontAtlas::glyph(char32_t codePoint) {
    auto it = _glyphs.find(codePoint);
    if (it != _glyphs.end()) return it->second;
    // The entry is made before drawing and stays even if that fails, so a glyph that can't be
    // drawn is tried once and not at every use.
    GlyphInfo& info = _glyphs[codePoint];
    rasterise(codePoint, info);
    return info;
}

void FontAtlas::rasterise(char32_t codePoint, GlyphInfo& info) {
    FT_UInt index = FT_Get_Char_Index(_face, FT_ULong(codePoint));
    if (FT_Load_Glyph(_face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return;
    info.advance = float(_face->glyph->advance.x) / 64.f;
    FT_Glyph source = nullptr;
    if (FT_Get_Glyph(_face->glyph, &source) != 0) return;
    // A glyph larger than a page could not be placed anyway; a broken or hostile font can claim
    // one thousands of pixels across, whose bitmaps would take megabytes for nothing.
    FT_BBox box;
    FT_Glyph_Get_CBox(source, FT_GLYPH_BBOX_PIXELS, &box);
    const FT_Pos reach = FT_Pos(_pageSide);
    if (box.xMax - box.xMin > reach || box.yMax - box.yMin > reach) {
        FT_Done_Glyph(source);
        return;
    }

    FT_Glyph fill = nullptr, border = nullptr;
    FT_Glyph_Copy(source, &fill);
    if (FT_Glyph_To_Bitmap(&fill, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(fill);
        fill = nullptr;
    }
    if (_stroker) {
        FT_Glyph_Copy(source, &border);
        // The outside border, filled, is the glyph grown by the outline width.
        if (FT_Glyph_StrokeBorder(&border, _stroker, 0, 1) != 0 ||
            FT_Glyph_To_Bitmap(&border, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
            FT_Done_Glyph(border);
            border = nullptr;
        }
    }
    FT_Done_Glyph(source);

    Coverage f = fill ? coverageOf(fill) : Coverage{};
    Coverage o = border ? coverageOf(border) : Coverage{};
    bool hasFill = f.width > 0 && f.height > 0, hasBorder = o.width > 0 && o.height > 0;
    if (hasFill || hasBorder) {
        int left = hasFill ? f.left : o.left, top = hasFill ? f.top : o.top;
        int right = hasFill ? f.left + f.width : o.left + o.width;
        int bottom = hasFill ? f.top - f.height : o.top - o.height;
        if (hasBorder) {
            left = std::min(left, o.left);
            top = std::max(top, o.top);
            right = std::max(right, o.left + o.width);
            bottom = std::min(bottom, o.top - o.height);
        }
        int w = right - left, h = top - bottom;
        size_t pageIndex;
        int px, py;
        if (place(w + 2 * kPadding, h + 2 * kPadding, pageIndex, px, py)) {
            Page& page = _pages[pageIndex];
            // Written with its clear border: a page started afresh keeps older glyphs' texels
            // around it, which filtering at its edges must not reach.
            const int cellW = w + 2 * kPadding, cellH = h + 2 * kPadding;
            const int cellX = px, cellY = py;
            px += kPadding;
            py += kPadding;
            const unsigned tr = _textColor.r, tg = _textColor.g, tb = _textColor.b, ta = _textColor.a;
            const unsigned orr = _outlineColor.r, og = _outlineColor.g, ob = _outlineColor.b,
                           oa = _outlineColor.a;
            _scratch.assign(size_t(cellW) * size_t(cellH) * 4, 0);
            for (int y = 0; y < h; ++y) {
                unsigned char* row = &_scratch[(size_t(y + kPadding) * size_t(cellW) + kPadding) * 4];
                for (int x = 0; x < w; ++x) {
                    // Text over outline, both premultiplied.
                    unsigned fa = f.at(x + left - f.left, y + (f.top - top)) * ta / 255;
                    unsigned ba = o.at(x + left - o.left, y + (o.top - top)) * oa / 255;
                    unsigned under = ba * (255 - fa) / 255;
                    row[x * 4 + 0] = (unsigned char)((tr * fa + orr * under) / 255);
                    row[x * 4 + 1] = (unsigned char)((tg * fa + og * under) / 255);
                    row[x * 4 + 2] = (unsigned char)((tb * fa + ob * under) / 255);
                    row[x * 4 + 3] = (unsigned char)(fa + under);
                }
            }
            if (page.texture && w > 0 && h > 0) {
                GLint previous = 0;
                glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
                glBindTexture(GL_TEXTURE_2D, page.texture->getName());
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexSubImage2D(GL_TEXTURE_2D, 0, cellX, cellY, cellW, cellH, GL_RGBA, GL_UNSIGNED_BYTE,
                                _scratch.data());
                glBindTexture(GL_TEXTURE_2D, GLuint(previous));
                Renderer::instance().noteTextureChange();
            }
            info.hasPicture = true;
            info.page = page.texture;
            info.rect = Rect(float(px), float(py), float(w), float(h));
            info.left = float(left);
            info.top = float(top);
        }
    }
    if (fill) FT_Done_Glyph(fill);
    if (border) FT_Done_Glyph(border);
}

bool FontAtlas::place(int w, int h, size_t& pageIndex, int& x, int& y) {
    if (w > _pageSide || h > _pageSide) return false;
    // Shelf packing: rows of glyphs, a new page when the last one is full. The first shelf
    // widens its page up to a whole side before a second one starts.
    if (!_pages.empty()) {
        Page& p = _pages.back();
        const bool widen = p.shelfY == 0 && p.shelfX + w <= _pageSide;
        if (!widen && p.shelfX + w > p.width) {
            p.shelfY += p.shelfH;
            p.shelfX = 0;
            p.shelfH = 0;
        }
        if (p.shelfY + h <= _pageSide) {
            x = p.shelfX;
            y = p.shelfY;
            p.shelfX += w;
            p.shelfH = std::max(p.shelfH, h);
            if (p.shelfX > p.width || p.shelfY + p.shelfH > p.height)
                growPage(p, std::max(p.width, p.shelfX), std::max(p.height, p.shelfY + p.shelfH));
            pageIndex = _pages.size() - 1;
            return true;
        }
    }
    Page page;
    page.shelfX = w;
    page.shelfH = h;
    _pages.push_back(page);
    growPage(_pages.back(), w, h);
    pageIndex = _pages.size() - 1;
    x = 0;
    y = 0;
    return true;
}

void FontAtlas::growPage(Page& page, int columns, int rows) {
    auto grow = [this](int from, int needed) {
        int side = std::max(16, from);
        while (side < needed) side *= 2;
        return std::min(side, _pageSide);
    };
    const int width = grow(page.width, columns), height = grow(page.height, rows);
    if (width <= page.width && height <= page.height) return;
    if (!Renderer::instance().isReady()) {
        page.width = width;
        page.height = height;
        return;
    }
    // A cleared texture of the new size (the padding around glyphs must stay empty), then the
    // old glyphs copied over on the GPU.
    auto* grown = new Texture2D();
    if (!grown->initEmpty(width, height)) {
        grown->release();
        return;
    }
    if (page.texture && page.height > 0) {
        GLint oldFbo = 0, previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFbo);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        Renderer::instance().bindFramebuffer(fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.texture->getName(), 0);
        glBindTexture(GL_TEXTURE_2D, grown->getName());
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, page.width, page.height);
        Renderer::instance().bindFramebuffer(GLuint(oldFbo));
        glDeleteFramebuffers(1, &fbo);
        glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    }
    // Letters keep their texture object; only its storage changes, and their texture
    // coordinates follow the new size when they are drawn.
    if (page.texture) {
        page.texture->adoptStorage(*grown);
        grown->release();
    } else {
        page.texture = grown;
    }
    page.width = width;
    page.height = height;
}

bool FontAtlas::holdsAll(const std::vector<char32_t>& codePoints) const {
    for (char32_t c : codePoints)
        if (c != U'\n' && !_glyphs.count(c)) return false;
    return true;
}

void FontAtlas::dropGlyphs() {
    _glyphs.clear();
    // The first page's storage takes the glyphs made next (growing it again would clear and copy
    // megabytes each time); the others go.
    for (size_t i = 1; i < _pages.size(); ++i)
        if (_pages[i].texture) _pages[i].texture->release();
    if (_pages.size() > 1) _pages.resize(1);
    if (!_pages.empty()) {
        Page& first = _pages.front();
        first.shelfX = first.shelfY = first.shelfH = 0;
    }
}

size_t FontAtlas::getPageBytes() const {
    size_t n = 0;
    for (const Page& p : _pages) n += size_t(p.width) * size_t(p.height) * 4;
    return n;
}

}  // namespace eng
