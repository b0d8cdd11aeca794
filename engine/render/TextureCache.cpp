/*
 * Serves textures by name from one shared map and owns one reference to each until a removal call
 * gives it up. A request tries the map, then the atlas page that lists the name, then the
 * picture's own file, and ends with a checkered placeholder, so the caller gets a non-null
 * texture. Loading a page fills the map with its pictures in one go, and the ones it added stay or
 * leave together. The removal passes rely on reference counts: a count of one means that only the
 * cache holds the texture.
 */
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
            // Squares are 8 pixels wide: (8, 0) gives 1 + 0, odd, so white; (8, 8) gives 1 + 1,
            // even, so magenta.
            bool odd = ((x / 8) + (y / 8)) & 1;
            unsigned char* p = &px[size_t(y * n + x) * 4];
            p[0] = 255; p[1] = odd ? 255 : 0; p[2] = 255; p[3] = 255;
        }
    auto* tex = new Texture2D();
    // Alpha is 255 throughout, so the premultiplied colours equal the plain ones.
    tex->initWithPremultipliedRgba(n, n, px.data());
    tex->setPath(name);
    tex->setPlaceholder(true);
    return tex;
}

Texture2D* TextureCache::loadPicture(const std::string& name) {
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
    return tex ? tex : placeholder(name);
}

const PictureAtlas& TextureCache::atlas() {
    FileUtils& files = FileUtils::instance();
    // An empty or unusable list counts as read too, so a failure is not reported again on each
    // lookup; a changed asset root or removeAllTextures forces a new read.
    if (_atlasRead && _atlasRoot == files.getAssetRoot()) return _atlas;
    _atlasRead = true;
    _atlasRoot = files.getAssetRoot();
    _atlas.clear();
    if (files.fullPathFor(PictureAtlas::kFileName).empty()) return _atlas;  // no atlases: all loose
    auto data = files.readFile(PictureAtlas::kFileName);
    std::string why = "cannot be read";
    if (!data || !_atlas.parse(std::string(data->begin(), data->end()), &why))
        reportError("bad atlas frame list \"%s\": %s; pictures are loaded from their own files",
                    PictureAtlas::kFileName, why.c_str());
    return _atlas;
}

Texture2D* TextureCache::frameFromAtlas(const std::string& name, const AtlasFrame& frame) {
    if (auto it = _pages.find(frame.page); it != _pages.end()) {
        // Loaded: its pictures are all cached already, so this one was kept loose.
        return nullptr;
    }
    Page& page = _pages[frame.page];  // also remembers a failed page until the scene changes
    const AtlasPage* listed = _atlas.page(frame.page);
    auto data = FileUtils::instance().readFile(frame.page);
    Image img;
    std::string why;
    if (!data) {
        reportError("missing atlas page \"%s\"; its pictures are loaded from their own files", frame.page.c_str());
        return nullptr;
    }
    if (!img.initWithPngData(data->data(), data->size(), &why)) {
        reportError("cannot decode atlas page \"%s\": %s; its pictures are loaded from their own files",
                    frame.page.c_str(), why.c_str());
        return nullptr;
    }
    // Frame rectangles are positions within a page of the listed size, so on another size they
    // would cut out the wrong pixels.
    if (img.width() != listed->width || img.height() != listed->height) {
        reportError("atlas page \"%s\" is %dx%d but \"%s\" says %dx%d; its pictures are loaded from their own files",
                    frame.page.c_str(), img.width(), img.height(), PictureAtlas::kFileName, listed->width,
                    listed->height);
        return nullptr;
    }
    auto* tex = new Texture2D();
    if (!tex->initWithImage(img)) {
        reportError("cannot upload atlas page \"%s\"; its pictures are loaded from their own files", frame.page.c_str());
        tex->release();
        return nullptr;
    }
    tex->setPath(frame.page);
    page.texture = tex;
    // Every picture of the page at once: the decoded page is only at hand now.
    for (const std::string& member : listed->frames) {
        // Left out of page.frames too, so the loose texture is released on its own count, not with
        // the page.
        if (_textures.count(member)) continue;  // loaded loose earlier and still in use
        const AtlasFrame* f = _atlas.find(member);
        auto* t = new Texture2D();
        if (!t->initAsFrame(tex, img, f->x, f->y, f->width, f->height)) {
            t->release();
            continue;
        }
        t->setPath(member);
        _textures[member] = t;
        page.frames.push_back(member);
    }
    // Null if this one frame could not be made; addImage then reads the picture's own file.
    return getTextureForKey(name);
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (Texture2D* t = getTextureForKey(name)) return t;
    if (const AtlasFrame* frame = atlas().find(name))
        if (Texture2D* t = frameFromAtlas(name, *frame)) return t;
    Texture2D* tex = loadPicture(name);
    _textures[name] = tex;
    return tex;
}

void TextureCache::removeUnusedTextures() {
    // A page goes, with all its pictures, when none of them is used outside the cache.
    for (auto it = _pages.begin(); it != _pages.end();) {
        Page& page = it->second;
        bool used = false;
        // The cache's own reference is one, so a higher count means something else still holds the
        // picture; one such picture keeps the whole page.
        for (const std::string& f : page.frames) used |= _textures[f]->getReferenceCount() > 1;
        if (used) {
            ++it;
            continue;
        }
        for (const std::string& f : page.frames) {
            _textures[f]->release();
            _textures.erase(f);
        }
        if (page.texture) page.texture->release();
        // A failed page has no frames and so counts as unused: it is forgotten here and tried
        // again when one of its uncached pictures is requested.
        it = _pages.erase(it);
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        // Atlas frames are left to the loop above. Erasing one here would leave its name in
        // page.frames, where _textures[f] would then insert a null pointer and call through it.
        if (!it->second->isAtlasFrame() && it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Gives up only the cache's references; a texture retained elsewhere lives on, but the next
    // addImage of its name loads a second copy.
    for (auto& kv : _textures) kv.second->release();
    _textures.clear();
    for (auto& kv : _pages)
        if (kv.second.texture) kv.second.texture->release();
    _pages.clear();
    _atlasRead = false;  // read again, perhaps from another asset folder
}

size_t TextureCache::bytes() const {
    size_t total = 0;
    for (auto& kv : _textures) total += kv.second->storedBytes();
    for (auto& kv : _pages)
        if (kv.second.texture) total += kv.second.texture->storedBytes();
    return total;
}

}  // namespace eng
