// Adds signed amounts to a node's colour channels over a duration (clamped to 0..255).
#pragma once
#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/core/Types.h"

namespace eng {

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);
    bool init(float duration, int16_t dr, int16_t dg, int16_t db);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    int16_t _dr = 0, _dg = 0, _db = 0;
    Color3B _from;
};

}  // namespace eng
