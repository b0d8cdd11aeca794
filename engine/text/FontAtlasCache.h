// Shared font atlases, one per (font file, size, outline width, text colour, outline colour).
// Labels retain the atlas they use; purgeUnused drops the ones no label holds any more.
#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Types.h"

struct FT_LibraryRec_;

namespace eng {

class FontAtlas;

class FontAtlasCache {
public:
    static FontAtlasCache& instance();
    // The atlas for this look, or null when the font file is missing or unreadable (reported
    // once per file until the next purge).
    FontAtlas* get(const std::string& fontFile, float fontSize, int outlineWidth, Color4B textColor,
                   Color4B outlineColor);
    // A label is about to drop its reference to `atlas`: when it is the last label using it,
    // the cache drops its own too, so the atlas goes with its pages.
    void letGo(FontAtlas* atlas);
    void purgeUnused();
    void purgeAll();
    size_t count() const { return _atlases.size(); }
    // Texture pages held by all atlases.
    size_t pageCount() const;
    FT_LibraryRec_* library();

private:
    FontAtlasCache() = default;
    FT_LibraryRec_* _library = nullptr;
    std::unordered_map<std::string, FontAtlas*> _atlases;
    std::unordered_set<std::string> _reported;
};

}  // namespace eng
