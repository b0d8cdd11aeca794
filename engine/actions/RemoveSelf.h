// Removes its node from the parent at once (with cleanup unless asked otherwise).
#pragma once
#include "engine/actions/Action.h"

namespace eng {

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

private:
    bool _cleanup = true;
};

}  // namespace eng
