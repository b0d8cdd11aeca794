// Moves a node by an offset in a number of parabolic hops of the given height.
#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Types.h"

namespace eng {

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
    float _height = 0;
    int _jumps = 1;
};

}  // namespace eng
