// The engine's uniform 32-bit unsigned random source; seedable so runs can be replayed.
#pragma once
#include <cstdint>

namespace eng {

class Random {
public:
    static void seed(uint64_t seed);
    static uint32_t next();
    // Uniform float in [lo, lo + span): next() * span / 2^32 + lo.
    static float uniform(float lo, float span);
    // Uniform float in [lo, lo + span], the top value included: next() * span / 4294967295 + lo.
    static float uniformInclusive(float lo, float span);
    // What uniformInclusive makes of the draw r.
    static float scaleInclusive(uint32_t r, float lo, float span);
};

}  // namespace eng
