// Glyph pictures of one font at one size and look (outline width, text and outline colour),
// rasterised on first use into a few shared texture pages. Text and outline colours are baked
// into the pixels, so each letter is one textured quad. Glyphs go straight into the page texture
// (no copy of the page is kept in memory), and a page starts as wide as its first glyph needs
// and one shelf high: it doubles its width while its first shelf fills, then its height.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

struct FT_FaceRec_;
struct FT_StrokerRec_;

namespace eng {

class Texture2D;

struct GlyphInfo {
    float advance = 0;      // pen advance in design units
    bool hasPicture = false;  // false for spaces and other blank glyphs
    Texture2D* page = nullptr;  // null when no GL context was available
    Rect rect;                  // picture within the page, in page pixels (top-left origin)
    float left = 0, top = 0;    // picture's top-left corner relative to pen and baseline (y up)
};

class FontAtlas : public Ref {
public:
    FontAtlas() = default;
    ~FontAtlas() override;
    // Opens the font at `path`; false when FreeType cannot read it.
    bool init(const std::string& path, float fontSize, int outlineWidth, Color4B textColor,
              Color4B outlineColor);
    // Whether the letters and digits the font maps load and have outlines: a damaged file (cut
    // short) opens, then gives blank glyphs.
    bool loadsGlyphs() const;

    // The glyph of a code point, rasterised and packed on first use.
    const GlyphInfo& glyph(char32_t codePoint);
    // Whether every code point's glyph is made already.
    bool holdsAll(const std::vector<char32_t>& codePoints) const;
    // Forgets every glyph (they are made again on use), releases all pages but the first and
    // packs the next glyphs into that one from its corner. Only for an atlas whose glyphs no
    // sprite shows.
    void dropGlyphs();
    // An atlas one label alone uses starts afresh at this size rather than grow further, when
    // the label's new text needs glyphs it lacks: a large letter shown one at a time then holds
    // the letters it shows, not every letter it has shown.
    static constexpr size_t kFreshStartBytes = 1024 * 1024;

    float getAscender() const { return _ascender; }
    float getDescender() const { return _descender; }  // negative: below the baseline
    float getLineHeight() const { return _lineHeight; }
    int getOutlineWidth() const { return _outlineWidth; }
    size_t getPageCount() const { return _pages.size(); }
    int getPageSide() const { return _pageSide; }
    // Pixels held by the page textures.
    size_t getPageBytes() const;

private:
    struct Page {
        Texture2D* texture = nullptr;
        int width = 0, height = 0;  // at most _pageSide each
        int shelfX = 0, shelfY = 0, shelfH = 0;
    };
    bool place(int w, int h, size_t& pageIndex, int& x, int& y);
    // Makes the page at least `columns` wide and `rows` high, keeping the glyphs already in it.
    void growPage(Page& page, int columns, int rows);
    void rasterise(char32_t codePoint, GlyphInfo& out);

    FT_FaceRec_* _face = nullptr;
    FT_StrokerRec_* _stroker = nullptr;
    int _outlineWidth = 0;
    Color4B _textColor, _outlineColor;
    float _ascender = 0, _descender = 0, _lineHeight = 0;
    int _pageSide = 512;
    std::vector<Page> _pages;
    std::unordered_map<char32_t, GlyphInfo> _glyphs;
    std::vector<unsigned char> _scratch;  // one glyph's premultiplied pixels on their way up
};

}  // namespace eng
