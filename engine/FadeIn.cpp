/*
 * Builds the fade-in action; its clone keeps the duration, its reverse is an equally long FadeOut.
 */
#include "engine/FadeIn.h"

#include "engine/FadeOut.h"

namespace eng {

FadeIn* FadeIn::create(float duration) { return makeAutoreleased<FadeIn>(duration); }
FadeIn* FadeIn::clone() const { return create(_duration); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

}  // namespace eng
