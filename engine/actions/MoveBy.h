// Moves a node by an offset over a duration.
#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Types.h"

namespace eng {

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
};

}  // namespace eng
