// Eases in along a quarter sine wave.
#pragma once
#include "engine/actions/ActionEase.h"

namespace eng {

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace eng
