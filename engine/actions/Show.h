// Makes a node visible at once.
#pragma once
#include "engine/actions/Action.h"

namespace eng {

class Show : public ActionInstant {
public:
    static Show* create();
    bool init();
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace eng
