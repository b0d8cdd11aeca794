/*
 * Draws a rectangle of a texture as one quad. Every way of setting a picture goes through
 * setTextureInternal, which holds one reference to the texture, and setTextureRect then keeps the
 * content size equal to the rectangle's size. draw takes the texture coordinates from the
 * rectangle and the quad's corners from the content size. The create functions return an
 * autoreleased sprite, or null when init fails.
 */
#include "engine/Sprite.h"

#include "engine/Animation.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace eng {

Sprite* Sprite::create() { return makeAutoreleased<Sprite>(); }
Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    if (s->initWithFile(file)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    auto* s = new Sprite();
    if (s->initWithFile(file, rect)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // Checked here because the texture's size is read next; the overload with a rect lets null
    // through and gives a sprite that draw skips.
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    auto* s = new Sprite();
    if (s->initWithTexture(texture, rect)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite::Sprite() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

Sprite::~Sprite() {
    if (_texture) _texture->release();
}

bool Sprite::init() { return true; }

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* tex = TextureCache::instance().addImage(file);
    setTextureInternal(tex, file);
    setTextureRect(Rect(Vec2::ZERO, tex->getContentSize()));
    return true;
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* tex = TextureCache::instance().addImage(file);
    setTextureInternal(tex, file);
    // A placeholder is shown whole, since a rect meant for the real picture need not fit it.
    setTextureRect(tex->isPlaceholder() ? Rect(Vec2::ZERO, tex->getContentSize()) : rect);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    setTextureInternal(texture, texture ? texture->getPath() : "");
    setTextureRect(rect);
    return true;
}

void Sprite::setTextureInternal(Texture2D* texture, const std::string& fileName) {
    // Retain before release: if the same texture is set again and this sprite holds its last
    // reference, the other order would free it.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    _fileName = fileName;
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* tex = TextureCache::instance().addImage(file);
    setTextureInternal(tex, file);
    setTextureRect(Rect(Vec2::ZERO, tex->getContentSize()));
}

void Sprite::setTexture(Texture2D* texture) {
    setTextureInternal(texture, texture ? texture->getPath() : "");
    // Null takes the picture away but keeps the old rect and content size.
    if (texture) setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) {
    _rect = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(const AnimationFrame& frame) {
    setTextureInternal(frame.getTexture(), frame.getFileName());
    setTextureRect(frame.getRect());
}

void Sprite::setFlippedX(bool f) { _flipX = f; }
void Sprite::setFlippedY(bool f) { _flipY = f; }

void Sprite::draw(Renderer& renderer, const Affine& t) {
    if (!_texture || _displayedOpacity == 0 || _contentSize.width <= 0 || _contentSize.height <= 0) return;
    // The rect is in pixels, so x from 64 to 128 on a texture 256 wide gives u from 0.25 to 0.5.
    float tw = float(_texture->getPixelsWide()), th = float(_texture->getPixelsHigh());
    float u0 = _rect.getMinX() / tw, u1 = _rect.getMaxX() / tw;
    float vTop = _rect.getMinY() / th, vBottom = _rect.getMaxY() / th;
    if (_texture->isFlippedVertically()) {
        vTop = 1.f - vTop;
        vBottom = 1.f - vBottom;
    }
    if (_flipX) std::swap(u0, u1);
    if (_flipY) std::swap(vTop, vBottom);
    // Colour is premultiplied by opacity: red 200 at opacity 128 becomes 200 * 128 / 255 = 100.
    unsigned a = _displayedOpacity;
    uint8_t r = uint8_t(_displayedColor.r * a / 255), g = uint8_t(_displayedColor.g * a / 255),
            b = uint8_t(_displayedColor.b * a / 255);
    float w = _contentSize.width, h = _contentSize.height;
    Quad q;
    // Corners are given in the sprite's own space with y upwards, so y = 0 takes vBottom; t then
    // maps them for the renderer.
    auto corner = [&](Vertex& v, float x, float y, float u, float vv) {
        Vec2 p = t.apply(Vec2(x, y));
        v = Vertex{p.x, p.y, r, g, b, uint8_t(a), u, vv};
    };
    corner(q.bl, 0, 0, u0, vBottom);
    corner(q.br, w, 0, u1, vBottom);
    corner(q.tl, 0, h, u0, vTop);
    corner(q.tr, w, h, u1, vTop);
    renderer.addQuad(_texture->getName(), _blend, q);
}

}  // namespace eng
