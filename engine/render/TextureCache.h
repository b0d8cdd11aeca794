// Pictures by asset name: loaded on first use, shared, released after a scene change when no
// node uses them any more. A missing or undecodable picture is reported once, naming the file,
// and replaced by a visible placeholder so the game goes on.
//
// Pictures the asset kit packed into an atlas page (the frame list "Atlases.txt") come from
// their page, loaded whole on the first use of any of its pictures and released when none of
// them is in use. A missing or damaged frame list or page is reported naming the file, and its
// pictures are loaded from their own files instead.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/PictureAtlas.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/Texture2D.h"

namespace eng {

class Image;
class Texture2D;

class TextureCache {
public:
    static TextureCache& instance();
    Texture2D* addImage(const std::string& name);
    // Cached texture or null; never loads.
    Texture2D* getTextureForKey(const std::string& name) const;
    // Starts decoding the files of these pictures (their atlas pages for packed ones) on worker
    // threads, for the next addImage calls to take instead of decoding. Names not found now are
    // left to addImage, which reports them as it always does.
    void prefetch(const std::vector<std::string>& names, unsigned workers);
    void removeUnusedTextures();
    // Within a scene, pictures no node uses any more stay cached for a while, in case they are
    // shown again; once together they hold more than `keepBytes` they all go, so a game that
    // shows new pictures each round does not gather every one it has shown. True when any went.
    bool dropUnusedBeyond(size_t keepBytes);
    // What the director keeps after each drawn frame: a few backdrops or characters a child
    // goes back and forth between.
    static constexpr size_t kKeptUnusedBytes = size_t(2) << 20;
    // GPU bytes of the pictures nothing but the cache holds.
    size_t unusedBytes() const;
    void removeAllTextures();
    size_t count() const { return _textures.size(); }
    // Atlas pages loaded.
    size_t pageCount() const { return _pages.size(); }
    // Approximate GPU bytes held by the cache.
    size_t bytes() const;

private:
    TextureCache() = default;
    Texture2D* placeholder(const std::string& name);
    Texture2D* loadPicture(const std::string& name);
    enum class Decode { Ok, Missing, Unreadable, Damaged };
    // Reads and decodes an asset file into `decoded.image`, or takes it from the prefetch when it
    // was decoded there (with the texture, and a page's frames, prepared from it there).
    Decode decodeFile(const std::string& file, PicturePrefetch::Decoded& decoded, std::string& why);
    // A texture of `decoded.image` in `layout`: the prepared one uploaded when there is one;
    // null on failure.
    static Texture2D* makeTexture(PicturePrefetch::Decoded& decoded, Texture2D::Layout layout);
    // The frame texture of a packed picture, loading its page; null when the page is unusable.
    Texture2D* frameFromAtlas(const std::string& name, const AtlasFrame& frame);
    const PictureAtlas& atlas();
    struct Page {
        Texture2D* texture = nullptr;  // null: the page could not be used (reported once)
        std::vector<std::string> frames;  // its pictures, all in _textures while it is loaded
        std::vector<const Texture2D*> members;  // the same pictures, to check their use cheaply
    };
    bool pageInUse(const Page& page) const;
    // Drops the unused pictures and pages; with `keepFailures` the placeholders and failed pages
    // stay, so their files are not tried and reported again.
    void removeUnused(bool keepFailures);
    std::unordered_map<std::string, Texture2D*> _textures;
    std::unordered_map<std::string, Page> _pages;
    PictureAtlas _atlas;
    std::string _atlasRoot;  // the asset folder the frame list was read from
    bool _atlasRead = false;
};

}  // namespace eng
