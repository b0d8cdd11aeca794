/*
 * Shows a string as one child sprite per visible glyph, cut from the pages of a shared font atlas.
 * Changes of text, look or layout all end in rebuild, which drops the old sprites, decodes the
 * text, picks the atlas, breaks lines and places new sprites. The per-character arrays share one
 * index, the position in the decoded text, so a letter, its pen position and its line can be
 * matched.
 */
#include "engine/text/Label.h"

#include <algorithm>

#include "engine/text/FontAtlas.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/scene/Sprite.h"
#include "engine/render/Texture2D.h"

namespace eng {

namespace {
// Lenient UTF-8: a broken byte stands for itself so nothing is silently dropped.
void decodeUtf8(const std::string& s, std::vector<char32_t>& out) {
    out.clear();
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the number of bytes to follow; -1 marks a byte that cannot
        // start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + size_t(extra) >= n)) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9, C3 & 1F is 3, and (3 << 6) | 29
        // gives E9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(c);
            // Only the lead byte is consumed, so the bytes after it are decoded afresh.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
}
}  // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return makeAutoreleased<Label>(text, fontFile, fontSize, dimensions, h, v);
}

Label::Label() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

Label::~Label() {
    for (Sprite* s : _letters)
        if (s) s->release();
    // Must run while the label still holds its reference, because letGo counts it.
    FontAtlasCache::instance().letGo(_atlas);
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize,
                 const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    if (!Node::init()) return false;
    _text = text;
    _fontFile = fontFile;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlign = h;
    _vAlign = v;
    // A font that cannot be had does not fail init: the label then has no letters and takes the
    // given dimensions as its size.
    rebuild();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    rebuild();
}

// The index counts decoded characters, not bytes or sprites: in "A B" index 1 is the space and
// gives null, index 2 is B. A rebuild replaces the sprites, so a pointer from here should not be
// kept across one.
Sprite* Label::getLetter(int index) const {
    if (index < 0 || size_t(index) >= _letters.size()) return nullptr;
    return _letters[size_t(index)];
}

void Label::setTextColor(const Color4B& color) {
    if (color == _textColor) return;
    // The colour is baked into the glyph pixels, so a new one needs another atlas, not a tint.
    _textColor = color;
    rebuild();
}

void Label::enableOutline(const Color4B& color, int width) {
    width = std::max(0, width);
    if (color == _outlineColor && width == _outlineWidth) return;
    _outlineColor = color;
    _outlineWidth = width;
    rebuild();
}

void Label::disableEffect() {
    if (_outlineWidth == 0) return;
    _outlineWidth = 0;
    rebuild();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, _vAlign); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    if (h == _hAlign && v == _vAlign) return;
    _hAlign = h;
    _vAlign = v;
    rebuild();
}

void Label::setDimensions(float width, float height) {
    // Zero means no fixed size on that axis: the box then fits the text, and a zero width also
    // turns wrapping off.
    Size d(std::max(0.f, width), std::max(0.f, height));
    if (d == _dimensions) return;
    _dimensions = d;
    rebuild();
}

void Label::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    // The label's own letters always follow it, whatever the cascade setting.
    if (!_cascadeOpacity)
        for (Sprite* s : _letters)
            if (s) s->updateDisplayedOpacity(_displayedOpacity);
}

void Label::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    if (!_cascadeColor)
        for (Sprite* s : _letters)
            if (s) s->updateDisplayedColor(_displayedColor);
}

void Label::removeLetters() {
    for (Sprite*& s : _letters) {
        if (!s) continue;
        // The reference taken in rebuild keeps the sprite alive through this call; it is given
        // back on the next line.
        removeChild(s, true);  // cleanup stops the letter's actions
        s->release();
        s = nullptr;
    }
}

void Label::rebuild() {
    // The old sprites must go before the atlas is touched, since dropGlyphs below may reuse the
    // page area they show.
    removeLetters();
    decodeUtf8(_text, _codePoints);
    _letters.assign(_codePoints.size(), nullptr);

    FontAtlas* atlas = FontAtlasCache::instance().get(_fontFile, _fontSize, _outlineWidth, _textColor, _outlineColor);
    if (atlas != _atlas) {
        // The new atlas is fetched first and the old one let go before _atlas is overwritten,
        // while its reference still counts.
        FontAtlasCache::instance().letGo(_atlas);
        _atlas = atlas;
    } else if (_atlas && _atlas->getReferenceCount() == 2 && _atlas->getPageBytes() >= FontAtlas::kFreshStartBytes &&
               !_atlas->holdsAll(_codePoints)) {
        // Ours alone (and the cache's), its glyphs shown by no sprite now: start afresh.
        _atlas->dropGlyphs();
    }
    if (!_atlas) {
        setContentSize(_dimensions);
        return;
    }

    // Line breaking: explicit '\n', and at spaces when a box width is set.
    const size_t n = _codePoints.size();
    const float outline = float(_atlas->getOutlineWidth());
    // The outline takes room on both sides: a box 100 wide with outline 2 leaves 96 for the pen. A
    // result of zero or less disables wrapping.
    const float maxWidth = _dimensions.width > 0 ? _dimensions.width - 2 * outline : 0;
    _penX.assign(n, 0.f);
    // -1 stays only on newlines, which the placing loop skips.
    _lineOf.assign(n, -1);
    _lineWidths.clear();
    int line = 0;
    float x = 0;
    long lineStart = 0, lastSpace = -1;
    for (size_t i = 0; i < n; ++i) {
        char32_t c = _codePoints[i];
        if (c == U'\n') {
            _lineWidths.push_back(x);
            ++line;
            x = 0;
            lineStart = long(i) + 1;
            lastSpace = -1;
            continue;
        }
        float advance = _atlas->glyph(c).advance;
        // Spaces never cause a break and may hang past the edge; a word with no space before it on
        // its line overflows instead of being split.
        if (maxWidth > 0 && c != U' ' && x + advance > maxWidth && lastSpace >= lineStart) {
            // The line ends where its last space began, so that space does not count when
            // aligning.
            _lineWidths.push_back(_penX[size_t(lastSpace)]);
            ++line;
            size_t first = size_t(lastSpace) + 1;
            // Moves the unfinished word to the new line. With advances of 10 and a limit of 45,
            // "ab cd" breaks at d: c moves from 30 to 0, x falls from 40 to 10, and d lands at 10.
            // When the word has no earlier letters, x itself is the shift.
            float shift = first < i ? _penX[first] : x;
            for (size_t j = first; j < i; ++j) {
                _penX[j] -= shift;
                _lineOf[j] = line;
            }
            x -= shift;
            lineStart = long(first);
            lastSpace = -1;
        }
        _lineOf[i] = line;
        _penX[i] = x;
        x += advance;
        if (c == U' ') lastSpace = long(i);
    }
    // The last line has no newline to close it; empty text thus still counts as one line of width
    // 0.
    _lineWidths.push_back(x);

    const float lineHeight = _atlas->getLineHeight();
    float textW = 0;
    for (float w : _lineWidths) textW = std::max(textW, w);
    textW += 2 * outline;
    const float textH = float(_lineWidths.size()) * lineHeight + 2 * outline;
    const float boxW = _dimensions.width > 0 ? _dimensions.width : textW;
    const float boxH = _dimensions.height > 0 ? _dimensions.height : textH;
    setContentSize(Size(boxW, boxH));

    // Heights run upwards from the box's bottom edge. With a box of 100 and text of 40, the text's
    // top is at 100 for top, 70 for centre and 40 for bottom alignment.
    float textTop = boxH;
    if (_vAlign == TextVAlignment::CENTER) textTop = (boxH + textH) * 0.5f;
    else if (_vAlign == TextVAlignment::BOTTOM) textTop = textH;

    for (size_t i = 0; i < n; ++i) {
        if (_lineOf[i] < 0) continue;
        const GlyphInfo& g = _atlas->glyph(_codePoints[i]);
        if (!g.hasPicture) continue;
        const float lineW = _lineWidths[size_t(_lineOf[i])];
        float lineX = 0;
        // A line of 56 with outline 2 in a box of 100 starts at (100 - 56 - 4) / 2 = 20.
        if (_hAlign == TextHAlignment::CENTER) lineX = (boxW - lineW - 2 * outline) * 0.5f;
        else if (_hAlign == TextHAlignment::RIGHT) lineX = boxW - lineW - 2 * outline;
        const float baseline = textTop - outline - _atlas->getAscender() - float(_lineOf[i]) * lineHeight;
        const float left = lineX + outline + _penX[i] + g.left;
        const float top = baseline + g.top;

        Sprite* letter = g.page ? Sprite::createWithTexture(g.page, g.rect) : Sprite::create();
        // Without a page texture the sprite still gets the glyph's size, so layout and getLetter
        // work the same.
        if (!g.page) letter->setContentSize(g.rect.size);
        // The position is the picture's centre: half its size right of and below its top-left
        // corner.
        letter->setPosition(left + g.rect.size.width * 0.5f, top - g.rect.size.height * 0.5f);
        letter->retain();
        _letters[i] = letter;
        addChild(letter);
        // Applied directly so that letters made after a fade or tint match the label at once.
        letter->updateDisplayedOpacity(_displayedOpacity);
        letter->updateDisplayedColor(_displayedColor);
    }
}

}  // namespace eng
