/*
 * Produces the engine's random numbers from one 128-bit state shared by every caller. Each draw
 * advances that state, so the same seed and the same calls give the same values.
 */
#include "engine/core/Random.h"

namespace eng {

namespace {
// xoshiro128** by Blackman and Vigna: small, fast and well distributed.
uint32_t state[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
// k must stay within 1 to 31: at 0 the right shift would be by 32, which is undefined.
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::seed(uint64_t seed) {
    uint64_t s = seed;
    uint64_t a = splitmix(s), b = splitmix(s);
    state[0] = uint32_t(a);
    state[1] = uint32_t(a >> 32);
    state[2] = uint32_t(b);
    state[3] = uint32_t(b >> 32);
    // An all-zero state would keep producing zeros, so one bit is forced on.
    if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1;
}

uint32_t Random::next() {
    uint32_t result = rotl(state[1] * 5, 7) * 9;
    uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = rotl(state[3], 11);
    return result;
}

float Random::uniform(float lo, float span) {
    return float(double(next()) * double(span) / 4294967296.0 + double(lo));
}

float Random::uniformInclusive(float lo, float span) { return scaleInclusive(next(), lo, span); }

float Random::scaleInclusive(uint32_t r, float lo, float span) {
    // Dividing by the largest draw makes the top reachable: r = 4294967295, lo = 2, span = 3 gives
    // 5.
    return float(double(r) * double(span) / 4294967295.0 + double(lo));
}

}  // namespace eng
