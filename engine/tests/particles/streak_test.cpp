#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/particles/MotionStreak.h"
#include "engine/scene/Scene.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

class StreakTest : public ::testing::Test {
protected:
    void SetUp() override {
        streak = MotionStreak::create(0.5f, 10, 35, Color3B::WHITE, "fx_spark.png");
        ASSERT_NE(streak, nullptr);
        streak->retain();
    }
    void TearDown() override {
        streak->release();
        AutoreleasePool::instance().drain();
    }
    MotionStreak* streak = nullptr;
};

}  // namespace

TEST_F(StreakTest, AddsPointsOnlyAfterTheMinimumSegment) {
    EXPECT_EQ(streak->getPointCount(), 0u);
    struct Step {
        Vec2 to;
        size_t points;
    };
    const Step steps[] = {
        {{100, 100}, 1},    // the first position only marks the start
        {{105, 100}, 1},    // 5 < 10
        {{109.9f, 100}, 1},
        {{110, 100}, 2},    // exactly the minimum segment
        {{115, 100}, 2},    // measured from the last point, not the last position
        {{110, 109}, 2},
        {{110, 121}, 3},
        {{300, 400}, 4},
    };
    for (const auto& s : steps) {
        streak->setPosition(s.to);
        EXPECT_EQ(streak->getPointCount(), s.points) << s.to.x << "," << s.to.y;
        EXPECT_EQ(streak->getPosition(), s.to);
    }
    EXPECT_EQ(streak->getPoint(0), Vec2(100, 100));
    EXPECT_EQ(streak->getPoint(3), Vec2(300, 400));
}

TEST_F(StreakTest, PointsFadeOutOverTheFadeTime) {
    streak->setPosition(0, 0);
    streak->setPosition(20, 0);
    streak->update(0.2f);
    streak->setPosition(40, 0);
    EXPECT_NEAR(streak->getPointStrength(0), 0.6f, 1e-4);
    EXPECT_NEAR(streak->getPointStrength(2), 1.f, 1e-4);
    streak->update(0.25f);
    ASSERT_EQ(streak->getPointCount(), 3u);
    EXPECT_NEAR(streak->getPointStrength(0), 0.1f, 1e-4);
    streak->update(0.1f);  // the first two are 0.55 s old
    ASSERT_EQ(streak->getPointCount(), 1u);
    EXPECT_EQ(streak->getPoint(0), Vec2(40, 0));
    streak->update(0.5f);
    EXPECT_EQ(streak->getPointCount(), 0u);
    // Faded out completely: the next move starts from the last point again, no jump.
    streak->setPosition(45, 0);
    EXPECT_EQ(streak->getPointCount(), 1u);
}

TEST_F(StreakTest, ResetForgetsPointsAndTheNextPositionStartsAfresh) {
    streak->setPosition(0, 0);
    streak->setPosition(50, 0);
    ASSERT_EQ(streak->getPointCount(), 2u);
    streak->reset();
    EXPECT_EQ(streak->getPointCount(), 0u);
    streak->setPosition(52, 300);
    EXPECT_EQ(streak->getPointCount(), 1u);
    EXPECT_EQ(streak->getPoint(0), Vec2(52, 300));
}

TEST_F(StreakTest, ManyMovesWithoutUpdatesKeepTheNewestPoints) {
    for (int i = 0; i < 500; ++i) streak->setPosition(float(i * 20), 0);
    ASSERT_GT(streak->getPointCount(), 2u);
    EXPECT_EQ(streak->getPoint(streak->getPointCount() - 1), Vec2(499 * 20, 0));
    EXPECT_LT(streak->getPointCount(), 500u);
}

TEST(StreakDrawTest, DrawsAFadingRibbonAlongThePath) {
    ASSERT_TRUE(test::ensureGL());
    FileUtils::instance().setAssetRoot(TEST_FIXTURE_DIR);
    Scene* scene = Scene::create();
    // A plain white picture makes the ribbon's own colour and fade easy to read.
    auto* streak = MotionStreak::create(0.5f, 10, 35, Color3B(255, 255, 255), "fx_white.png");
    scene->addChild(streak);
    Director::getInstance()->setClearColor(Color4F(0, 0, 0, 1));
    Director::getInstance()->runWithScene(scene);
    test::frame();
    for (int x = 100; x <= 500; x += 10) {  // 41 frames, about 0.68 s
        streak->setPosition(float(x), 300);
        test::frame();
    }
    Director::getInstance()->renderOnly();
    unsigned char px[4];
    auto brightness = [&](int x, int y) {
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return int(px[0]);
    };
    // Newest end bright, older parts dimmer, nothing outside the stroke width.
    EXPECT_GT(brightness(490, 300), 200);
    EXPECT_GT(brightness(490, 314), 200);
    EXPECT_LT(brightness(490, 330), 5);
    EXPECT_LT(brightness(300, 300), brightness(480, 300));
    EXPECT_GT(brightness(300, 300), 20);
    // Points older than the fade time are gone: the start of the path is dark.
    EXPECT_LT(brightness(110, 300), 5);
    test::resetEngine();
}
