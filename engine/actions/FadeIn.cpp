/*
 * Builds fades to opacity 255, whose reverse goes to 0 and not to the earlier opacity.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace eng {

FadeIn* FadeIn::create(float duration) { return makeAutoreleased<FadeIn>(duration); }
FadeIn* FadeIn::clone() const { return create(_duration); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

}  // namespace eng
