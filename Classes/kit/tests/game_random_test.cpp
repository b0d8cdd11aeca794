// The shuffle in passes: the same draws and the same order for every element type.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/kit/GameRandom.h"
#include "engine/core/Random.h"
#include "engine/core/Types.h"

namespace {

// Each record replays one run: seed the generator, shuffle 1..n with m as the third argument, then
// draw once more. That extra draw catches a shuffle that takes more or fewer draws even when the
// order still comes out right.
struct Recorded {
    unsigned long long seed;
    int n;
    unsigned m;
    std::vector<int> order;  // of 1..n after the shuffle
    uint32_t nextDraw;       // the draw that follows it
};

// Recorded from the integer-only shuffle the game used before the shuffle took any type.
const Recorded kRecorded[] = {
    {1, 23, 10, {20, 12, 9, 16, 19, 17, 18, 3, 13, 15, 2, 7, 4, 14, 5, 10, 8, 6, 11, 21, 23, 22, 1}, 2674713073u},
    {7, 23, 10, {6, 9, 22, 11, 8, 4, 17, 5, 13, 2, 14, 19, 3, 23, 15, 12, 1, 18, 21, 10, 20, 7, 16}, 3868795984u},
    {42, 21, 10, {3, 7, 17, 8, 2, 21, 12, 13, 4, 20, 5, 15, 6, 19, 10, 1, 9, 16, 11, 14, 18}, 1009404775u},
    {2026, 12, 3, {10, 1, 9, 11, 4, 8, 5, 3, 12, 2, 7, 6}, 3923075274u},
    {99, 2, 1, {2, 1}, 3796439119u},
};

std::vector<int> oneToN(int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

TEST(GameRandomShuffle, IntegersComeOutAsTheyAlwaysDidAndUseTheSameDraws) {
    for (const Recorded& r : kRecorded) {
        SCOPED_TRACE(testing::Message() << "seed " << r.seed);
        // Seeding inside the loop keeps each record independent of the draws made by the one
        // before it.
        eng::Random::seed(r.seed);
        std::vector<int> v = oneToN(r.n);
        GameRandom::shuffleInPasses(v.data(), v.size(), r.m);
        EXPECT_EQ(v, r.order);
        // This has to follow the shuffle directly, because every other call to next() would move
        // the generator on.
        EXPECT_EQ(eng::Random::next(), r.nextDraw);
    }
}

TEST(GameRandomShuffle, PointsAndColoursGetTheSamePermutationAsNumbers) {
    for (const Recorded& r : kRecorded) {
        SCOPED_TRACE(testing::Message() << "seed " << r.seed);
        std::vector<eng::Vec2> points;
        std::vector<eng::Color3B> colours;
        for (int i = 1; i <= r.n; ++i) {
            // Every field is derived from i, so a slot's content tells which entry landed there:
            // 12 gives the point (120, -12) and the colour (12, 24, 243). With n at most 23, the
            // doubled value stays at 46 or less and fits a byte.
            points.emplace_back(float(i) * 10.f, float(-i));
            colours.emplace_back(uint8_t(i), uint8_t(2 * i), uint8_t(255 - i));
        }
        eng::Random::seed(r.seed);
        GameRandom::shuffleInPasses(points.data(), points.size(), r.m);
        EXPECT_EQ(eng::Random::next(), r.nextDraw);
        // The check above has used up a draw, so the colours need the seed again to start from the
        // same state as the points.
        eng::Random::seed(r.seed);
        GameRandom::shuffleInPasses(colours.data(), colours.size(), r.m);
        EXPECT_EQ(eng::Random::next(), r.nextDraw);
        for (size_t k = 0; k < size_t(r.n); ++k) {
            // The recorded order holds the numbers 1..n, not indices: for seed 1, slot 0 must hold
            // entry 20, the point (200, -20).
            const int from = r.order[k];
            EXPECT_EQ(points[k], eng::Vec2(float(from) * 10.f, float(-from))) << "slot " << k;
            EXPECT_EQ(colours[k], eng::Color3B(uint8_t(from), uint8_t(2 * from), uint8_t(255 - from))) << "slot " << k;
        }
    }
}

TEST(GameRandomShuffle, FewerThanTwoEntriesDrawNothing) {
    for (size_t n : {size_t(0), size_t(1)}) {
        eng::Random::seed(5);
        const uint32_t first = eng::Random::next();
        // Seeding again rewinds the generator, so the next draw equals `first` only if the shuffle
        // took none.
        eng::Random::seed(5);
        eng::Vec2 p(3, 4);
        GameRandom::shuffleInPasses(&p, n, 10);
        EXPECT_EQ(eng::Random::next(), first);
        EXPECT_EQ(p, eng::Vec2(3, 4));
    }
}

}  // namespace
