// Pictures by asset name: loaded on first use, shared, released after a scene change when no
// node uses them any more. A missing or undecodable picture is reported once, naming the file,
// and replaced by a visible placeholder so the game goes on.
#pragma once
#include <string>
#include <unordered_map>

namespace eng {

class Texture2D;

class TextureCache {
public:
    static TextureCache& instance();
    Texture2D* addImage(const std::string& name);
    // Cached texture or null; never loads.
    Texture2D* getTextureForKey(const std::string& name) const;
    void removeUnusedTextures();
    void removeAllTextures();
    size_t count() const { return _textures.size(); }
    // Approximate GPU bytes held by the cache.
    size_t bytes() const;

private:
    TextureCache() = default;
    Texture2D* placeholder(const std::string& name);
    std::unordered_map<std::string, Texture2D*> _textures;
};

}  // namespace eng
