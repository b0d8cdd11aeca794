// Hides a node at once.
#pragma once
#include "engine/actions/Action.h"

namespace eng {

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init();
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace eng
