// A GL texture with premultiplied-alpha RGBA pixels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/render/PictureShape.h"

namespace eng {

class Image;

class Texture2D : public Ref {
public:
    Texture2D() = default;
    ~Texture2D() override;
    // Uploads straight-alpha RGBA rows (top first), premultiplying the image's own pixels in
    // place (no second copy of a large picture). A picture of one colour is stored as a single
    // texel stretched over its size. A large picture drawn in a small part of its canvas keeps
    // only that part and a ring of clear texels around it: lookups outside it clamp to the ring
    // and read clear, as the whole canvas would there. A grey picture (a white glow, a black
    // shadow, a line drawing) keeps one channel of colour beside its alpha: half the bytes, read
    // as the same texels. A large opaque picture (a backdrop) is stored at 16 bits a texel
    // (5, 6 and 5 bits of colour): half the bytes, each channel within 1/62 of its own.
    // An atlas page is drawn only through its frames (texU/texV), which learn what they need of
    // their own pixels: it is stored whole, never pieced, and learns nothing of its pixels.
    enum class Layout { MayBePieced, AtlasPage };
    bool initWithImage(Image& image, Layout layout = Layout::MayBePieced);
    // initWithImage in two halves, so a picture decoded on a worker is studied there too: prepare
    // premultiplies `image` in place and learns what sprites need of its pixels and how it will
    // be stored, without the GL (any thread, on a texture no other thread holds); upload stores
    // it from the same image (the GL's thread). `maxSide` is the storage's side limit known to
    // the caller; upload stores within the GL's own.
    void prepare(Image& image, Layout layout, int maxSide);
    bool isPrepared() const { return _plan != Plan::None; }
    bool upload(const Image& image);
    // A `width` x `height` picture of one colour (straight alpha, not fully transparent), the
    // same texture initWithImage makes of such a picture, without its pixels in memory.
    bool initAsSolid(int width, int height, const Color4B& straight);
    // Uploads premultiplied RGBA rows (top first) as they are.
    bool initWithPremultipliedRgba(int width, int height, const unsigned char* rgba);
    // A clear texture (render targets, font pages), cleared through a small buffer.
    bool initEmpty(int width, int height);
    // A picture packed in an atlas page: a rectangle of `page` (which it keeps alive), drawn
    // from the page's GL texture so neighbours on one page batch into one draw call. `pageImage`
    // is the page's decoded (premultiplied) pixels, read for the coverage grid.
    bool initAsFrame(Texture2D* page, const Image& pageImage, int x, int y, int width, int height);
    // initAsFrame in two halves, as prepare and upload: prepareFrame learns what sprites need of
    // the frame's pixels (any thread, on a texture no other thread holds), attachToPage then
    // makes it a frame of `page`.
    bool prepareFrame(const Image& pageImage, int x, int y, int width, int height);
    bool attachToPage(Texture2D* page);
    bool isAtlasFrame() const { return _page != nullptr; }
    Texture2D* getAtlasPage() const { return _page; }
    unsigned getName() const { return _page ? _page->_name : _name; }
    // Texture coordinates of a point of the picture, in its pixels from its top-left corner.
    float texU(float x) const { return _page ? _page->texU(float(_frameX) + x) : (x - float(_texX)) / float(_texW); }
    float texV(float y) const { return _page ? _page->texV(float(_frameY) + y) : (y - float(_texY)) / float(_texH); }
    // Takes over `other`'s GL texture and size (which then holds none), so everything that
    // refers to this texture draws the new storage.
    void adoptStorage(Texture2D& other);
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    // Render targets are stored bottom row first; sprites then flip their texture coordinates.
    bool isFlippedVertically() const { return _flippedV; }
    void setFlippedVertically(bool f) { _flippedV = f; }
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& p) { _path = p; }
    bool isPlaceholder() const { return _placeholder; }
    // Every texel fully opaque: sprites of it need no blending.
    bool isOpaque() const { return _opaque; }
    // Bytes the GL storage holds (a frame holds none of its own: its page does).
    size_t storedBytes() const { return _page ? 0 : size_t(_storedW) * size_t(_storedH) * texelBytes(); }
    // How the texels are stored: four bytes of premultiplied RGBA, or two: grey and alpha, or
    // 5-6-5 bits of colour for an opaque picture.
    enum class Storage : uint8_t { Rgba, GreyAlpha, Rgb565 };
    Storage storage() const { return _storage; }
    bool isStoredGrey() const { return _storage == Storage::GreyAlpha; }
    void setPlaceholder(bool p) { _placeholder = p; }
    // GL textures alive and the bytes they store, over every texture of the process (pictures,
    // atlas pages, font pages, render targets): what the cache's own count cannot see.
    static size_t liveTextures();
    static size_t liveStoredBytes();

    // What sprites need of its pixels (nothing for an atlas page or pixels set in code).
    const PictureShape& shape() const { return _shape; }
    // Pictures at least this large (texels) are stored trimmed when that halves them.
    static constexpr size_t kMinTrimmedArea = 256 * 256;
    // Opaque pictures at least this large (texels) are stored at 16 bits a texel.
    static constexpr size_t kMinRgb565Area = 256 * 256;

    // A large picture with wide clear areas, or a large background, is stored as pieces (see
    // PiecePlan). Sprites draw it piece by piece; texU/texV do not apply to it (nothing but
    // sprites draws such a picture).
    using Piece = PicturePiece;
    bool isPieced() const { return !_pieces.empty(); }
    const std::vector<Piece>& pieces() const { return _pieces; }
    float pieceU(const Piece& p, float x) const {
        return (p.oneColumn ? float(p.storedX) + 0.5f : x - float(p.x) + float(p.storedX)) / float(_storedW);
    }
    float pieceV(const Piece& p, float y) const {
        return (p.oneRow ? float(p.storedY) + 0.5f : y - float(p.y) + float(p.storedY)) / float(_storedH);
    }

private:
    // The GL storage of `width` x `height` premultiplied texels (null: left for sub-uploads),
    // in `storage` (grey and alpha only when every texel's colour channels are equal, 5-6-5 only
    // when every texel is opaque); what is known of the picture's pixels is left to the caller.
    bool store(int width, int height, const unsigned char* rgba, Storage storage = Storage::Rgba);
    // Writes `rows` rows of `width` premultiplied RGBA texels from row `y` of the storage, in
    // its own format; false on a GL error.
    bool uploadRows(int y, int width, int rows, const unsigned char* rgba);
    size_t texelBytes() const { return _storage == Storage::Rgba ? 4 : 2; }
    // Stores the planned pieces of `image`, shelf by shelf.
    bool storePieces(const Image& image);
    // Drops what was known of the pixels.
    void forgetPixels();
    PictureShape _shape;
    RefPtr<Texture2D> _page;
    int _frameX = 0, _frameY = 0;
    std::vector<Piece> _pieces;
    // What prepare chose and upload carries out.
    enum class Plan { None, OneTexel, Pieces, Trimmed, Whole };
    Plan _plan = Plan::None;
    Storage _planStorage = Storage::Rgba;
    int _boxX = 0, _boxY = 0, _boxW = 0, _boxH = 0;  // the trimmed part
    PiecePlan _piecePlan;
    unsigned _name = 0;
    int _width = 0, _height = 0;
    int _storedW = 0, _storedH = 0;
    // Where the stored texels sit in the picture and the span texture coordinates run over.
    int _texX = 0, _texY = 0, _texW = 1, _texH = 1;
    bool _opaque = false;
    Storage _storage = Storage::Rgba;
    bool _flippedV = false;
    bool _placeholder = false;
    std::string _path;
};

}  // namespace eng
