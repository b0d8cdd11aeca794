// Find the shape: the question (one shadow, four different pictures, exactly one of the
// shadow's kind) over many seeds, right answers (sound by kind, jump home, sparkle, glow, the
// next question, the lock), wrong answers (shake, no lock), the sixth right answer's
// celebration, the hint hand and touches on pictures that still pop in.
#include <set>
#include <string>
#include <vector>

#include "Classes/games/FindShape/FindShape.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/TextureCache.h"
#include "support/GameSceneTest.h"
#include "support/PictureAlpha.h"

namespace {

struct Question {
    DumpNode shadow;
    std::vector<DumpNode> pictures;  // in creation order: three distractors, then the target
    int kindOfShadow = 0;
};

class FindShapeTest : public GameSceneTest {
protected:
    Question question() {
        Question q;
        for (const DumpNode& n : nodes()) {
            if (n.name.rfind("Shape_Idnt_shadow", 0) == 0) {
                q.shadow = n;
                q.kindOfShadow = std::atoi(n.name.c_str() + 17);
            } else if (n.name.rfind("Shape_Idnt_", 0) == 0) {
                q.pictures.push_back(n);
            }
        }
        return q;
    }
    static int kindOf(const DumpNode& n) { return std::atoi(n.name.c_str() + 11); }
    static int variantOf(const DumpNode& n) { return std::atoi(n.name.c_str() + 13); }
    DumpNode target() {
        for (const DumpNode& p : question().pictures)
            if (p.opacity == FindShape::kTarget) return p;
        ADD_FAILURE() << "no target";
        return {};
    }
    DumpNode aDistractor() {
        for (const DumpNode& p : question().pictures)
            if (p.opacity == 255) return p;
        ADD_FAILURE() << "no distractor";
        return {};
    }
    // Opens scenes on seeds from `seed` on until the first target is of `kind`.
    void openWithTargetKind(int kind) {
        for (unsigned long long seed = 1; seed < 200; ++seed) {
            open("FindShape", seed);
            if (question().kindOfShadow == kind) return;
        }
        FAIL() << "no seed gives kind " << kind;
    }
    // Waits until the pictures have popped in, then answers right; returns the tap time.
    double answerRight() {
        wait(1.4);
        const DumpNode t = target();
        const double at = now();
        tap(t.x, t.y);
        return at;
    }
};

// A right picture lands on its shadow (a triangle 12 units lower) and must hide it: wherever the
// shadow is solid, every thing of its kind is solid too.
TEST(FindShapePictures, EveryThingCoversTheShadowOfItsKind) {
    for (int kind = 1; kind <= FindShape::kKinds; ++kind) {
        PictureAlpha shadow;
        ASSERT_TRUE(shadow.load("Shape_Idnt_shadow" + std::to_string(kind) + ".png"));
        const float drop = kind == 3 ? FindShape::kTriangleDrop : 0.f;
        for (int v = 1; v <= FindShape::kVariants; ++v) {
            const std::string name = "Shape_Idnt_" + std::to_string(kind) + "_" + std::to_string(v) + ".png";
            SCOPED_TRACE(name);
            PictureAlpha thing;
            ASSERT_TRUE(thing.load(name));
            EXPECT_LE(thing.width(), 250);
            EXPECT_LE(thing.height(), 250);
            int solid = 0, uncovered = 0;
            for (int y = 0; y < shadow.height(); y += 2)
                for (int x = 0; x < shadow.width(); x += 2) {
                    if (shadow.at(x + 0.5f, y + 0.5f) < 60) continue;
                    ++solid;
                    // The same design point in the thing's picture, both centred on their places.
                    const float tx = x + 0.5f - shadow.width() / 2.f + thing.width() / 2.f;
                    const float ty = y + 0.5f - shadow.height() / 2.f + drop + thing.height() / 2.f;
                    if (thing.at(tx, ty) < 128) ++uncovered;
                }
            EXPECT_GT(solid, 1000);
            EXPECT_LE(uncovered, solid / 100) << uncovered << " of " << solid << " shadow points show";
        }
    }
    PictureAlpha board;
    ASSERT_TRUE(board.load("Find_Shape_Screen.png"));
    EXPECT_LE(board.width(), 800);  // the glow is cut from the 800 x 800 "Effect.png"
    EXPECT_LE(board.height(), 800);
}

TEST_F(FindShapeTest, OneShadowFourDifferentPicturesExactlyOneOfItsKindOverManySeeds) {
    std::set<int> targetSlots, targetKinds;
    for (unsigned long long seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        open("FindShape", seed);
        const Question q = question();
        ASSERT_GE(q.kindOfShadow, 1);
        ASSERT_LE(q.kindOfShadow, 3);
        EXPECT_FLOAT_EQ(q.shadow.x, 326.83f);
        EXPECT_FLOAT_EQ(q.shadow.y, 814.61f);
        ASSERT_EQ(q.pictures.size(), 4u);
        std::set<int> variants;
        std::set<std::pair<float, float>> slots;
        int matching = 0;
        for (size_t i = 0; i < 4; ++i) {
            const DumpNode& p = q.pictures[i];
            variants.insert(variantOf(p));
            slots.insert({p.x, p.y});
            const bool isTarget = p.opacity == FindShape::kTarget;
            EXPECT_EQ(isTarget, i == 3);
            EXPECT_EQ(kindOf(p) == q.kindOfShadow, isTarget) << p.name;
            matching += kindOf(p) == q.kindOfShadow;
            if (isTarget) {
                for (int s = 0; s < FindShape::kPictures; ++s)
                    if (FindShape::kSlots[s].x == p.x && FindShape::kSlots[s].y == p.y) targetSlots.insert(s);
            }
        }
        EXPECT_EQ(matching, 1);
        EXPECT_EQ(variants.size(), 4u);
        std::set<std::pair<float, float>> expected;
        for (const eng::Vec2& s : FindShape::kSlots) expected.insert({s.x, s.y});
        EXPECT_EQ(slots, expected);
        targetKinds.insert(q.kindOfShadow);
    }
    EXPECT_EQ(targetSlots.size(), 4u);
    EXPECT_EQ(targetKinds.size(), 3u);
}

TEST_F(FindShapeTest, PicturesPopInOneAfterAnotherWithThePencil) {
    open("FindShape", 3);
    until(0.44);
    for (const DumpNode& p : question().pictures) EXPECT_EQ(p.scaleX, 0.f) << p.name;
    until(1.4);
    for (const DumpNode& p : question().pictures) EXPECT_FLOAT_EQ(p.scaleX, 1.f) << p.name;
    EXPECT_FLOAT_EQ(question().shadow.scaleX, 1.f);
    const auto pencils = plays("Pencil_Up.mp3", opened);
    ASSERT_EQ(pencils.size(), 5u);
    const double expected[5] = {0.3, 0.45, 0.65, 0.85, 1.05};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(timeOf(pencils[size_t(k)]) - opened, expected[k], 0.02) << k;
    // A touch on a picture that still pops in does nothing.
    open("FindShape", 3);
    until(1.1);  // the target's pop runs until 1.35 s
    const DumpNode t = target();
    tap(t.x, t.y);
    EXPECT_TRUE(plays("right_answer.mp3").empty());
}

TEST_F(FindShapeTest, TheRightPictureSpeaksItsShapeAndJumpsOntoTheShadow) {
    struct Case {
        int kind;
        const char* sound;
        float drop;
    };
    for (const Case& c : {Case{1, "Shape_Sound_1.mp3", 0}, Case{2, "Shape_Sound_2.mp3", 0},
                          Case{3, "Shape_Sound_4.mp3", 12}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        openWithTargetKind(c.kind);
        const double t = answerRight();
        ASSERT_EQ(plays(c.sound, t).size(), 1u);
        // The word at full gain, both jingles well under it.
        EXPECT_EQ(plays(c.sound, t)[0].find("gain="), std::string::npos) << plays(c.sound, t)[0];
        for (const char* jingle : {"right_answer.mp3", "Stack_Complete.mp3"}) {
            ASSERT_EQ(plays(jingle, t).size(), 1u) << jingle;
            EXPECT_NE(plays(jingle, t)[0].find("gain=0.35"), std::string::npos) << plays(jingle, t)[0];
        }
        const auto sparkles = all("ParticleSystem", "Find_Objec.plist");
        ASSERT_EQ(sparkles.size(), 1u);
        EXPECT_FLOAT_EQ(sparkles[0].x, 326.83f);
        EXPECT_FLOAT_EQ(sparkles[0].y, 814.61f);
        EXPECT_EQ(sparkles[0].z, 10);
        waitUntil(t + 0.75);
        const DumpNode home = target();
        EXPECT_NEAR(home.x, 326.83f, 0.01);
        EXPECT_NEAR(home.y, 814.61f - c.drop, 0.01);
        EXPECT_FLOAT_EQ(home.scaleX, 1.f);
    }
}

TEST_F(FindShapeTest, AfterARightAnswerTheGlowFlashesTheNextQuestionComesAndInputWaits) {
    open("FindShape", 7);
    const double t = answerRight();
    waitUntil(t + 1.02);
    EXPECT_LT(node("Effect.png").opacity, 200);
    waitUntil(t + 1.17);
    DumpNode glow = node("Effect.png");
    EXPECT_EQ(glow.opacity, 255);
    EXPECT_EQ(glow.r, 210);
    EXPECT_EQ(glow.g, 128);
    EXPECT_EQ(glow.b, 169);
    EXPECT_FLOAT_EQ(glow.x, 326.83f);
    EXPECT_FLOAT_EQ(glow.width, node("Find_Shape_Screen.png").width);
    EXPECT_FLOAT_EQ(glow.height, node("Find_Shape_Screen.png").height);
    waitUntil(t + 1.5);
    glow = node("Effect.png");
    EXPECT_EQ(glow.opacity, 0);
    EXPECT_TRUE(glow.visible);

    // The new question replaced the old one at 1.1 s; the lock held until 1.25 s.
    EXPECT_EQ(question().pictures.size(), 4u);
    EXPECT_EQ(named("Shape_Idnt_shadow1.png").size() + named("Shape_Idnt_shadow2.png").size() +
                  named("Shape_Idnt_shadow3.png").size(),
              1u);
    EXPECT_GE(first("effect play \"Pencil_Up.mp3\"", t + 1.1), t + 1.39);

    open("FindShape", 7);
    const double t2 = answerRight();
    waitUntil(t2 + 1.2);
    const double early = now();
    tap(100, 100);  // refused while locked: not even logged
    EXPECT_TRUE(find("log Vec2(", early).empty());
    waitUntil(t2 + 1.3);
    const double late = now();
    tap(100, 100);
    EXPECT_EQ(find("log Vec2(100.00,100.00)", late).size(), 1u);
}

TEST_F(FindShapeTest, TheNextQuestionDecodesWhileTheAnswerCelebratesAndOldPicturesDoNotPileUp) {
    open("FindShape", 7);
    eng::TextureCache& cache = eng::TextureCache::instance();
    for (int round = 1; round < FindShape::kRightPerCelebration; ++round) {
        answerRight();
        wait(1.2);
        const eng::PicturePrefetch& prefetch = eng::PicturePrefetch::instance();
        // Shown by now, and every picture it needed came from the worker's decode.
        EXPECT_EQ(question().pictures.size(), 4u) << round;
        EXPECT_GT(prefetch.decodedCount(), 0u) << round;
        EXPECT_EQ(prefetch.takenCount(), prefetch.decodedCount()) << round;
    }
    // Five questions of five pictures: only the shown ones and an allowance of recent ones stay.
    int loaded = 0;
    for (int kind = 1; kind <= FindShape::kKinds; ++kind) {
        loaded += cache.getTextureForKey("Shape_Idnt_shadow" + std::to_string(kind) + ".png") != nullptr;
        for (int v = 1; v <= FindShape::kVariants; ++v)
            loaded += cache.getTextureForKey("Shape_Idnt_" + std::to_string(kind) + "_" + std::to_string(v) + ".png") !=
                      nullptr;
    }
    EXPECT_LE(loaded, 16);
    EXPECT_LE(cache.unusedBytes(), eng::TextureCache::kKeptUnusedBytes);
}

TEST_F(FindShapeTest, AWrongPictureShakesAndLocksNothing) {
    open("FindShape", 11);
    until(1.4);
    const Question q = question();
    std::vector<DumpNode> wrong;
    for (const DumpNode& p : q.pictures)
        if (p.opacity == 255) wrong.push_back(p);
    ASSERT_EQ(wrong.size(), 3u);
    const double t = now();
    tap(wrong[0].x, wrong[0].y);
    EXPECT_EQ(find("effect play \"Wrong_", t).size(), 1u);
    EXPECT_EQ(plays("wrong_answer.mp3", t).size(), 1u);
    tap(wrong[0].x, wrong[0].y);  // still shaking: nothing
    EXPECT_EQ(plays("wrong_answer.mp3", t).size(), 1u);
    tap(wrong[1].x, wrong[1].y);  // no lock: another picture answers at once
    EXPECT_EQ(plays("wrong_answer.mp3", t).size(), 2u);
    wait(0.5);
    for (const DumpNode& p : question().pictures)
        if (p.name == wrong[0].name) {
            EXPECT_FLOAT_EQ(p.x, wrong[0].x);
            EXPECT_FLOAT_EQ(p.y, wrong[0].y);
            EXPECT_FLOAT_EQ(p.scaleX, 1.f);
        }
    EXPECT_TRUE(plays("right_answer.mp3").empty());
    // Every word of the five comes up over enough wrong taps.
    std::set<std::string> words;
    for (int k = 0; k < 40; ++k) {
        tap(wrong[2].x, wrong[2].y);
        wait(0.45);
    }
    for (const std::string& l : find("effect play \"Wrong_")) {
        const size_t open = l.find('"');
        words.insert(l.substr(open, l.find('"', open + 1) - open));
    }
    EXPECT_EQ(words.size(), 5u);
}

TEST_F(FindShapeTest, TheSixthRightAnswerCelebratesAndTheNextQuestionComesUnderTheGlow) {
    open("FindShape", 2);
    for (int k = 1; k <= 5; ++k) {
        answerRight();
        wait(1.3);
    }
    EXPECT_TRUE(named("Black_Image.png").empty());
    const double t = answerRight();
    EXPECT_EQ(find("effect play \"Shape_Sound_", t).size(), 1u);
    waitUntil(t + 0.75);
    EXPECT_TRUE(named("Black_Image.png").empty());
    waitUntil(t + 0.85);
    EXPECT_EQ(named("Black_Image.png").size(), 1u);  // ViewDone at 0.8 s
    waitUntil(t + 0.8 + 5.8);
    EXPECT_EQ(plays("effect_clap.mp3", t).size(), 1u);
    const size_t pencilsBefore = plays("Pencil_Up.mp3", t).size();
    waitUntil(t + 0.8 + 5.9);
    EXPECT_EQ(node("Effect.png").opacity, 255);
    EXPECT_EQ(question().pictures.size(), 4u);
    for (const DumpNode& p : question().pictures) EXPECT_EQ(p.scaleX, 0.f);  // just built
    waitUntil(t + 0.8 + 6.2);
    EXPECT_GT(plays("Pencil_Up.mp3", t).size(), pencilsBefore);
    // The counter started again: the next right answer does not celebrate.
    wait(1.5);
    const double next = answerRight();
    EXPECT_EQ(plays("right_answer.mp3", next).size(), 1u);
    wait(2.5);
    EXPECT_TRUE(named("Black_Image.png").empty());
    EXPECT_EQ(plays("effect_clap.mp3", next).size(), 0u);
}

TEST_F(FindShapeTest, TheHintHandPointsAtTheTargetUntilTheFirstPictureIsTouched) {
    open("FindShape", 4);
    until(1.75);
    EXPECT_FALSE(node("Ind_Hand.png").visible);
    until(1.85);
    const DumpNode hand = node("Ind_Hand.png");
    const DumpNode t = target();
    EXPECT_TRUE(hand.visible);
    EXPECT_FLOAT_EQ(hand.x, t.x);
    EXPECT_FLOAT_EQ(hand.y, t.y);
    EXPECT_EQ(hand.z, 10);
    tap(100, 100);  // not a picture
    EXPECT_TRUE(node("Ind_Hand.png").visible);
    const DumpNode w = aDistractor();
    tap(w.x, w.y);
    EXPECT_FALSE(node("Ind_Hand.png").visible);
    EXPECT_EQ(node("Ind_Hand.png").actions, 0);
    wait(0.5);
    answerRight();
    wait(4);
    EXPECT_FALSE(node("Ind_Hand.png").visible);
}

TEST_F(FindShapeTest, BackButtonAsksForTheDialogOnce) {
    open("FindShape", 1);
    until(0.5);
    const double t = now();
    tap(82.77f, 1032.21f);
    tap(82.77f, 1032.21f);
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 1u);
}

}  // namespace
