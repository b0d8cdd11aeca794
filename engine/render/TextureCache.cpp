#include "engine/render/TextureCache.h"

#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Trace.h"

namespace eng {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

Texture2D* TextureCache::placeholder(const std::string& name) {
    // Magenta and white checks: impossible to miss on screen.
    const int n = 32;
    std::vector<unsigned char> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            bool odd = ((x / 8) + (y / 8)) & 1;
            unsigned char* p = &px[size_t(y * n + x) * 4];
            p[0] = 255; p[1] = odd ? 255 : 0; p[2] = 255; p[3] = 255;
        }
    auto* tex = new Texture2D();
    tex->initWithPremultipliedRgba(n, n, px.data());
    tex->setPath(name);
    tex->setPlaceholder(true);
    return tex;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (Texture2D* t = getTextureForKey(name)) return t;
    Texture2D* tex = nullptr;
    auto data = FileUtils::instance().readFile(name);
    if (!data) {
        reportError("missing picture \"%s\"", name.c_str());
    } else {
        Image img;
        std::string why;
        if (!img.initWithPngData(data->data(), data->size(), &why)) {
            reportError("cannot decode picture \"%s\": %s", name.c_str(), why.c_str());
        } else {
            tex = new Texture2D();
            if (!tex->initWithImage(img)) {
                reportError("cannot upload picture \"%s\"", name.c_str());
                tex->release();
                tex = nullptr;
            } else {
                tex->setPath(name);
            }
        }
    }
    // The placeholder is cached under the name too, so the error is reported once per scene.
    if (!tex) tex = placeholder(name);
    _textures[name] = tex;
    return tex;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& kv : _textures) kv.second->release();
    _textures.clear();
}

size_t TextureCache::bytes() const {
    size_t total = 0;
    for (auto& kv : _textures) total += kv.second->storedBytes();
    return total;
}

}  // namespace eng
