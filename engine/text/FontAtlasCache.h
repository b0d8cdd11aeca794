// Shared font atlases, one per (font file, size, outline width, text colour, outline colour).
// Labels retain the atlas they use; purgeUnused drops the ones no label holds any more.
#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Types.h"

struct FT_LibraryRec_;

namespace eng {

class FontAtlas;

class FontAtlasCache {
public:
    static FontAtlasCache& instance();
    // The atlas for this look. A font file that is missing, unreadable or damaged (its glyphs
    // do not load) is reported once and replaced by the first fallback font that loads; null
    // when none does.
    FontAtlas* get(const std::string& fontFile, float fontSize, int outlineWidth, Color4B textColor,
                   Color4B outlineColor);
    // A label is about to drop its reference to `atlas`: when it is the last label using it,
    // the cache drops its own too, so the atlas goes with its pages.
    void letGo(FontAtlas* atlas);
    // Fonts to use in place of one that fails, tried in order.
    void setFallbackFonts(std::vector<std::string> files) { _fallbacks = std::move(files); }
    void purgeUnused();
    void purgeAll();
    size_t count() const { return _atlases.size(); }
    // Texture pages held by all atlases.
    size_t pageCount() const;
    FT_LibraryRec_* library();

private:
    FontAtlasCache() = default;
    FontAtlas* find(const std::string& fontFile, float fontSize, int outlineWidth, Color4B textColor,
                    Color4B outlineColor, bool fallBack);
    FT_LibraryRec_* _library = nullptr;
    std::unordered_map<std::string, FontAtlas*> _atlases;
    // Font files (by path) whose glyphs were found to load, and those that failed (by path, or
    // by name when missing) with the fallback used for each ("" for none).
    std::unordered_set<std::string> _sound;
    std::unordered_map<std::string, std::string> _substitutes;
    std::vector<std::string> _fallbacks;
};

}  // namespace eng
