// Fades a node to full transparency.
#pragma once
#include "engine/actions/FadeTo.h"

namespace eng {

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace eng
