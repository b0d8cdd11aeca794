#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/scene/Animation.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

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

Sprite::~Sprite() = default;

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
    setTextureRect(tex->isPlaceholder() ? Rect(Vec2::ZERO, tex->getContentSize()) : rect);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    setTextureInternal(texture, texture ? texture->getPath() : "");
    setTextureRect(rect);
    return true;
}

void Sprite::setTextureInternal(Texture2D* texture, const std::string& fileName) {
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
    float tw = float(_texture->getPixelsWide()), th = float(_texture->getPixelsHigh());
    // Through the texture, which knows where an atlas frame sits in its page.
    float u0 = _texture->texU(_rect.getMinX()), u1 = _texture->texU(_rect.getMaxX());
    float vTop = _texture->texV(_rect.getMinY()), vBottom = _texture->texV(_rect.getMaxY());
    if (_texture->isFlippedVertically()) {
        vTop = 1.f - vTop;
        vBottom = 1.f - vBottom;
    }
    if (_flipX) std::swap(u0, u1);
    if (_flipY) std::swap(vTop, vBottom);
    unsigned a = _displayedOpacity;
    uint8_t r = uint8_t(_displayedColor.r * a / 255), g = uint8_t(_displayedColor.g * a / 255),
            b = uint8_t(_displayedColor.b * a / 255);
    float w = _contentSize.width, h = _contentSize.height;
    {
        // Wholly outside the screen: nothing to draw.
        Vec2 c0 = t.apply(Vec2(0, 0)), c1 = t.apply(Vec2(w, 0)), c2 = t.apply(Vec2(0, h)), c3 = t.apply(Vec2(w, h));
        if (renderer.isOutsideTarget(std::min({c0.x, c1.x, c2.x, c3.x}), std::min({c0.y, c1.y, c2.y, c3.y}),
                                     std::max({c0.x, c1.x, c2.x, c3.x}), std::max({c0.y, c1.y, c2.y, c3.y})))
            return;
    }
    // An opaque picture at full opacity covers what is under it: no blending needed.
    const BlendFunc blend =
        _blend == BlendFunc::ALPHA_PREMULTIPLIED && a == 255 && _texture->isOpaque() ? BlendFunc::OPAQUE : _blend;
    Quad q;
    auto corner = [&](Vertex& v, float x, float y, float u, float vv) {
        Vec2 p = t.apply(Vec2(x, y));
        v = Vertex{p.x, p.y, r, g, b, uint8_t(a), u, vv};
    };
    // What this sprite paints opaque hides the large pictures queued under it (a whole quad can
    // be hidden in turn by what comes later).
    addOpaqueCore(renderer, t, a);
    if (_texture->isPieced() && !_texture->isFlippedVertically()) {
        // Stored as pieces: each piece within the shown rectangle, placed and flipped as the
        // rectangle is.
        const float sx = w / _rect.size.width, sy = h / _rect.size.height;
        for (const Texture2D::Piece& p : _texture->pieces()) {
            const float x0 = std::max(float(p.x), _rect.getMinX()), x1 = std::min(float(p.x + p.w), _rect.getMaxX());
            const float y0 = std::max(float(p.y), _rect.getMinY()), y1 = std::min(float(p.y + p.h), _rect.getMaxY());
            if (x1 <= x0 || y1 <= y0) continue;
            float ul = _texture->pieceU(p, x0), ur = _texture->pieceU(p, x1);
            float vt = _texture->pieceV(p, y0), vb = _texture->pieceV(p, y1);
            float lx0 = (x0 - _rect.getMinX()) * sx, lx1 = (x1 - _rect.getMinX()) * sx;
            float ly0 = h - (y1 - _rect.getMinY()) * sy, ly1 = h - (y0 - _rect.getMinY()) * sy;
            if (_flipX) {
                std::swap(ul, ur);
                std::tie(lx0, lx1) = std::make_pair(w - lx1, w - lx0);
            }
            if (_flipY) {
                std::swap(vt, vb);
                std::tie(ly0, ly1) = std::make_pair(h - ly1, h - ly0);
            }
            corner(q.bl, lx0, ly0, ul, vb);
            corner(q.br, lx1, ly0, ur, vb);
            corner(q.tl, lx0, ly1, ul, vt);
            corner(q.tr, lx1, ly1, ur, vt);
            renderer.addCoverableQuad(_texture->getName(), blend, q);
        }
        return;
    }
    bool fullPicture = _rect.origin == Vec2::ZERO && _rect.size.width == tw && _rect.size.height == th;
    // Turned or skewed, the rows' shared edges would no longer be the same lines, and pixels
    // could fall between them.
    const bool axisAligned = t.b == 0 && t.c == 0;
    if (_texture->hasCoverage() && fullPicture && axisAligned && !_flipX && !_flipY &&
        !_texture->isFlippedVertically()) {
        // Only the covered cells, each row's neighbours merged and shrunk to what can show.
        const float sx = w / tw, sy = h / th;
        for (const Rect& run : _texture->coveredRuns()) {
            const float tx0 = run.getMinX(), tx1 = run.getMaxX(), ty0 = run.getMinY(), ty1 = run.getMaxY();
            const float ua = _texture->texU(tx0), ub = _texture->texU(tx1);
            const float va = _texture->texV(ty0), vb = _texture->texV(ty1);
            corner(q.bl, tx0 * sx, h - ty1 * sy, ua, vb);
            corner(q.br, tx1 * sx, h - ty1 * sy, ub, vb);
            corner(q.tl, tx0 * sx, h - ty0 * sy, ua, va);
            corner(q.tr, tx1 * sx, h - ty0 * sy, ub, va);
            renderer.addCoverableQuad(_texture->getName(), blend, q);
        }
        return;
    }
    const std::vector<Vec2>& outline = _texture->outline();
    if (!outline.empty() && fullPicture && !_flipX && !_flipY && !_texture->isFlippedVertically()) {
        // The picture's visible part only, as a fan over its outline.
        Vertex fan[Texture2D::kMaxOutline];
        uint16_t idx[(Texture2D::kMaxOutline - 2) * 3];
        const size_t m = std::min(outline.size(), Texture2D::kMaxOutline);
        const float sx = w / tw, sy = h / th;
        for (size_t i = 0; i < m; ++i)
            corner(fan[i], outline[i].x * sx, h - outline[i].y * sy, _texture->texU(outline[i].x),
                   _texture->texV(outline[i].y));
        for (size_t i = 0; i + 2 < m; ++i) {
            idx[i * 3] = 0;
            idx[i * 3 + 1] = uint16_t(i + 1);
            idx[i * 3 + 2] = uint16_t(i + 2);
        }
        renderer.addTriangles(_texture->getName(), blend, fan, m, idx, (m - 2) * 3);
        return;
    }
    corner(q.bl, 0, 0, u0, vBottom);
    corner(q.br, w, 0, u1, vBottom);
    corner(q.tl, 0, h, u0, vTop);
    corner(q.tr, w, h, u1, vTop);
    renderer.addCoverableQuad(_texture->getName(), blend, q);
}

void Sprite::addOpaqueCore(Renderer& renderer, const Affine& t, unsigned opacity) const {
    if (!renderer.hasCoverable() || opacity != 255 || t.a * t.d - t.b * t.c == 0 || !(_blend == BlendFunc::ALPHA_PREMULTIPLIED) ||
        _texture->isFlippedVertically() || _rect.size.width <= 0 || _rect.size.height <= 0)
        return;
    const bool upright = t.b == 0 && t.c == 0;
    const float sx = _contentSize.width / _rect.size.width, sy = _contentSize.height / _rect.size.height;
    for (const Rect& core : _texture->opaqueRects()) {
        // The rectangle within the shown one, in the node's space (y up, flips applied).
        const float cx0 = std::max(core.getMinX(), _rect.getMinX()), cx1 = std::min(core.getMaxX(), _rect.getMaxX());
        const float cy0 = std::max(core.getMinY(), _rect.getMinY()), cy1 = std::min(core.getMaxY(), _rect.getMaxY());
        if (cx1 <= cx0 || cy1 <= cy0) continue;
        float lx0 = (cx0 - _rect.getMinX()) * sx, lx1 = (cx1 - _rect.getMinX()) * sx;
        float ly0 = _contentSize.height - (cy1 - _rect.getMinY()) * sy, ly1 = _contentSize.height - (cy0 - _rect.getMinY()) * sy;
        if (_flipX) {
            std::swap(lx0, lx1);
            lx0 = _contentSize.width - lx0;
            lx1 = _contentSize.width - lx1;
        }
        if (_flipY) {
            std::swap(ly0, ly1);
            ly0 = _contentSize.height - ly0;
            ly1 = _contentSize.height - ly1;
        }
        if (upright) {
            const Vec2 p0 = t.apply(Vec2(lx0, ly0)), p1 = t.apply(Vec2(lx1, ly1));
            renderer.addOccluder(
                Rect(std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)));
        } else {
            renderer.addOccluder(uprightInside(t, lx0, ly0, lx1, ly1));
        }
    }
}

Rect Sprite::uprightInside(const Affine& t, float x0, float y0, float x1, float y1) {
    // The turned rectangle is C + alpha U + beta V for alpha, beta in [-1/2, 1/2]; an upright
    // one of half sides (X, Y) about C lies inside when its four corners do, that is when
    // |m11| X + |m12| Y <= 1/2 and |m21| X + |m22| Y <= 1/2 for M^-1 = [U V]^-1. It keeps the
    // turned one's proportions, scaled by the largest k that fits.
    const Vec2 centre = t.apply(Vec2((x0 + x1) / 2, (y0 + y1) / 2));
    const double w = double(x1) - double(x0), h = double(y1) - double(y0);
    const double ux = double(t.a) * w, uy = double(t.b) * w, vx = double(t.c) * h, vy = double(t.d) * h;
    const double det = ux * vy - vx * uy;
    if (det == 0) return Rect();
    const double m11 = vy / det, m12 = -vx / det, m21 = -uy / det, m22 = ux / det;
    const double halfX = std::hypot(ux, uy) / 2, halfY = std::hypot(vx, vy) / 2;
    const double k = std::min(0.5 / (std::fabs(m11) * halfX + std::fabs(m12) * halfY),
                              0.5 / (std::fabs(m21) * halfX + std::fabs(m22) * halfY));
    const double X = k * halfX, Y = k * halfY;
    return Rect(float(double(centre.x) - X), float(double(centre.y) - Y), float(2 * X), float(2 * Y));
}

}  // namespace eng
