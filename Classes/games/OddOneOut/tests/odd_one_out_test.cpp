// Odd one out: forty fields played from the dump alone (one odd picture each, growing to 35
// and staying there, the layouts of 6, 7, 21 and 35), wrong answers, the hint, and the
// celebration of every sixth right answer with its dim sheet gone afterwards.
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/GameSceneTest.h"

namespace {

constexpr int kGame = 13;

struct Picture {
    DumpNode node;
    int set = 0, variant = 0;
};

// Rows of a field as (y, the xs of its pictures), top to bottom.
using Rows = std::vector<std::pair<float, std::vector<float>>>;

struct FieldCase {
    int count;
    float scale;
    Rows rows;
};

const FieldCase kFields[] = {
    {6, 1.0f, {{700, {120, 320, 520}}, {480, {120, 320, 520}}}},
    {7, 1.0f, {{810, {120, 320, 520}}, {590, {320}}, {370, {120, 320, 520}}}},
    {21, 0.78f,
     {{900, {95, 245, 395, 545}},
      {759, {95, 245, 395, 545}},
      {618, {95, 245, 395, 545}},
      {477, {95, 245, 395, 545}},
      {336, {95, 245, 395, 545}},
      {195, {320}}}},
    {35, 0.65f,
     {{910, {90, 207, 324, 441, 558}},
      {789, {90, 207, 324, 441, 558}},
      {668, {90, 207, 324, 441, 558}},
      {547, {90, 207, 324, 441, 558}},
      {426, {90, 207, 324, 441, 558}},
      {305, {90, 207, 324, 441, 558}},
      {184, {90, 207, 324, 441, 558}}}},
};

class OddOneOutTest : public GameSceneTest {
protected:
    std::vector<Picture> field() {
        std::vector<Picture> r;
        for (const DumpNode& n : nodes()) {
            Picture p;
            if (n.type != "Sprite" || std::sscanf(n.name.c_str(), "Find_Diffrence_%d_%d.png", &p.set, &p.variant) != 2)
                continue;
            p.node = n;
            r.push_back(p);
        }
        return r;
    }
    // The field on screen has one picture of the other variant, and it alone carries 254.
    const Picture* oddOf(const std::vector<Picture>& f) {
        std::map<int, int> variants;
        for (const Picture& p : f) ++variants[p.variant];
        const Picture* odd = nullptr;
        int marked = 0;
        for (const Picture& p : f) {
            if (p.node.opacity == 254) ++marked;
            if (variants[p.variant] == 1) odd = &p;
        }
        EXPECT_EQ(variants.size(), 2u);
        EXPECT_EQ(marked, 1);
        if (odd) {
            EXPECT_EQ(odd->node.opacity, 254);
        }
        return odd;
    }
    bool hasDimSheet() { return !named("Black_Image.png").empty(); }
    // Waits until a field of `count` pictures has popped in and the input lock is over.
    bool waitForIdleField(int count, double limit) {
        for (double waited = 0; waited <= limit; waited += 0.1) {
            std::vector<Picture> f = field();
            bool idle = int(f.size()) == count && node("Main_Phone_1.png").actions == 0;
            for (const Picture& p : f) idle = idle && p.node.actions == 0;
            if (idle) return true;
            wait(0.1);
        }
        return false;
    }
};

TEST_F(OddOneOutTest, FortyFieldsInARowFromTheDump) {
    openGame(kGame, 21);
    until(0.6);  // through the picker's fade
    ASSERT_EQ(find("scene OddOneOut").size(), 1u);
    wait(2.0);

    int lastSet = 0;
    int rightAnswers = 0;
    for (int n = 0; n < 40; ++n) {
        SCOPED_TRACE("field " + std::to_string(n + 1));
        std::vector<Picture> f = field();
        const int expected = std::min(6 + n, 35);
        ASSERT_EQ(int(f.size()), expected);
        for (const Picture& p : f) {
            EXPECT_EQ(p.set, f.front().set);
            EXPECT_EQ(p.node.actions, 0);
        }
        if (lastSet) {
            EXPECT_EQ(f.front().set, lastSet % 10 + 1);  // the next set every field
        }
        lastSet = f.front().set;
        for (const FieldCase& c : kFields) {
            if (c.count != expected || (c.count == 35 && n != 29)) continue;
            std::set<std::pair<int, int>> want, got;
            for (const auto& [y, xs] : c.rows)
                for (float x : xs) want.insert({int(std::lround(x)), int(std::lround(y))});
            for (const Picture& p : f) {
                got.insert({int(std::lround(p.node.x)), int(std::lround(p.node.y))});
                EXPECT_FLOAT_EQ(p.node.scaleX, c.scale);
            }
            EXPECT_EQ(got, want);
        }

        const Picture* odd = oddOf(f);
        ASSERT_NE(odd, nullptr);
        const double tapped = now();
        tap(odd->node.x, odd->node.y);
        ++rightAnswers;
        EXPECT_EQ(plays("Stack_Complete.mp3", tapped).size(), 1u);
        EXPECT_EQ(all("ParticleSystem", "Find_Objec.plist").size(), 1u);
        const bool celebrates = rightAnswers % 6 == 0;
        if (celebrates) {
            wait(1.5);
            EXPECT_TRUE(hasDimSheet());
            wait(4.6);  // the next field comes at 6 s
            EXPECT_EQ(plays("effect_clap.mp3", tapped).size(), 1u);
        } else {
            wait(1.6);
            EXPECT_EQ(plays("effect_clap.mp3", tapped).size(), 0u);
        }
        ASSERT_TRUE(waitForIdleField(std::min(expected + 1, 35), 3.0));
        EXPECT_FALSE(hasDimSheet());
    }
}

TEST_F(OddOneOutTest, WrongPictureShakesWithoutPenaltyAndIgnoresARepeatTap) {
    open("OddOneOut", 5);
    until(2.0);
    std::vector<Picture> f = field();
    const Picture* odd = oddOf(f);
    ASSERT_NE(odd, nullptr);
    std::vector<const Picture*> wrong;
    for (const Picture& p : f)
        if (&p != odd) wrong.push_back(&p);
    const DumpNode first = wrong[0]->node;

    const double t = now();
    tap(first.x, first.y);
    EXPECT_EQ(plays("wrong_answer.mp3", t).size(), 1u);
    tap(first.x, first.y);  // still shaking: nothing
    EXPECT_EQ(plays("wrong_answer.mp3", t).size(), 1u);
    tap(wrong[1]->node.x, wrong[1]->node.y);  // another picture answers at once
    EXPECT_EQ(plays("wrong_answer.mp3", t).size(), 2u);
    wait(0.5);

    f = field();
    ASSERT_EQ(f.size(), 6u);
    EXPECT_FLOAT_EQ(f[0].node.x, first.x);  // shaken back into place
    EXPECT_FLOAT_EQ(f[0].node.scaleX, 1.0f);
    EXPECT_EQ(oddOf(f)->node.x, odd->node.x);  // same field: no penalty, no new deal
    tap(odd->node.x, odd->node.y);
    EXPECT_EQ(plays("Stack_Complete.mp3", t).size(), 1u);
}

TEST_F(OddOneOutTest, HintSendsAStarAndBlinksTheOddPictureEachTime) {
    open("OddOneOut", 9);
    until(2.0);
    const Picture* odd = oddOf(field());
    ASSERT_NE(odd, nullptr);
    const DumpNode oddNode = odd->node;

    const double t = now();
    tap(320, 60);
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
    EXPECT_EQ(find("scene ", t).size(), 0u);
    std::vector<DumpNode> stars = all("ParticleSystem", "Score_Star.plist");
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0].z, 10);
    wait(0.6);
    stars = all("ParticleSystem", "Score_Star.plist");
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_FLOAT_EQ(stars[0].x, oddNode.x);  // it reached the odd picture
    EXPECT_FLOAT_EQ(stars[0].y, oddNode.y);

    // Somewhere in the blink the odd picture is grey and fainter, and only it.
    bool dimmed = false;
    for (int i = 0; i < 40 && !dimmed; ++i) {
        wait(0.05);
        for (const Picture& p : field()) {
            if (p.node.x == oddNode.x && p.node.y == oddNode.y) {
                dimmed = dimmed || (p.node.r == 166 && p.node.opacity == 190);
            } else {
                EXPECT_EQ(p.node.r, 255);
            }
        }
    }
    EXPECT_TRUE(dimmed);

    wait(2.5);
    EXPECT_TRUE(all("ParticleSystem", "Score_Star.plist").empty());  // the star is finite
    for (const Picture& p : field()) {
        EXPECT_EQ(p.node.r, 255);
        EXPECT_EQ(p.node.opacity, p.node.x == oddNode.x && p.node.y == oddNode.y ? 254 : 255);
    }
    // Again, and twice quickly: a new star each time; the field is unchanged.
    tap(320, 60);
    wait(0.5);
    tap(320, 60);
    EXPECT_EQ(all("ParticleSystem", "Score_Star.plist").size(), 2u);
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 3u);
    EXPECT_EQ(int(field().size()), 6);
    EXPECT_TRUE(plays("Stack_Complete.mp3", t).empty());
}

TEST_F(OddOneOutTest, TheBlinkingOddPictureAnswersATap) {
    // The child taps the picture the hint points at while it blinks, after one hint or two.
    struct Case {
        int hints;
        double tapAfter;  // seconds after the last hint
    };
    for (const Case c : {Case{1, 0.5}, Case{1, 1.6}, Case{2, 2.4}}) {
        SCOPED_TRACE(std::to_string(c.hints) + " hints, tap after " + std::to_string(c.tapAfter) + " s");
        open("OddOneOut", 9);
        until(2.0);
        const Picture* odd = oddOf(field());
        ASSERT_NE(odd, nullptr);
        const DumpNode oddNode = odd->node;
        for (int h = 0; h < c.hints; ++h) {
            tap(320, 60);
            wait(0.3);
        }
        wait(c.tapAfter - 0.3);
        bool blinking = false;
        for (const Picture& p : field())
            if (p.node.x == oddNode.x && p.node.y == oddNode.y) blinking = p.node.actions > 0;
        ASSERT_TRUE(blinking);
        const double t = now();
        tap(oddNode.x, oddNode.y);
        EXPECT_EQ(plays("Stack_Complete.mp3", t).size(), 1u);
        EXPECT_TRUE(plays("wrong_answer.mp3", t).empty());
        for (const Picture& p : field())
            if (p.node.x == oddNode.x && p.node.y == oddNode.y) {
                EXPECT_EQ(p.node.r, 255);  // its blink stops with the answer
                EXPECT_EQ(p.node.opacity, 254);
            }
    }
}

TEST_F(OddOneOutTest, LockAfterARightAnswerAndThroughTheCelebration) {
    open("OddOneOut", 3);
    until(2.0);
    for (int win = 1; win <= 6; ++win) {
        SCOPED_TRACE("win " + std::to_string(win));
        const Picture* odd = oddOf(field());
        ASSERT_NE(odd, nullptr);
        const double t = now();
        const DumpNode o = odd->node;
        tap(o.x, o.y);
        // Locked: another picture and the hint do nothing.
        wait(0.5);
        tap(320, 60);
        EXPECT_TRUE(plays("Btn_tap.mp3", t).empty());
        if (win < 6) {
            wait(1.3);  // the new field is there at 1.5 s, the lock ends at 2 s
            EXPECT_EQ(int(field().size()), 6 + win);
            wait(1.5);
            continue;
        }
        wait(2.0);  // 2.5 s: still locked, dim sheet up, the old field still there
        tap(320, 60);
        EXPECT_TRUE(plays("Btn_tap.mp3", t).empty());
        EXPECT_EQ(int(field().size()), 11);
        EXPECT_TRUE(hasDimSheet());
        EXPECT_EQ(node("Black_Image.png").z, 3);
        EXPECT_TRUE(named("Effect.png").empty());  // no glow in this game
        const double clap = first("effect play \"effect_clap.mp3\"", t);
        EXPECT_NEAR(clap - t, 1.2, 0.05);
        wait(3.6);  // 6.1 s: the next field, one larger, and the sheet is gone
        EXPECT_EQ(int(field().size()), 12);
        EXPECT_FALSE(hasDimSheet());
        wait(2.0);
        tap(320, 60);
        EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
    }
}

}  // namespace
