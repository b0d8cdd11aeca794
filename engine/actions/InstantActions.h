// Actions that act at once, in the frame that reaches them.
#pragma once
#include <functional>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/core/Types.h"

namespace eng {

// Makes a node visible.
class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

// Hides a node.
class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

// Puts a node at a position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    Place* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

private:
    Vec2 _position;
};

// Removes its node from the parent (with cleanup unless asked otherwise).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

private:
    bool _cleanup = true;
};

// Calls a function. The function may remove the node, stop actions or replace the scene.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);
    CallFunc* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

private:
    std::function<void()> _function;
};

}  // namespace eng
