// The uniform floats: [c, c + k) from r * k / 2^32, and the top-included form from r / 4294967295.
#include <gtest/gtest.h>

#include "engine/core/Random.h"

using namespace eng;

namespace {

TEST(CoreRandom, InclusiveFloatReachesBothEnds) {
    struct Case {
        uint32_t r;
        float lo, span, expected;
    };
    const Case cases[] = {
        {0u, 0.65f, 0.35f, 0.65f},
        {4294967295u, 0.65f, 0.35f, 1.0f},  // the top draw gives the top value exactly
        {4294967295u, 0.3f, 0.3f, 0.6f},
        {4294967295u, 0.6f, 0.6f, 1.2f},
        {2147483648u, 0.f, 2.f, 1.f},
        {4294967295u, -5.f, 10.f, 5.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << " lo " << c.lo << " span " << c.span);
        EXPECT_FLOAT_EQ(Random::scaleInclusive(c.r, c.lo, c.span), c.expected);
    }
}

TEST(CoreRandom, InclusiveDrawTakesOneNumberAndLeavesTheOtherDrawsAlone) {
    Random::seed(11);
    const uint32_t a = Random::next(), b = Random::next(), c = Random::next();
    Random::seed(11);
    EXPECT_EQ(Random::uniformInclusive(0.8f, 0.4f), Random::scaleInclusive(a, 0.8f, 0.4f));
    // The half-open draw is unchanged: r * span / 2^32 + lo.
    EXPECT_EQ(Random::uniform(0.7f, 0.3f), float(double(b) * 0.3f / 4294967296.0 + 0.7f));
    EXPECT_EQ(Random::next(), c);
}

}  // namespace
