/*
 * Animates node properties by turning progress t into a value and writing it to the target.
 * startWithTarget reads the node's current state, so it must run before update. MoveTo, JumpTo,
 * FadeTo and TintTo blend towards a fixed end, while MoveBy and JumpBy add an offset and track
 * their last written position to blend with other movement. Blink also relies on stop to put the
 * visibility back.
 */
#include "engine/actions/IntervalActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

namespace {
// Height above the straight line of a hop at progress t (parabolic, `jumps` hops in all).
float hopHeight(float t, int jumps, float height) {
    // The fraction of the current hop. With 2 jumps, t = 0.25 gives 0.5, the peak, where the
    // result equals height; whole numbers give 0, so each hop lands on the line. Zero jumps give
    // no height at all.
    float hop = std::fmod(t * float(jumps), 1.f);
    return height * 4.f * hop * (1.f - hop);
}

uint8_t mixChannel(uint8_t a, uint8_t b, float t) {
    float v = std::round(float(a) + (float(b) - float(a)) * t);
    // Clamped because eased progress can leave 0..1, and an out-of-range float must not be
    // converted to uint8_t.
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}
}  // namespace

DelayTime* DelayTime::create(float duration) { return makeAutoreleased<DelayTime>(duration); }

// ---- moves ----

MoveTo* MoveTo::create(float duration, const Vec2& position) { return makeAutoreleased<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
    _end = position;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const { return create(_duration, _end); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start and not at creation, so the move begins wherever earlier actions left the
    // node.
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (!_target) return;
    // The end is set exactly, not as start + delta, so chained moves do not drift.
    _target->setPosition(t == 1.f ? _end : _start + (_end - _start) * t);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return makeAutoreleased<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    _delta = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }
// Negating the offset undoes the distance moved without needing to know the start position.
MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin equal, so the first update sees only movement made after the start.
    _start = _previous = target->getPosition();
}

// Suppose the delta is 10 from x = 0. At t = 0.5 the node is put at 5; if other code then moves it
// to 8, _start becomes 3 and the move ends at 13, keeping the extra 3.
void MoveBy::update(float t) {
    if (!_target) return;
    // What moved the node since our last step (other actions, per-frame code) is kept.
    _start += _target->getPosition() - _previous;
    _previous = _start + _delta * t;
    _target->setPosition(_previous);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return makeAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    _end = position;
    _height = height;
    // Negative counts become 0, which turns the jump into a straight move.
    _jumps = jumps > 0 ? jumps : 0;
    return initWithDuration(duration);
}

JumpTo* JumpTo::clone() const { return create(_duration, _end, _height, _jumps); }

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void JumpTo::update(float t) {
    if (!_target) return;
    // Setting the end directly avoids rounding error from the sum below.
    if (t == 1.f) {
        _target->setPosition(_end);
        return;
    }
    Vec2 delta = _end - _start;
    // The hop is added to y only. Rising from 0 to 10 with one jump of height 20, t = 0.5 gives y
    // = 5 + 20 = 25.
    _target->setPosition(_start + Vec2(delta.x * t, delta.y * t + hopHeight(t, _jumps, _height)));
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return makeAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    _delta = delta;
    _height = height;
    _jumps = jumps > 0 ? jumps : 0;
    return initWithDuration(duration);
}

JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }
// Only the offset is negated; the height keeps its sign, so the hops still go the same way up.
JumpBy* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    // As MoveBy: other movement since our last step is kept.
    _start += _target->getPosition() - _previous;
    // The hop height is part of the stored position; otherwise the next update would take it for
    // outside movement and add it to _start.
    _previous = _start + Vec2(_delta.x * t, _delta.y * t + hopHeight(t, _jumps, _height));
    _target->setPosition(_previous);
}

// ---- value pairs ----

void ScalePair::get(const Node* n, float& x, float& y) {
    x = n->getScaleX();
    y = n->getScaleY();
}
void ScalePair::set(Node* n, float x, float y) {
    n->setScaleX(x);
    n->setScaleY(y);
}
void RotationPair::get(const Node* n, float& x, float& y) {
    // These are the node's per-axis rotation values, separate from the skew that SkewPair handles.
    x = n->getRotationSkewX();
    y = n->getRotationSkewY();
}
void RotationPair::set(Node* n, float x, float y) {
    n->setRotationSkewX(x);
    n->setRotationSkewY(y);
}
void SkewPair::get(const Node* n, float& x, float& y) {
    x = n->getSkewX();
    y = n->getSkewY();
}
void SkewPair::set(Node* n, float x, float y) {
    n->setSkewX(x);
    n->setSkewY(y);
}

// ---- opacity, colour, visibility ----

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return makeAutoreleased<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    _to = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const { return create(_duration, _to); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Captured once, so later updates blend from a fixed value and not from their own output.
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    float v = float(_from) + (float(_to) - float(_from)) * t;
    // Rounded first because the conversion to uint8_t drops the fraction: 127.6 should become 128,
    // not 127.
    v = std::round(v);
    _target->setOpacity(uint8_t(v < 0 ? 0 : v > 255 ? 255 : v));
}

TintTo* TintTo::create(float duration, const Color3B& color) { return makeAutoreleased<TintTo>(duration, color); }
TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) { return create(duration, Color3B(r, g, b)); }

bool TintTo::init(float duration, const Color3B& color) {
    _to = color;
    return initWithDuration(duration);
}

TintTo* TintTo::clone() const { return create(_duration, _to); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

// Each channel is blended on its own between the start and end colours.
void TintTo::update(float t) {
    if (_target)
        _target->setColor(Color3B(mixChannel(_from.r, _to.r, t), mixChannel(_from.g, _to.g, t),
                                  mixChannel(_from.b, _to.b, t)));
}

Blink* Blink::create(float duration, unsigned times) { return makeAutoreleased<Blink>(duration, times); }

bool Blink::init(float duration, unsigned times) {
    _times = times;
    return initWithDuration(duration);
}

Blink* Blink::clone() const { return create(_duration, _times); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Saved before any update can hide the node, for stop to restore.
    _originalVisible = target->isVisible();
}

void Blink::update(float t) {
    // Zero blinks leave the node untouched and would otherwise divide by zero.
    if (!_target || _times == 0) return;
    // Each blink is a slice: hidden in its first half, shown in its second.
    float slice = 1.f / float(_times);
    float m = std::fmod(t, slice);
    // With 2 blinks a slice is 0.5: t = 0.1 leaves 0.1 and hides the node, t = 0.4 shows it.
    // Exactly half a slice still counts as hidden.
    _target->setVisible(m > slice / 2);
}

void Blink::stop() {
    // Needed even after a full run: with 2 blinks, t = 1 leaves a remainder of 0, which hides the
    // node.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

}  // namespace eng
