/*
 * Builds bounded integers, ranged floats and multi-pass shuffles from the engine's random numbers.
 */
#include "Classes/GameRandom.h"

#include <utility>

#include "engine/core/Random.h"

unsigned GameRandom::mod(unsigned n) { return eng::Random::next() % n; }

float GameRandom::between(float lo, float hi) { return eng::Random::uniform(lo, hi - lo); }

void GameRandom::shuffleInPasses(int* values, size_t n, unsigned m) {
    if (n < 2) return;
    unsigned pass = 1;
    for (;;) {
        for (size_t i = 0; i + 1 < n; ++i) {
            size_t j = i + eng::Random::next() % (n - i);
            std::swap(values[i], values[j]);
        }
        // The draw is at most m - 1, so no more than m passes run; m must not be zero.
        if (pass > eng::Random::next() % m) break;
        ++pass;
    }
}
