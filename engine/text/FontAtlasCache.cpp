/*
 * Hands out one shared font atlas per font file and look, built on first request and found again
 * by a text key. The cache owns one reference to each atlas in its map, so letGo and purgeUnused
 * can tell from the count whether anyone else uses it. Verdicts on font files are kept apart from
 * the atlases: a set of files whose glyphs load, and a map from failed files to their substitutes.
 */
#include "engine/text/FontAtlasCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/text/FontAtlas.h"
#include "engine/core/Trace.h"

namespace eng {

FontAtlasCache& FontAtlasCache::instance() {
    static FontAtlasCache cache;
    return cache;
}

FT_Library FontAtlasCache::library() {
    // A failed start leaves the pointer null, so the next call tries again.
    if (!_library && FT_Init_FreeType(&_library) != 0) {
        reportError("cannot start the font rasteriser");
        _library = nullptr;
    }
    return _library;
}

FontAtlas* FontAtlasCache::get(const std::string& fontFile, float fontSize, int outlineWidth,
                               Color4B textColor, Color4B outlineColor) {
    return find(fontFile, fontSize, outlineWidth, textColor, outlineColor, true);
}

FontAtlas* FontAtlasCache::find(const std::string& fontFile, float fontSize, int outlineWidth, Color4B textColor,
                                Color4B outlineColor, bool fallBack) {
    if (outlineWidth <= 0) {
        outlineWidth = 0;
        outlineColor = Color4B(0, 0, 0, 0);  // unused: keep one atlas per text colour
    }
    char look[96];
    std::snprintf(look, sizeof look, "|%.2f|%d|%02x%02x%02x%02x|%02x%02x%02x%02x", double(fontSize),
                  outlineWidth, textColor.r, textColor.g, textColor.b, textColor.a, outlineColor.r,
                  outlineColor.g, outlineColor.b, outlineColor.a);
    // Opaque white text at size 24 without outline gives a.ttf|24.00|0|ffffffff|00000000 for
    // "a.ttf". Sizes that round to the same two decimals share the atlas made for the first of
    // them.
    std::string key = fontFile + look;
    auto it = _atlases.find(key);
    if (it != _atlases.end()) return it->second;

    // Judged by where the file is, so another asset folder is judged afresh.
    std::string path = FileUtils::instance().fullPathFor(fontFile);
    const std::string& where = path.empty() ? fontFile : path;
    // An empty entry makes later requests return null without opening the font again.
    if (auto sub = _substitutes.find(where); sub != _substitutes.end())
        return sub->second.empty() ? nullptr : find(sub->second, fontSize, outlineWidth, textColor, outlineColor, false);
    std::string problem;
    auto* atlas = new FontAtlas();
    if (path.empty())
        problem = "missing font \"" + fontFile + "\"";
    else if (!atlas->init(path, fontSize, outlineWidth, textColor, outlineColor))
        problem = "cannot read font \"" + fontFile + "\"";
    else if (!_sound.count(path) && !atlas->loadsGlyphs())
        problem = "font \"" + fontFile + "\" is damaged: its glyphs do not load";
    if (problem.empty()) {
        // The glyph check runs once per path; other sizes and colours of the font skip it.
        _sound.insert(path);
        _atlases[key] = atlas;
        return atlas;
    }
    atlas->release();
    // Every label in that font would be blank: one that loads takes its place for good.
    _substitutes[where] = "";
    for (const std::string& other : _fallbacks) {
        // The nested call passes false, which skips every entry here, so a failing fallback cannot
        // start a search of its own.
        if (!fallBack || other == fontFile) continue;
        if (FontAtlas* instead = find(other, fontSize, outlineWidth, textColor, outlineColor, false)) {
            _substitutes[where] = other;
            reportError("%s; \"%s\" is used instead", problem.c_str(), other.c_str());
            return instead;
        }
    }
    reportError("%s", problem.c_str());
    return nullptr;
}

void FontAtlasCache::letGo(FontAtlas* atlas) {
    if (!atlas || atlas->getReferenceCount() != 2) return;  // the caller's reference and ours
    // After purgeAll the map may no longer hold this atlas; nothing is released then, as the cache
    // has no reference left to give up.
    for (auto it = _atlases.begin(); it != _atlases.end(); ++it)
        if (it->second == atlas) {
            _atlases.erase(it);
            atlas->release();
            return;
        }
}

void FontAtlasCache::purgeUnused() {
    for (auto it = _atlases.begin(); it != _atlases.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _atlases.erase(it);
        } else {
            ++it;
        }
    }
}

// Atlases still held elsewhere outlive this; the next request builds new ones and judges the font
// files afresh.
void FontAtlasCache::purgeAll() {
    for (auto& kv : _atlases) kv.second->release();
    _atlases.clear();
    _substitutes.clear();
    _sound.clear();
}

size_t FontAtlasCache::pageCount() const {
    size_t n = 0;
    for (auto& kv : _atlases) n += kv.second->getPageCount();
    return n;
}

}  // namespace eng
