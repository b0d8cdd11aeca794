// The balloon game: balloons start below the screen and rise for their times, keep coming, pop
// on a tap with the sound, the coloured burst and the log line, the newest first where they
// overlap; out of reach above y 1100; popped balloons leave the scene; the back button.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>

#include "Classes/games/BalloonView/BalloonView.h"
#include "support/RisingGameTest.h"

namespace {

class Balloons : public RisingGameTest {
protected:
    BalloonView* open(unsigned long long seed = 1) {
        GameSceneTest::open("BalloonView", seed);
        return layer<BalloonView>();
    }
    static std::vector<eng::Sprite*> balloons(const BalloonView* v) { return objects(v, "Baloon"); }
    static int colourOf(const eng::Sprite* balloon) {
        return std::atoi(balloon->getFileName().c_str() + 6);  // "Baloon%d.png"
    }
};

TEST_F(Balloons, FirstBalloonsStartBelowTheScreenCarryTheirColourAndAString) {
    for (unsigned long long seed : {1ull, 2ull, 77ull}) {
        SCOPED_TRACE(seed);
        BalloonView* v = open(seed);
        std::vector<eng::Sprite*> all = balloons(v);
        ASSERT_EQ(all.size(), 3u);  // two first balloons and the first generated one
        for (int tag = 1; tag <= 3; ++tag) {
            eng::Sprite* b = withTag(all, tag);
            ASSERT_NE(b, nullptr) << "tag " << tag;
            const int n = colourOf(b);
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 12);
            EXPECT_EQ(b->getOpacity(), 255 - n);
            EXPECT_FLOAT_EQ(b->getAnchorPoint().y, 0.1f);
            EXPECT_GE(b->getPositionX(), 100.f);
            EXPECT_LT(b->getPositionX(), 630.f);
            // One frame of rise (at most 1220 units in 4.7 s) has passed since it was placed.
            EXPECT_LE(b->getPositionY(), -200.f + 1450.f / 4.7f / 60 + 0.01f);
            EXPECT_GT(b->getPositionY(), -220.f);
            ASSERT_EQ(b->getChildrenCount(), 1u);
            auto* thread = dynamic_cast<eng::Sprite*>(b->getChildren()[0]);
            ASSERT_NE(thread, nullptr);
            EXPECT_EQ(thread->getFileName(), "Baloon_thread.png");
            EXPECT_EQ(thread->getLocalZOrder(), -1);
        }
        // The first two sway by skewing, the generated one by turning.
        wait(0.1);
        EXPECT_NE(withTag(balloons(v), 1)->getSkewX(), 0.f);
        EXPECT_EQ(withTag(balloons(v), 3)->getSkewX(), 0.f);
        EXPECT_NE(withTag(balloons(v), 3)->getRotation(), 0.f);
    }
}

TEST_F(Balloons, BalloonsRiseForTheirTimeAndAreGoneWhenTheyLeave) {
    BalloonView* v = open(5);
    std::set<int> seen;
    double lastNew = now();
    int maxGap = 0;
    // Watch each balloon's y every frame: it only rises, reaches at most 1250 and is removed.
    std::map<int, float> lastY;
    while (now() < opened + 12) {
        harness->frames(1);
        for (eng::Sprite* b : balloons(v)) {
            const int tag = b->getTag();
            if (seen.insert(tag).second) {
                maxGap = std::max(maxGap, int(std::lround((now() - lastNew) * 60)));
                lastNew = now();
            }
            if (lastY.count(tag)) {
                EXPECT_GE(b->getPositionY(), lastY[tag]) << "tag " << tag;
            }
            EXPECT_LE(b->getPositionY(), 1250.f);
            lastY[tag] = b->getPositionY();
        }
    }
    // New balloons every 0.4 to 1.1 s, so about 12 to 32 in 12 s.
    EXPECT_GE(seen.size(), 12u);
    EXPECT_LE(seen.size(), 33u);
    EXPECT_LE(maxGap, 67);
    // A balloon lives at most 6 s: none of the first ones remain, and few are alive at once.
    for (int tag = 1; tag <= 5; ++tag) EXPECT_EQ(withTag(balloons(v), tag), nullptr) << tag;
    EXPECT_LE(balloons(v).size(), 16u);
}

TEST_F(Balloons, ATapPopsTheBalloonWithItsSoundItsColouredBurstAndItsLogLine) {
    for (unsigned long long seed : {3ull, 8ull, 21ull, 40ull}) {
        SCOPED_TRACE(seed);
        BalloonView* v = open(seed);
        until(2.0);
        eng::Sprite* b = withTag(balloons(v), 2);
        ASSERT_NE(b, nullptr);
        place(b, eng::Vec2(320, 500));
        const int n = colourOf(b);
        const double at = now();
        tapMiddle(b);
        ASSERT_EQ(plays("Ballon.mp3", at).size(), 1u);
        const std::string expect = "ColorNo...." + std::to_string(n) + " Oppp" + std::to_string(255 - n);
        EXPECT_EQ(find("log " + expect, at).size(), 1u) << expect;
        std::vector<eng::ParticleSystem*> bursts = effects(v, "Balloon_blast.plist");
        ASSERT_EQ(bursts.size(), 1u);  // the warm-up one far off screen has finished
        const eng::Color4F want(BalloonView::kColours[n - 1], 1.f);
        for (const eng::Color4F& c : {bursts[0]->getStartColor(), bursts[0]->getEndColor()}) {
            EXPECT_FLOAT_EQ(c.r, want.r);
            EXPECT_FLOAT_EQ(c.g, want.g);
            EXPECT_FLOAT_EQ(c.b, want.b);
            EXPECT_FLOAT_EQ(c.a, 1.f);
        }
        EXPECT_NEAR(bursts[0]->getPositionX(), 322.f, 0.5f);
        // Popped: opacity 240 and shrinking, then gone with its string.
        EXPECT_EQ(b->getOpacity(), 240);
        harness->frames(1);
        EXPECT_LT(b->getScaleX(), 1.f);
        wait(0.15);
        EXPECT_EQ(withTag(balloons(v), 2), nullptr);
    }
}

TEST_F(Balloons, OverlappingBalloonsGiveTheNewestOnePopPerTap) {
    BalloonView* v = open(9);
    until(1.5);
    std::vector<eng::Sprite*> all = balloons(v);
    ASSERT_GE(all.size(), 3u);
    eng::Sprite* older = withTag(all, 1);
    eng::Sprite* newer = withTag(all, 3);
    eng::Sprite* middle = withTag(all, 2);
    for (eng::Sprite* b : {older, middle, newer}) place(b, eng::Vec2(300, 400));
    tapMiddle(newer);
    EXPECT_EQ(newer->getOpacity(), 240);
    EXPECT_NE(older->getOpacity(), 240);
    EXPECT_NE(middle->getOpacity(), 240);
    EXPECT_EQ(plays("Ballon.mp3").size(), 1u);
    // The next tap at the same place skips the popped one and takes the next newest.
    tapMiddle(older);
    EXPECT_EQ(middle->getOpacity(), 240);
    EXPECT_NE(older->getOpacity(), 240);
}

TEST_F(Balloons, ABalloonAboveY1100IsOutOfReach) {
    struct Case {
        float y;
        bool pops;
    };
    // 1100: the tap lands on the top bar, which answers no balloon.
    for (const Case& c : {Case{1100.f, false}, Case{1101.f, false}, Case{-100.f, true}, Case{900.f, true}}) {
        SCOPED_TRACE(c.y);
        BalloonView* v = open(4);
        eng::Sprite* b = withTag(balloons(v), 1);
        place(b, eng::Vec2(400, c.y));
        // Tap inside the part of its box that lies on the screen.
        const eng::Rect box = b->getBoundingBox();
        const float y = std::min(std::max(box.getMinY(), 0.f) + 10, 1130.f);
        tap(box.origin.x + box.size.width / 2, y);
        EXPECT_EQ(plays("Ballon.mp3").size(), c.pops ? 1u : 0u);
    }
}

TEST_F(Balloons, ATapOnTheTopBarPopsNoBalloonHiddenUnderIt) {
    BalloonView* v = open(5);
    until(1.0);
    std::vector<eng::Sprite*> all = balloons(v);
    for (eng::Sprite* b : all) place(b, eng::Vec2(500, -500));
    eng::Sprite* b = all[0];
    const float barBottom = 976;  // where the bar is drawn down to
    // Its top under the battery icon, the rest of it below the bar.
    place(b, eng::Vec2(540, barBottom - 40));
    const eng::Rect box = b->getBoundingBox();
    ASSERT_GT(box.getMaxY(), barBottom + 40);
    tap(540, barBottom + 30);
    tap(540, std::min(box.getMaxY() - 5, 1130.f));
    EXPECT_TRUE(plays("Ballon.mp3").empty());
    EXPECT_NE(b->getOpacity(), 240);
    tap(540, barBottom - 10);  // the part the child sees
    EXPECT_EQ(plays("Ballon.mp3").size(), 1u);
}

TEST_F(Balloons, ATapOnAnEmptySpotOrWhereABalloonWasPoppedDoesNothing) {
    BalloonView* v = open(6);
    until(1.0);
    std::vector<eng::Sprite*> all = balloons(v);
    for (eng::Sprite* b : all) place(b, eng::Vec2(500, -500));  // out of the way
    eng::Sprite* b = all[0];
    place(b, eng::Vec2(200, 300));
    tap(450, 700);
    EXPECT_TRUE(plays("Ballon.mp3").empty());
    tapMiddle(b);
    const eng::Rect box = b->getBoundingBox();
    wait(0.05);  // still shrinking, opacity 240
    tap(box.origin.x + 5, box.origin.y + 10);
    wait(0.2);
    tap(200, 330);  // gone
    EXPECT_EQ(plays("Ballon.mp3").size(), 1u);
}

TEST_F(Balloons, TheBackButtonAsksForTheDialogAndFallsThroughWhilePulsing) {
    BalloonView* v = open(2);
    eng::Sprite* b = withTag(balloons(v), 1);
    place(b, eng::Vec2(82.77f, 990));  // its box covers the back button
    const double at = now();
    tap(82.77f, 1032.21f);
    EXPECT_EQ(plays("Btn_tap.mp3", at).size(), 1u);
    EXPECT_FALSE(find("host OpenKeyBackDialog", at).empty());
    EXPECT_TRUE(plays("Ballon.mp3").empty());
    run("dialog no");
    tap(82.77f, 1032.21f);  // the pulse still runs: this one falls through, onto the top bar
    EXPECT_TRUE(plays("Ballon.mp3").empty());
    EXPECT_EQ(plays("Btn_tap.mp3", at).size(), 1u);
}

TEST_F(Balloons, NodeCountStaysBoundedOverLongPlayWithFrequentTaps) {
    // Popped balloons used to stay at scale 0 for good: with a tap every 0.3 s on the
    // balloons' path, the layer would keep growing.
    BalloonView* v = open(11);
    std::mt19937 pick(99);  // our own draws: the game's stream stays as it is
    int peak = 0, early = 0;
    for (double t = 0.3; t <= 45; t += 0.3) {
        until(t);
        std::vector<eng::Sprite*> all = balloons(v);
        if (!all.empty()) {
            eng::Sprite* target = all[pick() % all.size()];
            const eng::Rect box = target->getBoundingBox();
            const float y = std::min(std::max(box.getMinY() + box.size.height / 2, 20.f), 1090.f);
            tap(box.origin.x + box.size.width / 2, y);
        }
        peak = std::max(peak, countNodes(v));
        if (early == 0 && t >= 15) early = countNodes(v);
    }
    EXPECT_GT(plays("Ballon.mp3").size(), 40u);  // the taps did pop balloons
    EXPECT_LE(countNodes(v), early + 30);
    EXPECT_LE(peak, 80);
}

}  // namespace
