// Easing wrappers: each runs an inner action with its progress mapped by ease(t). Every ease
// maps 0 to 0 and 1 to 1 exactly.
#pragma once
#include "engine/actions/Action.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    virtual float ease(float t) const = 0;
    ActionInterval* getInnerAction() const { return _inner; }

protected:
    RefPtr<ActionInterval> _inner;
};

// Eases in with a small pull back before moving (overshoot 1.70158).
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Eases out overshooting the end a little before settling (overshoot 1.70158).
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Eases out bouncing on the end like a dropped ball.
class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

// Eases out swinging around the end like a spring; the period sets the swing length.
class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    bool init(ActionInterval* action, float period);
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getPeriod() const { return _period; }

protected:
    float _period = 0.3f;
};

}  // namespace eng
