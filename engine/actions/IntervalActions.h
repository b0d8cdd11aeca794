// Actions that change a node over a duration. "To" actions head for a fixed value; "By"
// actions change by an amount. Relative moves (MoveBy, JumpBy) add each step's change to
// wherever the node is, so they combine with other moves of the same node and with per-frame
// movement; every other action takes its start value when it starts.
#pragma once
#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/core/Types.h"

namespace eng {

// Waits; used in sequences.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override { return create(_duration); }
    DelayTime* reverse() const override { return create(_duration); }
    void update(float t) override { (void)t; }
};

// Moves a node to a position.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    // A move to a fixed place has no mirror image: the reverse is a copy.
    MoveTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _end, _start;
};

// Moves a node by an offset.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta, _start;
    Vec2 _previous;  // where this action last put the node
};

// Hops a node to a position in a number of parabolic hops of the given height (the offset is
// taken when the action starts).
class JumpTo : public ActionInterval {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    // A jump to a fixed place has no mirror image: the reverse is a copy.
    JumpTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _end, _start;
    float _height = 0;
    int _jumps = 1;
};

// Moves a node by an offset in a number of parabolic hops of the given height.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta, _start;
    Vec2 _previous;  // where this action last put the node
    float _height = 0;
    int _jumps = 1;
};

// Reads and writes the pair of node values a PairTween changes.
struct ScalePair {
    static void get(const Node* n, float& x, float& y);
    static void set(Node* n, float x, float y);
};
struct RotationPair {
    static void get(const Node* n, float& x, float& y);
    static void set(Node* n, float x, float y);
};
struct SkewPair {
    static void get(const Node* n, float& x, float& y);
    static void set(Node* n, float x, float y);
};

// Changes a pair of node values from their start to an end: a fixed value (To) or the start
// plus an amount (By). The last step sets the end exactly.
template <class Derived, class Pair, bool Relative>
class PairTween : public ActionInterval {
public:
    static Derived* create(float duration, float x, float y) { return makeAutoreleased<Derived>(duration, x, y); }
    static Derived* create(float duration, float both) { return create(duration, both, both); }
    bool init(float duration, float x, float y) {
        _x = x;
        _y = y;
        return initWithDuration(duration);
    }
    ActionInterval* clone() const override { return create(_duration, _x, _y); }
    // A change to a fixed value has no mirror image: its reverse is a copy.
    ActionInterval* reverse() const override { return Relative ? create(_duration, -_x, -_y) : clone(); }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        Pair::get(target, _startX, _startY);
        _endX = Relative ? _startX + _x : _x;
        _endY = Relative ? _startY + _y : _y;
    }
    void update(float t) override {
        if (!_target) return;
        Pair::set(_target, t == 1.f ? _endX : _startX + (_endX - _startX) * t,
                  t == 1.f ? _endY : _startY + (_endY - _startY) * t);
    }

protected:
    float _x = 0, _y = 0;
    float _startX = 0, _startY = 0;
    float _endX = 0, _endY = 0;
};

// Scales a node to the given factors (negative factors flip it).
class ScaleTo : public PairTween<ScaleTo, ScalePair, false> {};
// Rotates a node to an angle in degrees, clockwise, straight from the current angle (no
// shortest-way wrap).
class RotateTo : public PairTween<RotateTo, RotationPair, false> {};
// Rotates a node by an angle in degrees, clockwise.
class RotateBy : public PairTween<RotateBy, RotationPair, true> {};
// Skews a node to the given angles in degrees.
class SkewTo : public PairTween<SkewTo, SkewPair, false> {};
// Skews a node by the given angles in degrees.
class SkewBy : public PairTween<SkewBy, SkewPair, true> {};

// Changes a node's opacity to a value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    // A fade to a fixed value has no mirror image: the reverse is a copy.
    FadeTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t _to = 255, _from = 255;
};

// Changes a node's colour to a value.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, const Color3B& color);
    TintTo* clone() const override;
    // A tint to a fixed colour has no mirror image: the reverse is a copy.
    TintTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B _to, _from;
};

// Blinks a node a number of times; at the end (or when stopped) the node gets back the
// visibility it had when the blink started.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);
    bool init(float duration, unsigned times);
    Blink* clone() const override;
    Blink* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    unsigned _times = 1;
    bool _originalVisible = true;
};

}  // namespace eng
