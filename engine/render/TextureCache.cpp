#include "engine/render/TextureCache.h"

#include <new>

#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PicturePrefetch.h"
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
    PicturePrefetch::Decoded file;
    std::string why;
    Decode decoded = Decode::Damaged;
    // Short of memory, the picture is one that could not be had: the scene goes on with the
    // placeholder.
    try {
        decoded = decodeFile(name, file, why);
        if (decoded == Decode::Ok && !(tex = makeTexture(file, Texture2D::Layout::MayBePieced))) {
            reportError("cannot upload picture \"%s\"", name.c_str());
            return placeholder(name);
        }
    } catch (const std::bad_alloc&) {
        file = PicturePrefetch::Decoded();
        decoded = Decode::Damaged;
        why = "not enough memory for it";
    }
    if (decoded == Decode::Missing) {
        reportError("missing picture \"%s\"", name.c_str());
    } else if (decoded == Decode::Unreadable) {
        reportError("cannot read picture \"%s\": %s", name.c_str(), why.c_str());
    } else if (decoded == Decode::Damaged) {
        reportError("cannot decode picture \"%s\": %s", name.c_str(), why.c_str());
    } else {
        tex->setPath(name);
    }
    // The placeholder is cached under the name too, so the error is reported once per scene.
    return tex ? tex : placeholder(name);
}

Texture2D* TextureCache::makeTexture(PicturePrefetch::Decoded& decoded, Texture2D::Layout layout) {
    RefPtr<Texture2D>& prepared = decoded.texture;
    Texture2D* tex = prepared ? prepared.get() : new Texture2D();
    if (prepared) tex->retain();  // the caller's reference from here
    prepared.reset();
    if (!tex->isPrepared()) tex->prepare(decoded.image, layout, Image::maxSide());
    if (tex->upload(decoded.image)) return tex;
    tex->release();
    return nullptr;
}

TextureCache::Decode TextureCache::decodeFile(const std::string& file, PicturePrefetch::Decoded& decoded,
                                              std::string& why) {
    FileUtils& files = FileUtils::instance();
    const std::string path = files.fullPathFor(file);
    if (path.empty()) {
        // Something there that is not a plain file is not missing.
        files.readFile(file, &why);
        return why == "missing" ? Decode::Missing : Decode::Unreadable;
    }
    Image& image = decoded.image;
    switch (PicturePrefetch::instance().take(file, path, decoded, why)) {
        case PicturePrefetch::Outcome::Decoded: return Decode::Ok;
        case PicturePrefetch::Outcome::Unreadable: return Decode::Unreadable;
        case PicturePrefetch::Outcome::Damaged: return Decode::Damaged;
        case PicturePrefetch::Outcome::NotPrefetched: break;
    }
    auto data = files.readFile(file, &why);
    if (!data) return why == "missing" ? Decode::Missing : Decode::Unreadable;
    return image.initWithPngData(data->data(), data->size(), &why) ? Decode::Ok : Decode::Damaged;
}

void TextureCache::prefetch(const std::vector<std::string>& names, unsigned workers) {
    FileUtils& files = FileUtils::instance();
    std::vector<PicturePrefetch::File> list;
    auto add = [&](const std::string& file, bool page) {
        for (const PicturePrefetch::File& f : list)
            if (f.name == file) return;
        std::string path = files.fullPathFor(file);
        if (path.empty()) return;
        PicturePrefetch::File f{file, std::move(path), page, {}};
        // A page's pictures are studied with it, in the order the page lists them.
        if (const AtlasPage* listed = page ? _atlas.page(file) : nullptr)
            for (const std::string& member : listed->frames)
                if (const AtlasFrame* m = _atlas.find(member)) f.frames.push_back({m->x, m->y, m->width, m->height});
        list.push_back(std::move(f));
    };
    for (const std::string& name : names) {
        if (getTextureForKey(name)) continue;
        const AtlasFrame* frame = atlas().find(name);
        if (frame && !_pages.count(frame->page)) add(frame->page, true);
        // A packed picture whose page fails is loaded loose; that is rare enough to decode then.
        if (!frame) add(name, false);
    }
    PicturePrefetch::instance().start(std::move(list), workers);
}

const PictureAtlas& TextureCache::atlas() {
    FileUtils& files = FileUtils::instance();
    if (_atlasRead && _atlasRoot == files.getAssetRoot()) return _atlas;
    _atlasRead = true;
    _atlasRoot = files.getAssetRoot();
    _atlas.clear();
    if (files.fullPathFor(PictureAtlas::kFileName).empty()) return _atlas;  // no atlases: all loose
    std::string why;
    auto data = files.readFile(PictureAtlas::kFileName, &why);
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
    PicturePrefetch::Decoded file;
    const Image& img = file.image;
    std::string why;
    Decode decoded = decodeFile(frame.page, file, why);
    if (decoded == Decode::Missing) {
        reportError("missing atlas page \"%s\"; its pictures are loaded from their own files", frame.page.c_str());
        return nullptr;
    }
    if (decoded == Decode::Unreadable) {
        reportError("cannot read atlas page \"%s\": %s; its pictures are loaded from their own files",
                    frame.page.c_str(), why.c_str());
        return nullptr;
    }
    if (decoded == Decode::Damaged) {
        reportError("cannot decode atlas page \"%s\": %s; its pictures are loaded from their own files",
                    frame.page.c_str(), why.c_str());
        return nullptr;
    }
    if (img.width() != listed->width || img.height() != listed->height) {
        reportError("atlas page \"%s\" is %dx%d but \"%s\" says %dx%d; its pictures are loaded from their own files",
                    frame.page.c_str(), img.width(), img.height(), PictureAtlas::kFileName, listed->width,
                    listed->height);
        return nullptr;
    }
    Texture2D* tex = makeTexture(file, Texture2D::Layout::AtlasPage);
    if (!tex) {
        reportError("cannot upload atlas page \"%s\"; its pictures are loaded from their own files", frame.page.c_str());
        return nullptr;
    }
    tex->setPath(frame.page);
    page.texture = tex;
    // Every picture of the page at once: the decoded page is only at hand now. Frames the
    // prefetch studied are only attached (it listed them in this order).
    const bool preparedFrames = file.frames.size() == listed->frames.size();
    for (size_t i = 0; i < listed->frames.size(); ++i) {
        const std::string& member = listed->frames[i];
        if (_textures.count(member)) continue;  // loaded loose earlier and still in use
        const AtlasFrame* f = _atlas.find(member);
        Texture2D* t = preparedFrames ? file.frames[i].get() : nullptr;
        if (t) {
            t->retain();
            if (!t->attachToPage(tex)) {
                t->release();
                continue;
            }
        } else {
            t = new Texture2D();
            if (!t->initAsFrame(tex, img, f->x, f->y, f->width, f->height)) {
                t->release();
                continue;
            }
        }
        t->setPath(member);
        _textures[member] = t;
        page.frames.push_back(member);
        page.members.push_back(t);
    }
    return getTextureForKey(name);
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (Texture2D* t = getTextureForKey(name)) return t;
    if (const AtlasSolid* solid = atlas().solid(name)) {
        auto* tex = new Texture2D();
        if (tex->initAsSolid(solid->width, solid->height, Color4B(solid->r, solid->g, solid->b, solid->a))) {
            tex->setPath(name);
            _textures[name] = tex;
            return tex;
        }
        tex->release();  // the GL refused even one texel; the file is tried as usual
    }
    if (const AtlasFrame* frame = atlas().find(name)) {
        try {
            if (Texture2D* t = frameFromAtlas(name, *frame)) return t;
        } catch (const std::bad_alloc&) {
            // The page found no memory: its picture is tried on its own, as for a failed page.
            reportError("not enough memory for atlas page \"%s\"; its pictures are loaded from their own files",
                        frame->page.c_str());
        }
    }
    Texture2D* tex = loadPicture(name);
    _textures[name] = tex;
    return tex;
}

bool TextureCache::pageInUse(const Page& page) const {
    for (const Texture2D* t : page.members)
        if (t->getReferenceCount() > 1) return true;
    return false;
}

void TextureCache::removeUnused(bool keepFailures) {
    // A page goes, with all its pictures, when none of them is used outside the cache.
    for (auto it = _pages.begin(); it != _pages.end();) {
        Page& page = it->second;
        if (pageInUse(page) || (keepFailures && !page.texture)) {
            ++it;
            continue;
        }
        for (const std::string& f : page.frames) {
            _textures[f]->release();
            _textures.erase(f);
        }
        if (page.texture) page.texture->release();
        it = _pages.erase(it);
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        Texture2D* t = it->second;
        if (!t->isAtlasFrame() && t->getReferenceCount() == 1 && !(keepFailures && t->isPlaceholder())) {
            t->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeUnusedTextures() { removeUnused(false); }

size_t TextureCache::unusedBytes() const {
    size_t total = 0;
    for (auto& kv : _pages)
        if (kv.second.texture && !pageInUse(kv.second)) total += kv.second.texture->storedBytes();
    for (auto& kv : _textures) {
        const Texture2D* t = kv.second;
        if (!t->isAtlasFrame() && t->getReferenceCount() == 1 && !t->isPlaceholder()) total += t->storedBytes();
    }
    return total;
}

bool TextureCache::dropUnusedBeyond(size_t keepBytes) {
    if (unusedBytes() <= keepBytes) return false;
    // Placeholders and failed pages stay: each missing file is reported once a scene.
    removeUnused(true);
    return true;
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
