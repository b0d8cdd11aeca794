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
    // Checked here because the texture's size is read on the next line.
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
    // A placeholder has its own size, so a rectangle meant for the real picture would not fit it;
    // the whole placeholder is shown instead.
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
    // With null the old rectangle and content size stay, and draw skips the sprite.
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

// Where a sprite's vertices go and in what colour: its transform, its premultiplied colour and
// the blend its picture is drawn with.
struct Sprite::Pen {
    const Affine& t;
    uint8_t r, g, b, a;
    unsigned texture;
    BlendFunc blend;
    Vertex at(float x, float y, float u, float v) const {
        const Vec2 p = t.apply(Vec2(x, y));
        return Vertex{p.x, p.y, r, g, b, a, u, v};
    }
    // The node-space rectangle (x0, y0)-(x1, y1) showing texture coordinates u0 (left) to u1
    // (right) and vBottom to vTop.
    Quad quad(float x0, float y0, float x1, float y1, float u0, float vBottom, float u1, float vTop) const {
        return Quad{at(x0, y0, u0, vBottom), at(x1, y0, u1, vBottom), at(x0, y1, u0, vTop), at(x1, y1, u1, vTop)};
    }
};

void Sprite::draw(Renderer& renderer, const Affine& t) {
    if (!_texture || _displayedOpacity == 0 || _contentSize.width <= 0 || _contentSize.height <= 0) return;
    const float w = _contentSize.width, h = _contentSize.height;
    {
        // Wholly outside the screen: nothing to draw.
        Vec2 c0 = t.apply(Vec2(0, 0)), c1 = t.apply(Vec2(w, 0)), c2 = t.apply(Vec2(0, h)), c3 = t.apply(Vec2(w, h));
        if (renderer.isOutsideTarget(std::min({c0.x, c1.x, c2.x, c3.x}), std::min({c0.y, c1.y, c2.y, c3.y}),
                                     std::max({c0.x, c1.x, c2.x, c3.x}), std::max({c0.y, c1.y, c2.y, c3.y})))
            return;
    }
    const unsigned a = _displayedOpacity;
    if (isShadeOverTarget(renderer, t) && renderer.addShade(uint8_t(a))) return;
    // An opaque picture at full opacity covers what is under it: no blending needed.
    const BlendFunc blend =
        _blend == BlendFunc::ALPHA_PREMULTIPLIED && a == 255 && _texture->isOpaque() ? BlendFunc::OPAQUE : _blend;
    const Pen pen{t,
                  uint8_t(_displayedColor.r * a / 255),
                  uint8_t(_displayedColor.g * a / 255),
                  uint8_t(_displayedColor.b * a / 255),
                  uint8_t(a),
                  _texture->getName(),
                  blend};
    // What this sprite paints opaque hides the large pictures queued under it (a whole quad can
    // be hidden in turn by what comes later).
    addOpaqueCore(renderer, t, a);
    switch (drawWayFor(t)) {
        case DrawWay::Pieces: drawPieces(renderer, pen); break;
        case DrawWay::CoveredRuns: drawCoveredRuns(renderer, pen); break;
        case DrawWay::Outline: drawOutline(renderer, pen); break;
        case DrawWay::Box: drawBox(renderer, pen); break;
        case DrawWay::WholeQuad: drawWholeQuad(renderer, pen); break;
    }
}

bool Sprite::isShadeOverTarget(const Renderer& renderer, const Affine& t) const {
    // Tinted black, an opaque picture is a plain black sheet: over the whole target it only
    // darkens what is under it.
    const Color3B& c = _displayedColor;
    if (c.r != 0 || c.g != 0 || c.b != 0 || !(_blend == BlendFunc::ALPHA_PREMULTIPLIED) || !_texture->isOpaque() ||
        t.b != 0 || t.c != 0)
        return false;
    float w = 0, h = 0;
    renderer.getProjectionOrtho(w, h);
    const Vec2 p0 = t.apply(Vec2(0, 0)), p1 = t.apply(Vec2(_contentSize.width, _contentSize.height));
    return std::min(p0.x, p1.x) <= 0 && std::min(p0.y, p1.y) <= 0 && std::max(p0.x, p1.x) >= w &&
           std::max(p0.y, p1.y) >= h;
}

Sprite::DrawWay Sprite::drawWayFor(const Affine& t) const {
    // A render target's texture is stored upside down; only the whole quad turns it back.
    if (_texture->isFlippedVertically()) return DrawWay::WholeQuad;
    // A pieced picture has no whole storage: its pieces are placed and flipped as the
    // rectangle is.
    if (_texture->isPieced()) return DrawWay::Pieces;
    // The runs and the outline are of the whole picture as it is stored.
    const bool wholeAsStored = !_flipX && !_flipY && _rect.origin == Vec2::ZERO &&
                               _rect.size.width == float(_texture->getPixelsWide()) &&
                               _rect.size.height == float(_texture->getPixelsHigh());
    if (!wholeAsStored) return DrawWay::WholeQuad;
    // Turned or skewed, the runs' shared edges would no longer be the same lines, and pixels
    // could fall between them.
    const PictureShape& shape = _texture->shape();
    if (shape.hasCoverage() && t.b == 0 && t.c == 0) return DrawWay::CoveredRuns;
    const float shownArea = std::fabs(t.a * t.d - t.b * t.c) * _contentSize.width * _contentSize.height;
    if (!shape.outline().empty() && shownArea >= kBoxBelowArea) return DrawWay::Outline;
    return shape.box().size.width > 0 ? DrawWay::Box : DrawWay::WholeQuad;
}

bool Sprite::place(float x0, float y0, float x1, float y1, Placed& out) const {
    const float cx0 = std::max(x0, _rect.getMinX()), cx1 = std::min(x1, _rect.getMaxX());
    const float cy0 = std::max(y0, _rect.getMinY()), cy1 = std::min(y1, _rect.getMaxY());
    if (cx1 <= cx0 || cy1 <= cy0) return false;
    const float w = _contentSize.width, h = _contentSize.height;
    const float sx = w / _rect.size.width, sy = h / _rect.size.height;
    out.texels = Rect(cx0, cy0, cx1 - cx0, cy1 - cy0);
    out.x0 = (cx0 - _rect.getMinX()) * sx;
    out.x1 = (cx1 - _rect.getMinX()) * sx;
    out.y0 = h - (cy1 - _rect.getMinY()) * sy;
    out.y1 = h - (cy0 - _rect.getMinY()) * sy;
    if (_flipX) std::tie(out.x0, out.x1) = std::make_pair(w - out.x1, w - out.x0);
    if (_flipY) std::tie(out.y0, out.y1) = std::make_pair(h - out.y1, h - out.y0);
    return true;
}

void Sprite::drawPieces(Renderer& renderer, const Pen& pen) const {
    // Each piece within the shown rectangle, placed and flipped as the rectangle is.
    Placed at;
    for (const Texture2D::Piece& p : _texture->pieces()) {
        if (!place(float(p.x), float(p.y), float(p.x + p.w), float(p.y + p.h), at)) continue;
        float ul = _texture->pieceU(p, at.texels.getMinX()), ur = _texture->pieceU(p, at.texels.getMaxX());
        float vt = _texture->pieceV(p, at.texels.getMinY()), vb = _texture->pieceV(p, at.texels.getMaxY());
        if (_flipX) std::swap(ul, ur);
        if (_flipY) std::swap(vt, vb);
        renderer.addCoverableQuad(pen.texture, pen.blend, pen.quad(at.x0, at.y0, at.x1, at.y1, ul, vb, ur, vt));
    }
}

void Sprite::drawCoveredRuns(Renderer& renderer, const Pen& pen) const {
    // Only the covered cells, each row's neighbours merged and shrunk to what can show.
    const float h = _contentSize.height;
    const float sx = _contentSize.width / float(_texture->getPixelsWide()), sy = h / float(_texture->getPixelsHigh());
    for (const Rect& run : _texture->shape().coveredRuns()) {
        const float tx0 = run.getMinX(), tx1 = run.getMaxX(), ty0 = run.getMinY(), ty1 = run.getMaxY();
        renderer.addCoverableQuad(pen.texture, pen.blend,
                                  pen.quad(tx0 * sx, h - ty1 * sy, tx1 * sx, h - ty0 * sy, _texture->texU(tx0),
                                           _texture->texV(ty1), _texture->texU(tx1), _texture->texV(ty0)));
    }
}

void Sprite::drawOutline(Renderer& renderer, const Pen& pen) const {
    // The picture's visible part only, as a fan over its outline.
    const std::vector<Vec2>& outline = _texture->shape().outline();
    Vertex fan[PictureShape::kMaxOutline];
    uint16_t idx[(PictureShape::kMaxOutline - 2) * 3];
    const size_t m = std::min(outline.size(), PictureShape::kMaxOutline);
    const float h = _contentSize.height;
    const float sx = _contentSize.width / float(_texture->getPixelsWide()), sy = h / float(_texture->getPixelsHigh());
    for (size_t i = 0; i < m; ++i)
        fan[i] = pen.at(outline[i].x * sx, h - outline[i].y * sy, _texture->texU(outline[i].x), _texture->texV(outline[i].y));
    for (size_t i = 0; i + 2 < m; ++i) {
        idx[i * 3] = 0;
        idx[i * 3 + 1] = uint16_t(i + 1);
        idx[i * 3 + 2] = uint16_t(i + 2);
    }
    renderer.addTriangles(pen.texture, pen.blend, fan, m, idx, (m - 2) * 3);
}

void Sprite::drawBox(Renderer& renderer, const Pen& pen) const {
    // The box of the visible texels only, as one quad.
    const Rect& box = _texture->shape().box();
    const float h = _contentSize.height;
    const float sx = _contentSize.width / float(_texture->getPixelsWide()), sy = h / float(_texture->getPixelsHigh());
    renderer.addCoverableQuad(pen.texture, pen.blend,
                              pen.quad(box.getMinX() * sx, h - box.getMaxY() * sy, box.getMaxX() * sx, h - box.getMinY() * sy,
                                       _texture->texU(box.getMinX()), _texture->texV(box.getMaxY()),
                                       _texture->texU(box.getMaxX()), _texture->texV(box.getMinY())));
}

void Sprite::drawWholeQuad(Renderer& renderer, const Pen& pen) const {
    // Through the texture, which knows where an atlas frame sits in its page.
    float u0 = _texture->texU(_rect.getMinX()), u1 = _texture->texU(_rect.getMaxX());
    float vTop = _texture->texV(_rect.getMinY()), vBottom = _texture->texV(_rect.getMaxY());
    if (_texture->isFlippedVertically()) {
        vTop = 1.f - vTop;
        vBottom = 1.f - vBottom;
    }
    if (_flipX) std::swap(u0, u1);
    if (_flipY) std::swap(vTop, vBottom);
    renderer.addCoverableQuad(pen.texture, pen.blend,
                              pen.quad(0, 0, _contentSize.width, _contentSize.height, u0, vBottom, u1, vTop));
}

void Sprite::addOpaqueCore(Renderer& renderer, const Affine& t, unsigned opacity) const {
    if (!renderer.hasCoverable() || opacity != 255 || t.a * t.d - t.b * t.c == 0 || !(_blend == BlendFunc::ALPHA_PREMULTIPLIED) ||
        _texture->isFlippedVertically() || _rect.size.width <= 0 || _rect.size.height <= 0)
        return;
    const bool upright = t.b == 0 && t.c == 0;
    Placed at;
    for (const Rect& core : _texture->shape().opaqueRects()) {
        if (!place(core.getMinX(), core.getMinY(), core.getMaxX(), core.getMaxY(), at)) continue;
        if (upright) {
            const Vec2 p0 = t.apply(Vec2(at.x0, at.y0)), p1 = t.apply(Vec2(at.x1, at.y1));
            renderer.addOccluder(
                Rect(std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)));
        } else {
            renderer.addOccluder(uprightInside(t, at.x0, at.y0, at.x1, at.y1));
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
