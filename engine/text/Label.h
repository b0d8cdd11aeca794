// A line or block of text from a TrueType font file. Each character that has a picture is its
// own sprite (a child of the label, anchor (0.5, 0.5) at the glyph's centre), so letters can be
// scaled and animated one by one; getLetter(i) finds the sprite of the i-th character.
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"  // callers animate getLetter() results

namespace eng {

class FontAtlas;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // `dimensions` 0 x 0: the label fits its text. A width alone wraps lines at spaces.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    Label();
    ~Label() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
              TextHAlignment hAlignment, TextVAlignment vAlignment);

    // The same text again changes nothing; a new text replaces every letter sprite.
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Characters (code points) of the text, including spaces and line breaks.
    int getStringLength() const { return int(_codePoints.size()); }
    // Sprite of the character at `index`; null for blanks, line breaks and out-of-range indices.
    Sprite* getLetter(int index) const;

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    // Outline of `width` design units drawn around every glyph; the label grows by 2 x width.
    void enableOutline(const Color4B& color, int width);
    void disableEffect();
    int getOutlineWidth() const { return _outlineWidth; }

    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return _hAlign; }
    TextVAlignment getVerticalAlignment() const { return _vAlign; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    const std::string& getFontFile() const { return _fontFile; }
    float getFontSize() const { return _fontSize; }

    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    const char* getDescriptionType() const override { return "Label"; }
    std::string getDescriptionText() const override { return _text; }

private:
    void rebuild();
    void removeLetters();

    std::string _text;
    std::string _fontFile;
    float _fontSize = 12;
    Size _dimensions;
    TextHAlignment _hAlign = TextHAlignment::LEFT;
    TextVAlignment _vAlign = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;
    Color4B _outlineColor = Color4B::BLACK;
    int _outlineWidth = 0;
    RefPtr<FontAtlas> _atlas;
    std::vector<char32_t> _codePoints;
    std::vector<Sprite*> _letters;  // by character index; null where no picture
    // Layout scratch, kept to avoid reallocating on every text change.
    std::vector<float> _penX;
    std::vector<int> _lineOf;
    std::vector<float> _lineWidths;
};

}  // namespace eng
