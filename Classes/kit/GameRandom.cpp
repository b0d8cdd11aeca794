/*
 * Thin draws on the engine's generator; mod needs a nonzero n.
 */
#include "Classes/kit/GameRandom.h"

unsigned GameRandom::mod(unsigned n) { return eng::Random::next() % n; }

float GameRandom::between(float lo, float hi) { return eng::Random::uniform(lo, hi - lo); }
