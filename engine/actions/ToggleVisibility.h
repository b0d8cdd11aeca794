// Flips a node's visibility at once.
#pragma once
#include "engine/actions/Action.h"

namespace eng {

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init();
    ToggleVisibility* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace eng
