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
};

}  // namespace eng
