// Eases out along a quarter sine wave.
#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace eng
