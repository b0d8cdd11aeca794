// The pop-it board: the ten boards as laid out (each bubble inside its outline), popping once
// with a sound, the celebration when all are popped (its dim sheet gone once hidden), the reset
// wave row by row, next and previous stopping at the ends behind the flash, the back button.
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/games/Pop_It_Play/Pop_It_Play.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "support/RisingGameTest.h"

namespace {

constexpr float kNext[2] = {528, 240};
constexpr float kPrev[2] = {99, 240};
constexpr float kReset[2] = {320, 90};
constexpr float kBack[2] = {82.77f, 1032.21f};

class PopIt : public RisingGameTest {
protected:
    Pop_It_Play* open() {
        GameSceneTest::open("Pop_It_Play");
        return layer<Pop_It_Play>();
    }
    // Bubble tops (state 2 or 3 pictures) and bases (state 1), in bubble order.
    static std::vector<eng::Sprite*> bubbles(const Pop_It_Play* v, bool tops = true) {
        std::vector<eng::Sprite*> r;
        for (eng::Sprite* s : objects(v, "Pop_Button_")) {
            const bool base = s->getFileName().substr(s->getFileName().size() - 6) == "_1.png";
            if (base != tops) r.push_back(s);
        }
        return r;
    }
    static eng::Sprite* picture(const Pop_It_Play* v, const std::string& file) {
        for (eng::Node* c : v->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(c))
                if (s->getFileName() == file) return s;
        return nullptr;
    }
    static eng::Sprite* outline(const Pop_It_Play* v) {
        for (eng::Sprite* s : objects(v, "Pop_Img_")) return s;
        return nullptr;
    }
    void tapAt(const float p[2]) { tap(p[0], p[1]); }
    void tapBubble(const eng::Sprite* s) { tap(s->getPositionX(), s->getPositionY()); }
    int pops(double after) { return int(plays("Popit_Tap_Sound.mp3", after).size()); }
    // Next, then past the 1 s lock.
    void next() {
        tapAt(kNext);
        wait(1.05);
    }
};

TEST_F(PopIt, EveryBoardIsLaidOutByItsTableWithEachBubbleInsideItsOutline) {
    Pop_It_Play* v = open();
    for (int shape = 1; shape <= 10; ++shape) {
        SCOPED_TRACE(shape);
        if (shape > 1) next();
        std::vector<eng::Sprite*> tops = bubbles(v), bases = bubbles(v, false);
        ASSERT_EQ(int(tops.size()), Pop_It_Play::kBubbleCounts[shape]);
        ASSERT_EQ(bases.size(), tops.size());
        eng::Sprite* img = outline(v);
        ASSERT_NE(img, nullptr);
        ASSERT_EQ(img->getFileName(), "Pop_Img_" + std::to_string(shape) + ".png");
        EXPECT_FLOAT_EQ(img->getPositionY(), 568 + 25);

        std::ifstream in(std::string(TOYPHONE_ASSET_DIR) + "/" + img->getFileName(), std::ios::binary);
        std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        eng::Image pic;
        ASSERT_TRUE(pic.initWithPngData(png.data(), png.size()));
        const eng::Rect box = img->getBoundingBox();
        auto opaqueAt = [&](float x, float y) {
            const int col = int(x - box.origin.x), row = int(box.origin.y + box.size.height - y);
            if (col < 0 || row < 0 || col >= pic.width() || row >= pic.height()) return false;
            return pic.pixels()[size_t((row * pic.width() + col) * 4 + 3)] == 255;
        };
        for (size_t i = 0; i < tops.size(); ++i) {
            eng::Sprite* t = tops[i];
            EXPECT_EQ(t->getOpacity(), 255);
            EXPECT_EQ(t->getPosition(), bases[i]->getPosition());
            const std::string colour = std::to_string(t->getTag());
            EXPECT_EQ(t->getFileName(), "Pop_Button_" + colour + "_2.png");
            EXPECT_EQ(bases[i]->getFileName(), "Pop_Button_" + colour + "_1.png");
            // The outline lies under the whole bubble.
            const float r = t->getContentSize().width / 2;
            for (auto [dx, dy] : {std::pair{0.f, 0.f}, {-r, 0.f}, {r, 0.f}, {0.f, -r}, {0.f, r}}) {
                EXPECT_TRUE(opaqueAt(t->getPositionX() + dx, t->getPositionY() + dy)) << "bubble " << i + 1;
            }
            if (i > 0) {
                EXPECT_GE(t->getTag(), tops[i - 1]->getTag());  // rows from the top
            }
        }
        // Spot checks of the table: the first bubble and, per shape, a telling pair.
        if (shape == 1) {
            EXPECT_FLOAT_EQ(tops[0]->getPositionX(), 94.72f);
            EXPECT_FLOAT_EQ(tops[0]->getPositionY(), 844.48f);
            EXPECT_NEAR(tops[5]->getPositionX(), 94.72f + 5 * (tops[0]->getContentSize().width + 14), 1e-3);
            EXPECT_FLOAT_EQ(tops[35]->getPositionY(), 377.48f);
            // Six about centred on the screen: the pictures are as wide as the rows need.
            EXPECT_NEAR((tops[0]->getPositionX() + tops[5]->getPositionX()) / 2, 320.f, 3.f);
        }
        if (shape == 4) {  // row 3 (bubbles 7 and 8) touch: gap 0
            EXPECT_FLOAT_EQ(tops[7]->getPositionX() - tops[6]->getPositionX(), tops[6]->getContentSize().width);
            EXPECT_EQ(tops[6]->getTag(), 3);
        }
        if (shape == 6) {  // row 1: two bubbles far apart
            EXPECT_FLOAT_EQ(tops[0]->getPositionX(), 131.19f);
            EXPECT_FLOAT_EQ(tops[1]->getPositionX(), 490.92f);
            EXPECT_EQ(tops[1]->getTag(), 1);
        }
        if (shape == 9) {  // row 6: two single bubbles at their own heights
            EXPECT_EQ(tops[17]->getPosition(), eng::Vec2(168.53f, 381.82f));
            EXPECT_EQ(tops[18]->getPosition(), eng::Vec2(471.46f, 378.67f));
            EXPECT_EQ(tops[18]->getTag(), 6);
        }
    }
}

TEST_F(PopIt, ABubblePopsOnceWithItsSoundAndOnlyARaisedOneAnswers) {
    Pop_It_Play* v = open();
    wait(0.1);
    std::vector<eng::Sprite*> tops = bubbles(v);
    const double t0 = now();
    tapBubble(tops[7]);
    EXPECT_EQ(pops(t0), 1);
    EXPECT_EQ(tops[7]->getOpacity(), 254);
    EXPECT_EQ(tops[7]->getFileName(), "Pop_Button_2_3.png");
    tapBubble(tops[7]);
    EXPECT_EQ(pops(t0), 1);
    tap(320, 300);  // below the board
    tap(30, 600);   // beside it
    EXPECT_EQ(pops(t0), 1);
    int popped = 0;
    for (eng::Sprite* t : tops) popped += t->getOpacity() == 254;
    EXPECT_EQ(popped, 1);
    EXPECT_FALSE(find("log Vec2(94.72,844.48);", t0).empty());
}

TEST_F(PopIt, EveryBubbleOfEveryShapePopsOnceAndTheLastCelebrates) {
    Pop_It_Play* v = open();
    for (int shape = 1; shape <= 10; ++shape) {
        SCOPED_TRACE(shape);
        if (shape > 1) next();
        std::vector<eng::Sprite*> tops = bubbles(v);
        const double t0 = now();
        for (size_t i = 0; i + 1 < tops.size(); ++i) tapBubble(tops[i]);
        EXPECT_EQ(pops(t0), int(tops.size()) - 1);
        EXPECT_TRUE(find("log View...Done....", t0).empty());
        tapBubble(tops.back());
        EXPECT_EQ(pops(t0), int(tops.size()));
        EXPECT_EQ(find("log View...Done....", t0).size(), 1u);
        for (eng::Sprite* t : tops) EXPECT_EQ(t->getOpacity(), 254);
        wait(7.0);  // the celebration's lock
    }
}

TEST_F(PopIt, TheFullBoardCelebratesRefusesTouchesAndLeavesNoDimSheetBehind) {
    Pop_It_Play* v = open();
    wait(0.1);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::vector<eng::Sprite*> tops = bubbles(v);
        for (eng::Sprite* t : tops) tapBubble(t);
        const double t0 = now() - 2 * kFrame;  // the last pop, at the touch of the last tap
        ASSERT_EQ(find("log View...Done....", t0).size(), 1u);
        eng::Sprite* dim = picture(v, "Black_Image.png");
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->getLocalZOrder(), 2);
        EXPECT_EQ(picture(v, "Effect.png")->getOpacity(), 0);  // no glow
        waitUntil(t0 + 1.35);
        EXPECT_EQ(dim->getOpacity(), 180);
        EXPECT_NEAR(first("effect play \"effect_clap.mp3\"", t0) - t0, 1.2, 2 * kFrame);
        // Refused while the 6.5 s lock runs: reset does nothing.
        waitUntil(t0 + 6.3);
        double t = now();
        tapAt(kReset);
        EXPECT_TRUE(plays("Btn_tap.mp3", t).empty());
        EXPECT_EQ(tops[0]->getOpacity(), 254);
        // Hidden at 5.6 s and gone; after the lock reset answers and the board stays till then.
        EXPECT_EQ(picture(v, "Black_Image.png"), nullptr);
        waitUntil(t0 + 6.6);
        t = now();
        tapAt(kReset);
        EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
        wait(1.5);
        for (eng::Sprite* s : tops) EXPECT_EQ(s->getOpacity(), 255);
    }
}

TEST_F(PopIt, ResetRaisesThePoppedBubblesRowByRow) {
    Pop_It_Play* v = open();
    wait(0.1);
    std::vector<eng::Sprite*> tops = bubbles(v), bases = bubbles(v, false);
    // Rows 1 and 3 of shape 1 (bubbles 1..6 and 13..18), all but bubble 2 of row 1.
    std::vector<int> popped = {1, 3, 4, 5, 6, 13, 14, 15, 16, 17, 18};
    for (int i : popped) tapBubble(tops[size_t(i - 1)]);
    const double t0 = now();
    tapAt(kReset);
    const double pressed = t0 + kFrame;  // the touch ends on the tap's second frame
    EXPECT_EQ(plays("Btn_tap.mp3", t0).size(), 1u);
    EXPECT_EQ(tops[1]->getNumberOfRunningActions(), 0);  // never popped: not in the wave
    EXPECT_EQ(tops[2]->getNumberOfRunningActions(), 1);
    // Sample when each bubble's picture comes back.
    std::vector<double> raisedAt(tops.size(), -1);
    while (now() < pressed + 0.5) {
        for (size_t i = 0; i < tops.size(); ++i)
            if (raisedAt[i] < 0 && tops[i]->getOpacity() == 255) raisedAt[i] = now();
        harness->frames(1);
    }
    auto riseOf = [&](int i) { return raisedAt[size_t(i - 1)] - pressed; };
    EXPECT_LT(riseOf(1), 2 * kFrame);
    for (int i : {3, 4, 5, 6, 13}) EXPECT_NEAR(riseOf(i), 0.12, 2 * kFrame) << i;
    for (int i : {14, 15, 16, 17, 18}) EXPECT_NEAR(riseOf(i), 0.24, 2 * kFrame) << i;
    for (int i : popped) {
        EXPECT_EQ(tops[size_t(i - 1)]->getFileName(), "Pop_Button_" + std::to_string(tops[size_t(i - 1)]->getTag()) + "_2.png");
        EXPECT_FLOAT_EQ(tops[size_t(i - 1)]->getScale(), 1.f);
        EXPECT_FLOAT_EQ(bases[size_t(i - 1)]->getScale(), 1.f);
    }
    // The scene is busy for the wave (0.24 + 0.12) and the 0.4 s side by side: pops wait.
    EXPECT_EQ(pops(pressed), 0);
}

TEST_F(PopIt, ResetWithNothingPoppedChangesNothingAndIsBusyForAWhile) {
    Pop_It_Play* v = open();
    wait(0.1);
    const double t0 = now();
    tapAt(kReset);
    std::vector<eng::Sprite*> tops = bubbles(v);
    waitUntil(t0 + 0.3);
    tapBubble(tops[0]);
    EXPECT_EQ(pops(t0), 0);  // refused: still busy
    waitUntil(t0 + 0.45);
    tapBubble(tops[0]);
    EXPECT_EQ(pops(t0), 1);
    for (size_t i = 1; i < tops.size(); ++i) EXPECT_EQ(tops[i]->getOpacity(), 255);
}

TEST_F(PopIt, NextAndPreviousFlashRebuildAndStopAtTheEnds) {
    Pop_It_Play* v = open();
    wait(0.1);
    eng::Sprite* nextBtn = picture(v, "color_next.png");
    eng::Sprite* prevBtn = picture(v, "color_pevt.png");
    ASSERT_NE(nextBtn, nullptr);
    ASSERT_NE(prevBtn, nullptr);
    EXPECT_EQ(prevBtn->getOpacity(), 220);
    EXPECT_EQ(prevBtn->getColor(), eng::Color3B(166, 166, 166));
    EXPECT_EQ(nextBtn->getOpacity(), 255);

    // Previous at shape 1 does nothing.
    double t = now();
    tapAt(kPrev);
    EXPECT_TRUE(plays("Btn_tap.mp3", t).empty());
    EXPECT_EQ(outline(v)->getFileName(), "Pop_Img_1.png");

    // Next with a popped bubble: the flash peaks at 0.5 s, when the new board is built unpopped.
    tapBubble(bubbles(v)[0]);
    t = now();
    tapAt(kNext);
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
    EXPECT_EQ(prevBtn->getOpacity(), 255);
    EXPECT_EQ(prevBtn->getColor(), eng::Color3B::WHITE);
    eng::Sprite* flash = picture(v, "Effect.png");
    // The glow's nearly white middle (alpha 219 and more within 126 of its 400 half-width)
    // reaches every corner of the board's outline picture.
    const eng::Rect board = outline(v)->getBoundingBox();
    const float core = flash->getBoundingBox().size.width / 2 * 126.f / 400.f;
    for (const eng::Vec2& corner : {eng::Vec2(board.getMinX(), board.getMinY()), eng::Vec2(board.getMaxX(), board.getMinY()),
                                    eng::Vec2(board.getMinX(), board.getMaxY()), eng::Vec2(board.getMaxX(), board.getMaxY())})
        EXPECT_LE(corner.distance(flash->getPosition()), core) << corner.x << "," << corner.y;
    waitUntil(t + kFrame + 0.48);
    EXPECT_EQ(outline(v)->getFileName(), "Pop_Img_1.png");
    waitUntil(t + kFrame + 0.52);
    EXPECT_EQ(flash->getOpacity(), 255);
    EXPECT_EQ(outline(v)->getFileName(), "Pop_Img_2.png");
    ASSERT_EQ(bubbles(v).size(), 26u);
    for (eng::Sprite* s : bubbles(v)) EXPECT_EQ(s->getOpacity(), 255);
    // The next press waits for the 1 s lock.
    tapAt(kNext);
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
    wait(0.6);
    EXPECT_EQ(flash->getOpacity(), 0);

    for (int shape = 3; shape <= 10; ++shape) next();
    EXPECT_EQ(outline(v)->getFileName(), "Pop_Img_10.png");
    EXPECT_EQ(nextBtn->getOpacity(), 220);
    EXPECT_EQ(nextBtn->getColor(), eng::Color3B(166, 166, 166));
    t = now();
    tapAt(kNext);
    wait(1.05);
    EXPECT_TRUE(plays("Btn_tap.mp3", t).empty());
    EXPECT_EQ(outline(v)->getFileName(), "Pop_Img_10.png");

    tapAt(kPrev);
    wait(1.05);
    EXPECT_EQ(outline(v)->getFileName(), "Pop_Img_9.png");
    EXPECT_EQ(nextBtn->getOpacity(), 255);
    EXPECT_EQ(nextBtn->getColor(), eng::Color3B::WHITE);
    EXPECT_EQ(bubbles(v).size(), 19u);
    EXPECT_EQ(bubbles(v, false).size(), 19u);  // the old board's sprites are gone
}

TEST_F(PopIt, TheBackButtonLocksAsksTheHostAndReEntryStartsAtShapeOne) {
    Pop_It_Play* v = open();
    wait(0.1);
    next();
    next();
    EXPECT_EQ(outline(v)->getFileName(), "Pop_Img_3.png");
    double t = now();
    tapAt(kBack);
    EXPECT_EQ(plays("Btn_tap.mp3", t).size(), 1u);
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 1u);
    run("dialog no");
    waitUntil(t + 1.3);
    tapBubble(bubbles(v)[0]);
    EXPECT_EQ(pops(t), 0);  // the 1.5 s lock
    waitUntil(t + 1.6);
    tapBubble(bubbles(v)[0]);
    EXPECT_EQ(pops(t), 1);

    t = now();
    run("key back");
    EXPECT_GE(first("scene Loading_Screen", t), 0);
    run("game 15");
    run("frames 2");
    ASSERT_GE(first("scene Pop_It_Play", t), 0);
    wait(0.5);
    Pop_It_Play* again = layer<Pop_It_Play>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(outline(again)->getFileName(), "Pop_Img_1.png");
    EXPECT_EQ(bubbles(again).size(), 36u);
    for (eng::Sprite* s : bubbles(again)) EXPECT_EQ(s->getOpacity(), 255);
}

}  // namespace
