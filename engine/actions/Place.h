// Puts a node at a position at once.
#pragma once
#include "engine/actions/Action.h"
#include "engine/core/Types.h"

namespace eng {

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

}  // namespace eng
