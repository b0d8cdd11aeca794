// The drawing board: the opening rise, picking pencils through the stand, the two pencil
// sets, painting (read back from the canvas), the brush sound, delete, pages, the hint hand,
// and the cost of a long stroke.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/games/DrawingView/DrawingView.h"
#include "support/GameSceneTest.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"

namespace {

const float kSlotX[6] = {79, 175, 271, 367, 463, 559};
const eng::Vec2 kNextSet(540, 53), kPrevSet(100, 53), kDelete(547, 902), kPage(108, 902);
const eng::Vec2 kBack(82.77f, 1032.21f);

struct Rgba {
    int r, g, b, a;
};

class Drawing : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        open("DrawingView");
    }
    void tapAt(const eng::Vec2& p) { tap(p.x, p.y); }

    eng::RenderTexture* canvas() {
        eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        for (eng::Node* n : scene->getChildren().front()->getChildren())
            if (auto* rt = dynamic_cast<eng::RenderTexture*>(n)) return rt;
        return nullptr;
    }
    Rgba pixel(float x, float y) {
        unsigned char p[4] = {1, 1, 1, 1};
        eng::RenderTexture* rt = canvas();
        EXPECT_NE(rt, nullptr);
        if (rt) {
            EXPECT_TRUE(rt->readPixels(int(x), int(y), 1, 1, p));
        }
        return {p[0], p[1], p[2], p[3]};
    }
    // Painted pixels of the whole canvas.
    int paintedPixels() {
        eng::RenderTexture* rt = canvas();
        if (!rt) return -1;
        std::vector<unsigned char> all(size_t(rt->getPixelsWide() * rt->getPixelsHigh() * 4));
        EXPECT_TRUE(rt->readPixels(0, 0, rt->getPixelsWide(), rt->getPixelsHigh(), all.data()));
        int n = 0;
        for (size_t i = 3; i < all.size(); i += 4) n += all[i] != 0;
        return n;
    }
    void stroke(const std::vector<eng::Vec2>& points) {
        harness->touchDown(points.front().x, points.front().y);
        for (size_t i = 1; i < points.size(); ++i) harness->touchMove(points[i].x, points[i].y);
        harness->touchUp(points.back().x, points.back().y);
        harness->frames(1);
    }
    std::vector<DumpNode> pencils() {
        std::vector<DumpNode> r;
        for (int n = 1; n <= 12; ++n) r.push_back(one("Sprite", "Color_Pencil" + std::to_string(n) + ".png"));
        return r;
    }
    // Visibility of each pencil's glow (the child drawn right after it in the dump).
    std::vector<bool> glows() {
        std::vector<bool> r;
        std::vector<DumpNode> all = nodes();
        for (size_t i = 0; i + 1 < all.size(); ++i)
            if (all[i].name.rfind("Color_Pencil", 0) == 0 && all[i + 1].name == "Color_Pencil_glow.png")
                r.push_back(all[i + 1].visible);
        return r;
    }
    int liftedPencil() {
        auto p = pencils();
        int lifted = 0;
        for (int n = 1; n <= 12; ++n)
            if (std::fabs(p[size_t(n - 1)].y - DrawingView::kLiftedY) < 0.01f) lifted = lifted ? -1 : n;
        return lifted;
    }
    size_t taps(double after) { return plays("Btn_tap.mp3", after).size(); }
};

TEST_F(Drawing, OpeningRaisesTheFirstSetAndLiftsPencilOne) {
    until(1.5);
    auto p = pencils();
    for (int n = 1; n <= 12; ++n) {
        const DumpNode& pencil = p[size_t(n - 1)];
        EXPECT_FLOAT_EQ(pencil.x, kSlotX[(n - 1) % 6]) << n;
        float y = n == 1 ? 195.f : n <= 6 ? 148.f : -148.f;
        EXPECT_FLOAT_EQ(pencil.y, y) << "pencil " << n;
    }
    auto shadows = all("Sprite", "Color_Pencil_shadow.png");
    ASSERT_EQ(shadows.size(), 12u);
    for (size_t i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(shadows[i].y, i < 6 ? 66.f : -66.f) << i;
    std::vector<bool> g = glows();
    ASSERT_EQ(g.size(), 12u);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(g[i], i == 0) << i;
    for (const char* b : {"color_next.png", "color_pevt.png", "Color_delete_button.png", "Color_Page_next.png"})
        EXPECT_FLOAT_EQ(one("Sprite", b).scaleX, 1.f) << b;
    // One pencil sound per rising pencil, 0.08 s apart from 0.1 s.
    auto ups = plays("Pencil_Up.mp3");
    ASSERT_EQ(ups.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(timeOf(ups[i]) - opened, 0.1 + 0.08 * double(i), 0.02) << i;
    EXPECT_FALSE(one("Sprite", "Ind_Hand.png").visible);
}

TEST_F(Drawing, StandFrontCoversTheLowerPartOfThePencils) {
    until(1.5);
    double t = harness->time();
    // Pencil 3's box holds y 23..273; the stand's opaque front covers it below about y 113.
    tap(kSlotX[2], 60);
    tap(kSlotX[2], 100);
    harness->frames(10);
    EXPECT_EQ(taps(t), 0u);
    EXPECT_EQ(liftedPencil(), 1);
    // The stand's transparent top edge lets the pencil through.
    tap(kSlotX[2], 140);
    harness->frames(10);
    EXPECT_EQ(taps(t), 1u);
    EXPECT_EQ(liftedPencil(), 3);
    auto p = pencils();
    EXPECT_FLOAT_EQ(p[0].y, 148);
    std::vector<bool> g = glows();
    EXPECT_FALSE(g[0]);
    EXPECT_TRUE(g[2]);
    // Its visible upper part picks too.
    tap(kSlotX[4], 230);
    harness->frames(10);
    EXPECT_EQ(liftedPencil(), 5);
}

TEST_F(Drawing, SelectedMovingAndBusyPencilsAreNotPicked) {
    until(1.5);
    double t = harness->time();
    tap(kSlotX[0], 230);  // already selected
    harness->frames(10);
    EXPECT_EQ(taps(t), 0u);
    // A second pick during the 0.12 s busy time of the first does nothing.
    harness->touchDown(kSlotX[1], 230);
    harness->touchUp(kSlotX[1], 230);
    harness->touchDown(kSlotX[3], 230);
    harness->touchUp(kSlotX[3], 230);
    harness->frames(12);
    EXPECT_EQ(taps(t), 1u);
    EXPECT_EQ(liftedPencil(), 2);
    // Pencils of the hidden set are below the screen and cannot be reached; during a set
    // change the rising pencils are busy.
    tapAt(kNextSet);
    harness->frames(18);  // 0.3 s: pencils 7.. rising
    double during = harness->time();
    tap(kSlotX[1], 200);
    tap(kSlotX[4], 200);
    EXPECT_EQ(taps(during), 0u);
}

TEST_F(Drawing, SetButtonsToggleBetweenTheTwoSets) {
    until(1.5);
    tapAt(kNextSet);
    until(3.0);
    auto p = pencils();
    for (int n = 1; n <= 12; ++n) {
        float y = n == 7 ? 195.f : n > 6 ? 148.f : -148.f;
        EXPECT_FLOAT_EQ(p[size_t(n - 1)].y, y) << "pencil " << n;
    }
    std::vector<bool> g = glows();
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(g[i], i == 6) << i;
    EXPECT_EQ(plays("Pencil_Up.mp3", opened + 1.5).size(), 6u);
    // The previous-set button toggles too: back to set 1 with pencil 1 selected.
    tapAt(kPrevSet);
    until(4.5);
    EXPECT_EQ(liftedPencil(), 1);
    p = pencils();
    for (int n = 2; n <= 12; ++n) EXPECT_FLOAT_EQ(p[size_t(n - 1)].y, n <= 6 ? 148.f : -148.f) << n;
    // Whichever button: set 1 gives pencil 7, set 2 gives pencil 1.
    tapAt(kNextSet);
    until(6.0);
    EXPECT_EQ(liftedPencil(), 7);
    tapAt(kNextSet);
    until(7.5);
    EXPECT_EQ(liftedPencil(), 1);
}

TEST_F(Drawing, PreviousSetButtonKeepsTheBoardBusyForOneSecond) {
    // 0.8 s after a set change every pencil has settled; only the busy timer differs:
    // 0.68 s after the next-set button, 1 s after the previous-set button.
    struct Case {
        eng::Vec2 button;
        bool picks;
    };
    for (const Case& c : {Case{kNextSet, true}, Case{kPrevSet, false}}) {
        open("DrawingView");
        until(1.5);
        harness->touchDown(c.button.x, c.button.y);
        harness->touchUp(c.button.x, c.button.y);
        until(1.5 + 0.8);
        tap(kSlotX[2], 230);
        harness->frames(10);
        EXPECT_EQ(liftedPencil(), c.picks ? 9 : 7) << (c.picks ? "next" : "previous");
    }
}

TEST_F(Drawing, StrokePaintsTheSelectedColourUnderTheLineArt) {
    until(1.5);
    tap(kSlotX[2], 230);  // pencil 3: (47, 172, 234)
    until(2.0);
    EXPECT_EQ(paintedPixels(), 0);
    stroke({{150, 600}, {450, 600}});
    for (float x : {152.f, 300.f, 448.f}) {
        Rgba c = pixel(x, 600);
        // Overlapping stamps blend; allow the GPU's rounding of one step.
        EXPECT_NEAR(c.r, 47, 1) << x;
        EXPECT_NEAR(c.g, 172, 1) << x;
        EXPECT_NEAR(c.b, 234, 1) << x;
        EXPECT_EQ(c.a, 255) << x;
    }
    EXPECT_EQ(pixel(300, 640).a, 0);  // well away from the brush
    EXPECT_EQ(pixel(120, 600).a, 0);  // before the stroke's start
    // The line art lies above the canvas in the drawing order.
    std::vector<DumpNode> all = nodes();
    int canvasAt = -1, pageAt = -1;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].type == "RenderTexture") canvasAt = int(i);
        if (all[i].name == "Color_Page_1.png") pageAt = int(i);
    }
    EXPECT_GE(canvasAt, 0);
    EXPECT_GT(pageAt, canvasAt);
}

TEST_F(Drawing, TapsAndTinyMovesPaintNothing) {
    until(1.5);
    stroke({{300, 600}});
    stroke({{300, 600}, {301, 600}});
    stroke({{300, 700}, {300.6f, 700.6f}});
    EXPECT_EQ(paintedPixels(), 0);
    // Just over one unit gives the one stamp.
    stroke({{300, 500}, {301.5f, 500}});
    EXPECT_GT(paintedPixels(), 0);
    EXPECT_EQ(pixel(300, 500).a, 255);
}

TEST_F(Drawing, StrokeLeavingTheAreaPaintsOnlyInsideAndCutsTheSound) {
    until(1.5);
    double t = harness->time();
    harness->touchDown(450, 500);
    harness->touchMove(520, 500);  // inside: the sound starts
    auto brush = plays("Color_Brush.mp3", t);
    ASSERT_EQ(brush.size(), 1u);
    EXPECT_NE(brush[0].find("loop=1"), std::string::npos);
    int id = idOf(brush[0]);
    harness->touchMove(630, 500);  // outside: cut at once
    EXPECT_EQ(find("effect stop id=" + std::to_string(id), t).size(), 1u);
    harness->touchMove(640, 480);
    EXPECT_EQ(plays("Color_Brush.mp3", t).size(), 1u);  // not restarted outside
    harness->touchMove(500, 480);  // back inside: again
    auto again = plays("Color_Brush.mp3", t);
    ASSERT_EQ(again.size(), 2u);
    int id2 = idOf(again[1]);
    harness->touchUp(500, 480);
    harness->frames(1);
    EXPECT_EQ(find("effect stop id=" + std::to_string(id2), t).size(), 1u);
    EXPECT_FALSE(find("log Vec2(500.00,480.00)", t).empty());

    // Paint stops at x = 568 (inclusive), the stamps' reach aside.
    EXPECT_EQ(pixel(560, 500).a, 255);
    EXPECT_EQ(pixel(568, 500).a, 255);
    EXPECT_EQ(pixel(600, 500).a, 0);
    EXPECT_EQ(pixel(620, 480).a, 0);
    // The same at the top edge.
    stroke({{300, 900}, {300, 1000}});
    EXPECT_EQ(pixel(300, 925).a, 255);
    EXPECT_EQ(pixel(300, 960).a, 0);
}

TEST_F(Drawing, DeleteAndPageClearTheCanvasAtOnce) {
    until(1.5);
    stroke({{150, 600}, {450, 600}});
    ASSERT_GT(paintedPixels(), 0);
    double t = harness->time();
    harness->touchDown(kDelete.x, kDelete.y);
    EXPECT_EQ(paintedPixels(), 0);  // before any frame runs
    harness->touchUp(kDelete.x, kDelete.y);
    EXPECT_EQ(taps(t), 1u);

    stroke({{150, 600}, {450, 600}});
    ASSERT_GT(paintedPixels(), 0);
    harness->touchDown(kPage.x, kPage.y);
    EXPECT_EQ(paintedPixels(), 0);
    harness->touchUp(kPage.x, kPage.y);
    harness->frames(3);
    EXPECT_LT(one("Sprite", "Color_Page_1.png").opacity, 255);  // fading out
    harness->frames(30);
    DumpNode page = one("Sprite", "Color_Page_2.png");
    EXPECT_EQ(page.opacity, 255);
}

TEST_F(Drawing, TenPagesThenBackToTheFirst) {
    until(1.5);
    for (int expected = 2; expected <= 11; ++expected) {
        tapAt(kPage);
        harness->frames(30);  // the pulse (0.4 s) and the fade end
        int page = expected > 10 ? 1 : expected;
        EXPECT_EQ(all("Sprite", "Color_Page_" + std::to_string(page) + ".png").size(), 1u) << page;
    }
    // A tap during the button's pulse does nothing.
    double t = harness->time();
    tapAt(kPage);
    tapAt(kPage);
    harness->frames(30);
    EXPECT_EQ(taps(t), 1u);
    EXPECT_EQ(all("Sprite", "Color_Page_2.png").size(), 1u);
}

TEST_F(Drawing, HintHandSweepsAfterFiveSeconds) {
    until(5.1);
    DumpNode hand = one("Sprite", "Ind_Hand.png");
    EXPECT_TRUE(hand.visible);
    EXPECT_GT(hand.actions, 0);
    until(5.0 + 0.65 + 0.05);
    hand = one("Sprite", "Ind_Hand.png");
    EXPECT_NEAR(hand.x, 476.72f, 0.5f);
    EXPECT_NEAR(hand.y, 432.31f, 0.5f);
    // The first drag dismisses it for good.
    stroke({{200, 600}, {260, 600}});
    hand = one("Sprite", "Ind_Hand.png");
    EXPECT_FALSE(hand.visible);
    EXPECT_EQ(hand.tag, 5);
    EXPECT_EQ(hand.actions, 0);
}

TEST_F(Drawing, HintHandNeverShownAfterAnEarlyTapOrDrag) {
    struct Case {
        const char* what;
        std::vector<eng::Vec2> touch;
    };
    const Case cases[] = {
        {"delete", {kDelete}},
        {"page", {kPage}},
        {"next set", {kNextSet}},
        {"pencil", {{kSlotX[3], 230}}},
        {"drag", {{200, 600}, {300, 620}}},
    };
    for (const Case& c : cases) {
        open("DrawingView");
        until(1.5);
        stroke(c.touch);
        until(8.0);
        DumpNode hand = one("Sprite", "Ind_Hand.png");
        EXPECT_FALSE(hand.visible) << c.what;
        EXPECT_EQ(hand.tag, 5) << c.what;
    }
}

TEST_F(Drawing, BackButtonOnTouchDownAndBackKey) {
    until(1.5);
    double t = harness->time();
    harness->touchDown(kBack.x, kBack.y);  // reacts on the touch's start
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 1u);
    EXPECT_EQ(taps(t), 1u);
    run("dialog no");
    harness->touchUp(kBack.x, kBack.y);
    harness->frames(2);
    run("key back");
    harness->frames(2);
    EXPECT_GE(first("scene Loading_Screen", t), t);
}

TEST_F(Drawing, ALongStrokeInOneMoveEventPaintsItsWholeLength) {
    // A finger that jumps 400 units between two events (a slow device, a fast swipe) still
    // paints a line without gaps, back and forth; its cost is the benchmark's "stroke" line.
    until(1.5);
    tap(kSlotX[2], 230);
    until(2.0);
    stroke({{100, 600}, {500, 600}, {100, 600}});
    for (float x = 102; x <= 498; x += 4) {
        Rgba c = pixel(x, 600);
        EXPECT_EQ(c.a, 255) << x;
        EXPECT_NEAR(c.b, 234, 1) << x;
    }
    EXPECT_EQ(pixel(300, 650).a, 0);  // one line, not a smear over the board
}

}  // namespace
