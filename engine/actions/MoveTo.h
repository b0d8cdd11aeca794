// Moves a node to a position over a duration.
#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Types.h"

namespace eng {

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

}  // namespace eng
