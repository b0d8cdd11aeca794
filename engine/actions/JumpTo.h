// Hops a node to a position (the offset is taken when the action starts).
#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Types.h"

namespace eng {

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

}  // namespace eng
