// Base of the easing wrappers: runs an inner action with its progress mapped by ease(t).
// Every ease maps 0 to 0 and 1 to 1 exactly.
#pragma once
#include "engine/actions/Action.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* action);
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    virtual float ease(float t) const = 0;
    ActionInterval* getInnerAction() const { return _inner; }

protected:
    ActionInterval* _inner = nullptr;  // retained
};

}  // namespace eng
