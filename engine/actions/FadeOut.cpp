/*
 * Builds fades to opacity 0, whose reverse goes to 255 and not to the earlier opacity.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace eng {

FadeOut* FadeOut::create(float duration) { return makeAutoreleased<FadeOut>(duration); }
FadeOut* FadeOut::clone() const { return create(_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

}  // namespace eng
