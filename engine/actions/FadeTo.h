// Changes a node's opacity to a value over a duration.
#pragma once
#include <cstdint>

#include "engine/actions/Action.h"

namespace eng {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    // A fade to a fixed value has no mirror image: the reverse is a copy.
    FadeTo* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t _to = 255, _from = 255;
};

}  // namespace eng
