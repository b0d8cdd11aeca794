// The game's random draws on the engine's uniform 32-bit source.
#pragma once
#include <cstddef>

class GameRandom {
public:
    // random mod n
    static unsigned mod(unsigned n);
    // Uniform float in [lo, hi).
    static float between(float lo, float hi);
    // Shuffles the first n entries in passes: one pass is a uniform random permutation; after
    // pass p another follows while p is at most a fresh random number modulo m.
    static void shuffleInPasses(int* values, size_t n, unsigned m);
};
