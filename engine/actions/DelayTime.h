// Waits; used in sequences.
#pragma once
#include "engine/actions/Action.h"

namespace eng {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override { return create(_duration); }
    // Waiting has no direction, so the reverse is a wait of equal length.
    DelayTime* reverse() const override { return create(_duration); }
    // Leaves the node alone: only the duration matters.
    void update(float t) override { (void)t; }
};

}  // namespace eng
