// The game's random draws on the engine's uniform 32-bit source.
#pragma once
#include <cstddef>
#include <utility>

#include "engine/core/Random.h"

class GameRandom {
public:
    // random mod n
    static unsigned mod(unsigned n);
    // Uniform float in [lo, hi).
    static float between(float lo, float hi);
    // Shuffles the first n entries (of any type: numbers, points, colours) in passes: one pass
    // is a uniform random permutation; after pass p another follows while p is at most a fresh
    // random number modulo m. The draws depend only on n and m, never on the type.
    template <class T>
    static void shuffleInPasses(T* values, size_t n, unsigned m) {
        if (n < 2) return;
        unsigned pass = 1;
        for (;;) {
            for (size_t i = 0; i + 1 < n; ++i) {
                size_t j = i + eng::Random::next() % (n - i);
                std::swap(values[i], values[j]);
            }
            if (pass > eng::Random::next() % m) break;
            ++pass;
        }
    }
};
