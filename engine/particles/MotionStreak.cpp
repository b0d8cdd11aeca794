/*
 * Builds a ribbon from the positions a node passes through. setPosition feeds points into a ring
 * buffer sized once in init, update ages them and drops the faded ones, and draw widens the rest
 * into a strip of quads. Points stay in the parent's space, so draw cancels the node's own
 * transform. The index list never changes after init; the vertices are rewritten on each draw.
 */
#include "engine/particles/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

MotionStreak* MotionStreak::create(float fadeTime, float minSeg, float strokeWidth, const Color3B& color,
                                   const std::string& textureFile) {
    return makeAutoreleased<MotionStreak>(fadeTime, minSeg, strokeWidth, color, textureFile);
}

MotionStreak::MotionStreak() = default;

MotionStreak::~MotionStreak() = default;

bool MotionStreak::init(float fadeTime, float minSeg, float strokeWidth, const Color3B& color,
                        const std::string& textureFile) {
    if (!Node::init()) return false;
    // Kept above zero because getPointStrength divides by it.
    _fadeTime = fadeTime > 0 ? fadeTime : 0.01f;
    _minSeg = minSeg < 0 ? 0 : minSeg;
    _halfWidth = strokeWidth * 0.5f;
    _color = _displayedColor = color;
    _textureFile = textureFile;
    // Enough points for a move every frame at 60 fps, twice over for extra moves per frame.
    size_t capacity = size_t(std::ceil(_fadeTime * 60.f)) * 2 + 4;
    // At 32000 points the highest vertex index is 63999, which a uint16_t still holds. A fade time
    // of 0.5 s gives 30 * 2 + 4 = 64 points.
    capacity = std::min<size_t>(capacity, 32000);  // 16-bit indices
    _points.resize(capacity);
    _vertices.resize(capacity * 2);
    _indices.resize((capacity - 1) * 6);
    for (size_t i = 0; i + 1 < capacity; ++i) {
        uint16_t v = uint16_t(i * 2);
        uint16_t* q = &_indices[i * 6];
        q[0] = v; q[1] = uint16_t(v + 1); q[2] = uint16_t(v + 2);
        q[3] = uint16_t(v + 2); q[4] = uint16_t(v + 1); q[5] = uint16_t(v + 3);
    }
    return true;
}

void MotionStreak::setPosition(const Vec2& p) {
    Node::setPosition(p);
    if (!_hasStart) {
        // The first position only marks where the ribbon starts.
        _hasStart = true;
        addPoint(p);
        return;
    }
    // Distance is measured from the last stored point, so short moves add up: with a minimum of
    // 10, three steps of 4 in a line store a point only at 12.
    if (_count == 0 || getPoint(_count - 1).distance(p) >= _minSeg) addPoint(p);
}

void MotionStreak::addPoint(const Vec2& p) {
    // A full buffer gives up its oldest point. With 6 slots and head 0, head becomes 1 and count
    // 5, so the new point goes to slot (1 + 5) % 6 = 0, the one just freed.
    if (_count == _points.size()) {
        _head = (_head + 1) % _points.size();
        --_count;
    }
    _points[(_head + _count) % _points.size()] = Point{p, 0.f};
    ++_count;
}

void MotionStreak::reset() {
    _head = 0;
    _count = 0;
    _hasStart = false;
}

float MotionStreak::getPointStrength(size_t i) const {
    if (i >= _count) return 0;
    return std::max(0.f, 1.f - _points[(_head + i) % _points.size()].age / _fadeTime);
}

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void MotionStreak::update(float dt) {
    // All points age by the same step, so the front one is never younger than those behind it.
    for (size_t i = 0; i < _count; ++i) _points[(_head + i) % _points.size()].age += dt;
    // Oldest first: drop the faded ones from the front.
    while (_count > 0 && _points[_head].age >= _fadeTime) {
        _head = (_head + 1) % _points.size();
        --_count;
    }
}

void MotionStreak::draw(Renderer& renderer, const Affine& transform) {
    // One point has no direction, and the division by _count - 1 below needs at least two.
    if (_count < 2) return;
    if (!_textureLoaded) {
        // Set before loading, so a missing picture is not requested again every frame.
        _textureLoaded = true;
        if (!_textureFile.empty()) {
            _texture = TextureCache::instance().addImage(_textureFile);
        }
    }
    if (!_texture) return;
    // Points live in the parent's space: undo this node's own transform.
    const Affine toWorld = transform * getNodeToParentTransform().inverse();
    const float opacity = _displayedOpacity / 255.f;
    const bool flipV = _texture->isFlippedVertically();
    // The whole picture, wherever it sits (an atlas frame is a part of its page).
    const Size ps = _texture->getContentSize();
    const float u0 = _texture->texU(0), u1 = _texture->texU(ps.width);
    const float vA = _texture->texV(0), vB = _texture->texV(ps.height);
    for (size_t i = 0; i < _count; ++i) {
        // The direction at a point runs from its predecessor to its successor; the two end points
        // stand in for their own missing neighbour.
        Vec2 prev = getPoint(i == 0 ? 0 : i - 1);
        Vec2 next = getPoint(i + 1 < _count ? i + 1 : i);
        Vec2 dir = (next - prev).normalized();
        Vec2 side(-dir.y * _halfWidth, dir.x * _halfWidth);
        Vec2 p = getPoint(i);
        float a = getPointStrength(i) * opacity;
        uint8_t r = uint8_t(_displayedColor.r * a + 0.5f), g = uint8_t(_displayedColor.g * a + 0.5f),
                b = uint8_t(_displayedColor.b * a + 0.5f), al = uint8_t(255.f * a + 0.5f);
        float v = float(i) / float(_count - 1);
        if (flipV) v = 1.f - v;
        v = vA + v * (vB - vA);
        Vec2 left = toWorld.apply(p + side), right = toWorld.apply(p - side);
        _vertices[i * 2] = Vertex{left.x, left.y, r, g, b, al, u0, v};
        _vertices[i * 2 + 1] = Vertex{right.x, right.y, r, g, b, al, u1, v};
    }
    // Only the used front part of the arrays is passed: 5 points take 10 vertices and 24 indices.
    renderer.addTriangles(_texture->getName(), BlendFunc::ALPHA_PREMULTIPLIED, _vertices.data(), _count * 2,
                          _indices.data(), (_count - 1) * 6);
}

}  // namespace eng
