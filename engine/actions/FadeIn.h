// Fades a node to full opacity.
#pragma once
#include "engine/actions/FadeTo.h"

namespace eng {

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace eng
