// The tracing game through the harness: the reveal, following a route dot by dot to the
// character's hop, the celebration and the next picture; strays, lifting the finger, the hint
// hand, the back button and key; every route walked to its end.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/games/Tracing/Tracing.h"
#include "Classes/games/Tracing/TracingRoutes.h"
#include "Classes/shell/GameGlobals.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "Classes/kit/GameKit.h"
#include "support/GameSceneTest.h"
#include "support/DrawnBox.h"
#include "support/PictureAlpha.h"

namespace {

const eng::Color3B kGrey(89, 89, 89);
const eng::Vec2 kBack(82.77f, 1032.21f);
const char* const kTick = "audio effect play \"Dot_Move.mp3\"";
const char* const kWrong = "audio effect play \"wrong_answer.mp3\"";

class TracingTest : public GameSceneTest {
protected:
    // Opens picture `picture` on a fresh harness and runs its first frame. Another screen size
    // launches the app first, so the start-up computes the fit scales the layer applies.
    void open(int picture = 1, int screenW = 640, int screenH = 1136) {
        if (screenW == 640 && screenH == 1136) {
            startFresh();
        } else {
            harness.reset();
            eng::Director::getInstance()->reset();
            resetGameGlobals();
            launch(screenW, screenH);
        }
        Tracing_No = picture;
        path = Tracing::buildPath(picture);
        opened = harness->time();
        run("scene Tracing");
        harness->frames(1);
    }

    // Touches at layer points: the harness takes design points of the stretched screen, and
    // the layer is squeezed about the centre by the fit scales.
    static eng::Vec2 onScreen(const eng::Vec2& p) {
        return {320 + (p.x - 320) * mrXscale, 568 + (p.y - 568) * mrYscale};
    }
    void down(const eng::Vec2& p) { harness->touchDown(onScreen(p).x, onScreen(p).y), harness->frames(1); }
    void move(const eng::Vec2& p) { harness->touchMove(onScreen(p).x, onScreen(p).y), harness->frames(1); }
    void up(const eng::Vec2& p) { harness->touchUp(onScreen(p).x, onScreen(p).y), harness->frames(1); }
    eng::Vec2 start() const { return TracingRoutes::places(Tracing_No).startArea; }
    // Finger down on the start area, then along the path points from..to (inclusive).
    void traceTo(size_t to, size_t from = 1) {
        down(start());
        for (size_t i = from; i <= to; ++i) move(path[i]);
    }

    // The trace dots in path order (the two markers stand at z -1).
    std::vector<DumpNode> dots() {
        std::vector<DumpNode> r;
        for (const DumpNode& n : nodes())
            if (n.name == "dot.png" && n.z == 0) r.push_back(n);
        return r;
    }
    static bool isColour(const DumpNode& n, const eng::Color3B& c) { return n.r == c.r && n.g == c.g && n.b == c.b; }
    // Dots below `white` are white, the rest grey; all at full opacity.
    void expectLitBelow(size_t white) {
        std::vector<DumpNode> d = dots();
        ASSERT_EQ(d.size(), path.size());
        for (size_t i = 0; i < d.size(); ++i) {
            EXPECT_TRUE(isColour(d[i], i < white ? eng::Color3B::WHITE : kGrey)) << "dot " << i << " of " << white;
            EXPECT_EQ(d[i].opacity, 255) << "dot " << i;
        }
    }
    std::string picture(const std::string& prefix) const { return prefix + std::to_string(Tracing_No) + ".png"; }
    // A point 70 units to the side of the route, level with path point i, away from other strokes.
    static eng::Vec2 beside(const eng::Vec2& p, float dx) { return {p.x + dx, p.y}; }

    std::vector<eng::Vec2> path;
};

TEST_F(TracingTest, SceneBuildsTheFrameRouteCharacterAndGoal) {
    open(1);
    std::vector<DumpNode> all = nodes();
    const TracingPlaces& places = TracingRoutes::places(1);

    DumpNode bg = node("Tracing_Bg_1.png");
    EXPECT_FLOAT_EQ(bg.x, 320);
    EXPECT_FLOAT_EQ(bg.y, 548);
    EXPECT_TRUE(named("Phone_SCREEN.png").empty());
    EXPECT_EQ(node("Main_Phone_1.png").z, 3);
    for (const char* frame : {"Phone_Top_blue.png", "Phone_Frame.png", "Phone_Top_Back.png"}) EXPECT_EQ(node(frame).z, 0);

    for (const char* p : {"Tracing_Path1.png", "Tracing_Path_Color1.png"}) {
        DumpNode n = node(p);
        EXPECT_FLOAT_EQ(n.x, 314.21f);
        EXPECT_FLOAT_EQ(n.y, 506.47f);
        EXPECT_EQ(n.z, 0);
    }
    EXPECT_TRUE(node("Tracing_Path1.png").visible);
    EXPECT_FALSE(node("Tracing_Path_Color1.png").visible);

    DumpNode area = node("Color_Brush_Size_1.png");
    EXPECT_FALSE(area.visible);
    EXPECT_EQ(area.z, 10);
    EXPECT_FLOAT_EQ(area.scaleX, 2);
    EXPECT_FLOAT_EQ(area.x, places.startArea.x);

    DumpNode goal = node("Tracing_Item1.png");
    EXPECT_FLOAT_EQ(goal.x, 485);
    EXPECT_FLOAT_EQ(goal.scaleX, 0);
    DumpNode character = node("Tracing_Char1.png");
    EXPECT_EQ(character.z, 300);
    EXPECT_FLOAT_EQ(character.x, 179.44f);
    EXPECT_FLOAT_EQ(character.y, 871.25f);

    std::vector<DumpNode> markers;
    for (const DumpNode& n : all)
        if (n.name == "dot.png" && n.z == -1) markers.push_back(n);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_TRUE(isColour(markers[0], eng::Color3B::BLACK));  // the progress marker, on point 0
    EXPECT_FLOAT_EQ(markers[0].x, path[0].x);
    EXPECT_FLOAT_EQ(markers[0].scaleX, 1);
    EXPECT_FLOAT_EQ(markers[1].x, -5000);
    EXPECT_FLOAT_EQ(markers[1].y, -8000);

    DumpNode hand = node("Ind_Hand.png");
    EXPECT_FALSE(hand.visible);
    EXPECT_NEAR(hand.anchorX, GameKit::kHandFingertip.x, 0.01);  // the dump rounds it
    EXPECT_NEAR(hand.anchorY, GameKit::kHandFingertip.y, 0.01);
    EXPECT_FLOAT_EQ(hand.x, 100);
    EXPECT_FLOAT_EQ(hand.y, 540);

    std::vector<DumpNode> d = dots();
    ASSERT_EQ(d.size(), 97u);
    for (size_t i = 0; i < d.size(); ++i) {
        EXPECT_NEAR(d[i].x, path[i].x, 0.006) << i;  // dump positions have two decimals
        EXPECT_NEAR(d[i].y, path[i].y, 0.006) << i;
        EXPECT_TRUE(isColour(d[i], kGrey)) << i;
    }
}

// Dots show one after another (t(i) = 0.01 + 0.006 i from the scene's first frame); the goal
// pops after the last one.
TEST_F(TracingTest, DotsRevealInOrderAndTheGoalPopsAfterTheLast) {
    open(1);
    waitUntil(opened + 0.3);
    std::vector<DumpNode> d = dots();
    const size_t shown = size_t((0.3 - 0.01) / 0.006);
    EXPECT_EQ(d[shown - 4].opacity, 255);
    EXPECT_EQ(d[shown + 2].opacity, 0);
    for (size_t i = 1; i < d.size(); ++i) EXPECT_LE(d[i].opacity, d[i - 1].opacity) << "dot " << i;
    EXPECT_GT(node("Tracing_Char1.png").scaleX, 0.5f);  // the character pops in at once

    waitUntil(opened + 0.585);
    EXPECT_EQ(dots().back().opacity, 0);
    EXPECT_EQ(dots()[95].opacity, 255);
    EXPECT_FLOAT_EQ(node("Tracing_Item1.png").scaleX, 0);
    waitUntil(opened + 0.63);
    EXPECT_EQ(dots().back().opacity, 255);
    EXPECT_GT(node("Tracing_Item1.png").scaleX, 0.f);
    waitUntil(opened + 0.592 + 0.3 + 2 * kFrame);
    EXPECT_FLOAT_EQ(node("Tracing_Item1.png").scaleX, 1);
    EXPECT_FLOAT_EQ(node("Tracing_Char1.png").scaleX, 1);
}

TEST_F(TracingTest, FollowingRouteOneLightsTheDotsHopsCelebratesAndOpensPictureTwo) {
    open(1);
    wait(1);
    const double began = now();
    down(start());
    for (size_t k = 1; k + 3 < path.size(); ++k) {
        const size_t before = find(kTick, began).size();
        move(path[k]);
        ASSERT_EQ(find(kTick, began).size(), before + 1) << "point " << k;
        if (k % 20 == 0) expectLitBelow(k);
    }
    EXPECT_TRUE(find("log FinalPath", began).empty());
    const double done = now();
    move(path[94]);  // N - 3: the first of the last three
    ASSERT_EQ(find("log FinalPath 95....97", done).size(), 1u);
    expectLitBelow(path.size());
    move(path[96]);  // finished: further moves change nothing
    EXPECT_EQ(find(kTick, done).size(), 1u);
    EXPECT_TRUE(find(kWrong, began).empty());
    EXPECT_TRUE(find("vibrate", began).empty());
    up(path[96]);

    EXPECT_EQ(node("Tracing_Char1.png").z, 2);
    waitUntil(done + 0.1 + 96 * 0.006 + 2 * kFrame);
    DumpNode character = node("Tracing_Char1.png");
    EXPECT_NEAR(character.x, path.back().x, 0.006);
    EXPECT_NEAR(character.y, path.back().y, 0.006);
    EXPECT_EQ(character.actions, 0);
    DumpNode dim = node("Black_Image.png");
    EXPECT_EQ(dim.z, 2);

    const double clap = runUntil("audio effect play \"effect_clap.mp3\"", 2);
    EXPECT_NEAR(clap - done, 1.2, 2 * kFrame);
    EXPECT_GE(first("audio effect play \"Odd_One_Out_Particle.mp3\"", clap), 0);
    EXPECT_EQ(named("FullScreen.plist").size(), 1u);
    EXPECT_EQ(node("FullScreen.plist").z, 3);
    wait(0.15);  // the dimming fades in from 1.0 s to 1.3 s
    EXPECT_EQ(node("Black_Image.png").opacity, 180);

    const double next = runUntil("scene Tracing", 7);
    EXPECT_NEAR(next - done, 6.7, 2 * kFrame);
    EXPECT_EQ(Tracing_No, 2);
    wait(0.5);
    EXPECT_EQ(named("Tracing_Bg_2.png").size(), 1u);
    EXPECT_EQ(dots().size(), 138u);
}

TEST_F(TracingTest, SlidingBackTurnsTheDotsAheadGreyAgain) {
    open(1);
    wait(1);
    traceTo(30);
    expectLitBelow(30);
    const double t = now();
    move(path[12]);
    expectLitBelow(12);
    move(path[12]);  // no new nearest point: no tick
    EXPECT_EQ(find(kTick, t).size(), 1u);
    move(path[40]);  // a jump along the route is followed as well
    expectLitBelow(40);
}

TEST_F(TracingTest, StrayBlinksVibratesScoldsMarksAndStartsOver) {
    open(1);
    wait(1);
    traceTo(25);  // on the right-hand stroke, going down
    const double t = now();
    const eng::Vec2 off = beside(path[25], 70);
    move(off);
    EXPECT_EQ(find(kWrong, t).size(), 1u);
    EXPECT_EQ(find("vibrate 1.000", t).size(), 1u);
    EXPECT_EQ(find("log dis...70", t).size(), 1u);
    DumpNode mark = node("Find_Close.png");
    EXPECT_EQ(mark.z, 5);
    EXPECT_NEAR(mark.x, off.x, 0.01);
    EXPECT_NEAR(mark.y, off.y, 0.01);
    EXPECT_EQ(mark.actions, 2);  // the wiggle and the scale run side by side
    expectLitBelow(0);
    EXPECT_EQ(node("Tracing_Path_Color1.png").actions, 1);

    // Later moves of the same touch do nothing.
    const double after = now();
    move(path[26]);
    move(path[27]);
    EXPECT_TRUE(find(kTick, after).empty());
    expectLitBelow(0);
    up(path[27]);

    // The coloured route shows within the blink and ends hidden; the mark is gone.
    bool seen = false;
    while (now() < t + 1.7) {
        seen = seen || node("Tracing_Path_Color1.png").visible;
        wait(0.05);
    }
    EXPECT_TRUE(seen);
    wait(0.1);
    EXPECT_FALSE(node("Tracing_Path_Color1.png").visible);
    EXPECT_EQ(node("Tracing_Path_Color1.png").actions, 0);
    EXPECT_TRUE(named("Find_Close.png").empty());

    // The hint comes back 10 s after the stray.
    waitUntil(t + 10 - 2 * kFrame);
    EXPECT_FALSE(node("Ind_Hand.png").visible);
    waitUntil(t + 10 + 2 * kFrame);
    EXPECT_TRUE(node("Ind_Hand.png").visible);
}

TEST_F(TracingTest, SecondStrayWhileTheRouteBlinksOnlyTicks) {
    open(1);
    wait(1);
    traceTo(25);
    const double firstStray = now();
    move(beside(path[25], 70));
    up(beside(path[25], 70));
    ASSERT_EQ(find(kWrong, firstStray).size(), 1u);
    wait(0.5);
    const double t = now();
    traceTo(20);
    move(beside(path[20], 70));
    EXPECT_FALSE(find(kTick, t).empty());
    EXPECT_TRUE(find(kWrong, t).empty());
    EXPECT_TRUE(find("vibrate", t).empty());
    for (const DumpNode& mark : named("Find_Close.png")) EXPECT_NE(mark.y, beside(path[20], 70).y);  // no second mark
    expectLitBelow(0);
    // Still cancelled: the same touch traces nothing more.
    move(path[21]);
    expectLitBelow(0);
    up(path[21]);

    // The second trace's start cancelled the first stray's hint and the second stray armed
    // none, so the hand stays away.
    waitUntil(firstStray + 10 + 3 * kFrame);
    EXPECT_FALSE(node("Ind_Hand.png").visible);
    waitUntil(t + 10 + 3 * kFrame);
    EXPECT_FALSE(node("Ind_Hand.png").visible);
}

TEST_F(TracingTest, LiftingTheFingerMidRouteCancelsSilently) {
    open(1);
    wait(1);
    traceTo(40);
    const double t = now();
    up(path[40]);
    expectLitBelow(0);
    EXPECT_TRUE(find("audio effect", t).empty());
    EXPECT_TRUE(find("vibrate", t).empty());
    EXPECT_TRUE(named("Find_Close.png").empty());
    EXPECT_FALSE(node("Tracing_Path_Color1.png").visible);
    EXPECT_GE(first("log Vec2(179.44,871.25)", t), 0);  // the character's place
    // The trace began, so no hint comes back: not at 10 s, nor 5 s after a sweep would end.
    waitUntil(opened + 10 + 97 * 0.04 + 5 + 1);
    EXPECT_FALSE(node("Ind_Hand.png").visible);
    // A new trace from the start works as before.
    traceTo(10);
    expectLitBelow(10);
}

TEST_F(TracingTest, HintHandSweepsAfterTenSecondsAndEveryFiveUntilATraceBegins) {
    open(1);
    const double sweep = 97 * 0.04;
    waitUntil(opened + 10 - 2 * kFrame);
    EXPECT_FALSE(node("Ind_Hand.png").visible);
    waitUntil(opened + 10 + kFrame);
    DumpNode hand = node("Ind_Hand.png");
    EXPECT_TRUE(hand.visible);
    EXPECT_NEAR(hand.x, path[0].x, 0.01);

    waitUntil(opened + 10 + 2.0);  // halfway: about point 50
    hand = node("Ind_Hand.png");
    const int at = Tracing::nearestIndex(path, eng::Vec2(hand.x, hand.y));
    EXPECT_NEAR(at, 49, 2);
    EXPECT_TRUE(hand.visible);

    waitUntil(opened + 10 + sweep + 0.1 + 3 * kFrame);
    hand = node("Ind_Hand.png");
    EXPECT_FALSE(hand.visible);
    EXPECT_NEAR(hand.x, path.back().x, 0.01);

    const double again = opened + 10 + sweep + 5;
    waitUntil(again - 3 * kFrame);
    EXPECT_FALSE(node("Ind_Hand.png").visible);
    waitUntil(again + 3 * kFrame);
    EXPECT_TRUE(node("Ind_Hand.png").visible);

    // A touch beginning on the start area stops it for good.
    wait(1);
    down(start());
    EXPECT_FALSE(node("Ind_Hand.png").visible);
    up(start());
    wait(20);
    EXPECT_FALSE(node("Ind_Hand.png").visible);
    EXPECT_EQ(node("Ind_Hand.png").actions, 0);
}

TEST_F(TracingTest, TouchesAwayFromTheStartTraceNothing) {
    open(1);
    wait(1);
    const double t = now();
    down(path[10]);  // on the route, but not on the start area
    for (size_t k = 11; k < 60; ++k) move(path[k]);
    up(path[60]);
    expectLitBelow(0);
    EXPECT_TRUE(find(kTick, t).empty());
    // The hint is still armed: the trace never began.
    waitUntil(opened + 10 + 2 * kFrame);
    EXPECT_TRUE(node("Ind_Hand.png").visible);
}

TEST_F(TracingTest, FingerFarFromEveryPointOrNearestTheFirstChangesNothing) {
    open(1);
    wait(1);
    const double t = now();
    down(start());
    move(eng::Vec2(330, 700));  // over 97 units from every point
    move(path[0]);
    expectLitBelow(0);
    EXPECT_TRUE(find(kTick, t).empty());
    EXPECT_TRUE(find(kWrong, t).empty());
    move(path[5]);  // the trace is still live
    expectLitBelow(5);
}

// A far move whose nearest point is one of the last three finishes a traced route; it is not
// also judged a stray (which used to scold, vibrate and reset progress during the celebration).
TEST_F(TracingTest, FarMoveNearTheEndFinishesWithoutAStray) {
    open(1);
    wait(1);
    traceTo(path.size() - 6);
    const double t = now();
    move(eng::Vec2(360, 120));  // 70 below the last point
    EXPECT_EQ(find("log FinalPath 97....97", t).size(), 1u);
    EXPECT_TRUE(find(kWrong, t).empty());
    EXPECT_TRUE(find("vibrate", t).empty());
    EXPECT_TRUE(named("Find_Close.png").empty());
    EXPECT_FALSE(node("Tracing_Path_Color1.png").visible);
    EXPECT_EQ(node("Tracing_Path_Color1.png").actions, 0);
    expectLitBelow(path.size());
    up(eng::Vec2(360, 120));
    wait(2);
    expectLitBelow(path.size());
    EXPECT_NEAR(node("Tracing_Char1.png").x, path.back().x, 0.006);
    EXPECT_NEAR(runUntil("scene Tracing", 6) - t, 6.7, 2 * kFrame);
}

TEST_F(TracingTest, OnlyARouteTracedThroughNineDotsInTenFinishes) {
    // On pictures of every shape: a finger that leaps to the end, or traces all but a skipped stretch,
    // finishes nothing; going back over the stretch, or a fast trace of steps of six dots, does.
    for (int picture : {1, 5, 9, 12}) {
        SCOPED_TRACE("picture " + std::to_string(picture));
        open(picture);
        wait(1);
        const size_t n = path.size(), last = n - 1;
        double t = now();
        down(start());
        move(path[last - 1]);  // straight to the end
        EXPECT_TRUE(find("log FinalPath", t).empty());
        up(path[last - 1]);

        // A stretch of a fifth of the route skipped in one leap, the rest traced dot by dot.
        const size_t from = n / 3, to = from + n / 5;
        t = now();
        traceTo(from);
        for (size_t i = to; i <= last; ++i) move(path[i]);
        EXPECT_TRUE(find("log FinalPath", t).empty());
        // Back over the skipped stretch and on to the end again: now it is traced.
        for (size_t i = last; i-- > from;) move(path[i]);
        for (size_t i = from; i <= last && find("log FinalPath", t).empty(); ++i) move(path[i]);
        EXPECT_EQ(find("log FinalPath", t).size(), 1u);
        up(path[last]);

        open(picture);
        wait(1);
        t = now();
        down(start());
        for (size_t i = 6; i < n; i += 6) move(path[i]);
        move(path[last]);
        EXPECT_EQ(find("log FinalPath", t).size(), 1u) << "a fast trace";
    }
}

TEST_F(TracingTest, TheHintHandsFingertipIsOnTheRoute) {
    open(1);
    waitUntil(opened + 10 + 1.0);
    const DumpNode hand = node("Ind_Hand.png");
    ASSERT_TRUE(hand.visible);
    // The tip of the finger: the topmost opaque pixels of the picture, a little inside them.
    const float tipX = hand.x - hand.anchorX * hand.width + 76, tipY = hand.y - hand.anchorY * hand.height + 131;
    const eng::Vec2 tip(tipX, tipY);
    EXPECT_LT(tip.distance(path[size_t(Tracing::nearestIndex(path, tip))]), 6.f);
}

TEST_F(TracingTest, BackButtonAsksForTheDialogButNotDuringALiveTrace) {
    open(1);
    wait(1);
    double t = now();
    down(kBack);
    up(kBack);
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 1u);
    EXPECT_GE(first("audio effect play \"Btn_tap.mp3\"", t), 0);
    run("dialog no");
    wait(0.5);

    t = now();
    traceTo(10);
    up(kBack);  // the trace was live: this lift only cancels it
    EXPECT_TRUE(find("host OpenKeyBackDialog", t).empty());
    EXPECT_TRUE(find("Btn_tap", t).empty());
    expectLitBelow(0);

    t = now();
    run("key back");
    EXPECT_GE(first("audio effect stop-all", t), 0);
    EXPECT_GE(first("scene Loading_Screen", t), 0);
    EXPECT_EQ(Tracing_No, 1);  // leaving keeps the picture
}

// The next picture opens through a 0.3 s fade; a back key pressed while it runs (or in its last
// frame) is kept and acted on when the new picture is up: it leaves for the loading screen.
TEST_F(TracingTest, ABackKeyDuringTheFadeToTheNextPictureLeavesWhenItEnds) {
    for (int frameOfFade : {9, 17}) {
        SCOPED_TRACE("key back in frame " + std::to_string(frameOfFade) + " of the fade");
        open(1);
        wait(0.2);
        const double t = now();
        traceTo(path.size() - 3);
        up(path[path.size() - 3]);
        ASSERT_FALSE(find("log FinalPath", t).empty());
        for (int f = 0; f < 60 * 8 && !eng::Director::getInstance()->isInTransition(); ++f) harness->frames(1);
        ASSERT_TRUE(eng::Director::getInstance()->isInTransition());
        const double fadeStart = first("scene Tracing", t);  // the next picture, made as the fade starts
        ASSERT_GE(fadeStart, 0);
        harness->frames(frameOfFade);
        ASSERT_TRUE(eng::Director::getInstance()->isInTransition());
        const double pressed = now();
        run("key back");
        EXPECT_LT(first("scene Loading_Screen", t), 0);  // not yet: the fade runs on
        ASSERT_GE(runUntil("scene Loading_Screen", 1), 0);
        const double left = first("scene Loading_Screen", pressed);
        EXPECT_GE(left, fadeStart + 0.3 - 1e-3);
        EXPECT_LE(left, fadeStart + 0.3 + 2 * (1.0 / 60));
        EXPECT_EQ(Tracing_No, 2);  // the picture the fade led to, kept for the next visit
    }
}

TEST_F(TracingTest, BackButtonWorksDuringTheCelebration) {
    open(3);
    wait(1);
    traceTo(path.size() - 3);
    ASSERT_FALSE(find("log FinalPath").empty());
    wait(0.5);
    const double t = now();
    down(kBack);
    up(kBack);
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 1u);
}

// Each character is seen whole and leaves its start pad free: its drawn box lies under the top
// bar's drawn edge, between the phone frame's inner sides, and holds no pixel of the green pad
// the route picture draws at the start. On the phone and on the squeezed screens the routes are
// traced on below.
TEST_F(TracingTest, EveryCharacterIsSeenWholeUnderTheTopBarBesideItsStartPad) {
    struct Screen {
        int w, h;
    };
    for (const Screen s : {Screen{640, 1136}, Screen{1080, 2400}, Screen{1536, 2048}}) {
        for (int n = 1; n <= TracingRoutes::kPictureCount; ++n) {
            SCOPED_TRACE("picture " + std::to_string(n) + " on " + std::to_string(s.w) + "x" + std::to_string(s.h));
            open(n, s.w, s.h);
            wait(0.5);  // popped in, at its resting size
            const eng::Rect character = drawnBox(node(picture("Tracing_Char")));
            EXPECT_LE(character.getMaxY(), drawnBox(node("Phone_Top_blue.png")).getMinY());

            // The frame's ring, looked for from the middle outwards at the character's height.
            const DumpNode frame = node("Phone_Frame.png");
            PictureAlpha ring;
            ASSERT_TRUE(ring.load(frame.name));
            const float frameLeft = frame.x - frame.anchorX * frame.width * frame.scaleX;
            const float frameBottom = frame.y - frame.anchorY * frame.height * frame.scaleY;
            const float row = (character.getMidY() - frameBottom) / frame.scaleY;
            int l = ring.width() / 2, r = ring.width() / 2;
            while (l > 0 && !ring.at(float(l), row)) --l;
            while (r < ring.width() - 1 && !ring.at(float(r), row)) ++r;
            EXPECT_GE(character.getMinX(), frameLeft + float(l + 1) * frame.scaleX);
            EXPECT_LE(character.getMaxX(), frameLeft + float(r) * frame.scaleX);

            // The pad: the green pixels of the route picture within 60 units of the start area.
            const DumpNode road = node(picture("Tracing_Path"));
            PictureAlpha pad;
            ASSERT_TRUE(pad.load(road.name));
            const eng::Vec2 corner(road.x - road.anchorX * road.width, road.y - road.anchorY * road.height);
            const eng::Vec2 at = start();
            int green = 0, covered = 0;
            for (int y = 0; y < pad.height(); ++y)
                for (int x = 0; x < pad.width(); ++x) {
                    const eng::Vec2 p = corner + eng::Vec2(float(x) + 0.5f, float(pad.height() - y) - 0.5f);
                    if ((p - at).length() > 60) continue;
                    const unsigned char* c = pad.image.pixels().data() + size_t(y * pad.width() + x) * 4;
                    if (c[3] == 0 || c[1] < c[0] + 40 || c[1] < c[2] + 40) continue;
                    ++green;
                    covered += character.containsPoint(p);
                }
            EXPECT_GT(green, 1500);  // the pad is found where the finger starts
            EXPECT_EQ(covered, 0);
        }
    }
}

// Every route can be followed point by point to its end from its start area, without a stray,
// finishing at its N - 3 point; then the next picture opens, and after picture 12 comes
// picture 1. One case runs on a tall phone, where the layer is squeezed to fit.
struct RouteCase {
    int picture, w, h;
};

class TracingRoute : public TracingTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(TracingRoute, CanBeTracedToItsEnd) {
    const RouteCase c = GetParam();
    open(c.picture, c.w, c.h);
    if (c.w != 640) {
        DumpNode layer = nodes()[1];
        EXPECT_NEAR(layer.scaleX, mrXscale, 0.006);
        EXPECT_NEAR(layer.scaleY, mrYscale, 0.006);
        EXPECT_LT(mrXscale * mrYscale, 0.99f);  // a real squeeze
    }
    wait(0.2);
    const double t = now();
    const int from = int(out().size());
    down(start());
    size_t k = 1;
    for (; k < path.size() && indexOf("log FinalPath", from) < 0; ++k) move(path[k]);
    EXPECT_EQ(k, path.size() - 2) << "finished after point " << k - 1;
    EXPECT_EQ(find("log FinalPath " + std::to_string(path.size() - 2) + "...." + std::to_string(path.size()), t).size(), 1u);
    EXPECT_TRUE(find(kWrong, t).empty());
    up(path[k - 1]);
    ASSERT_GT(runUntil("scene Tracing", 7.5), 0);
    EXPECT_EQ(Tracing_No, c.picture % 12 + 1);
}

INSTANTIATE_TEST_SUITE_P(Pictures, TracingRoute,
                         ::testing::Values(RouteCase{1, 640, 1136}, RouteCase{2, 640, 1136}, RouteCase{3, 640, 1136},
                                           RouteCase{4, 640, 1136}, RouteCase{5, 640, 1136}, RouteCase{6, 640, 1136},
                                           RouteCase{7, 640, 1136}, RouteCase{8, 640, 1136}, RouteCase{9, 640, 1136},
                                           RouteCase{10, 640, 1136}, RouteCase{11, 640, 1136},
                                           RouteCase{12, 640, 1136}, RouteCase{5, 1080, 2400},
                                           RouteCase{8, 1536, 2048}),
                         [](const ::testing::TestParamInfo<RouteCase>& info) {
                             return "Picture" + std::to_string(info.param.picture) + "_" + std::to_string(info.param.w) +
                                    "x" + std::to_string(info.param.h);
                         });

// The drawn routes lie under the dots: every path point, and the start area, falls on an
// opaque pixel of the grey and the coloured route picture.
TEST(TracingPictures, RoutesAreDrawnUnderTheirDots) {
    eng::FileUtils::instance().setAssetRoot(TOYPHONE_ASSET_DIR);
    for (int n = 1; n <= TracingRoutes::kPictureCount; ++n) {
        for (const char* prefix : {"Tracing_Path%d.png", "Tracing_Path_Color%d.png"}) {
            char name[64];
            std::snprintf(name, sizeof name, prefix, n);
            SCOPED_TRACE(name);
            auto data = eng::FileUtils::instance().readFile(name);
            ASSERT_TRUE(data);
            eng::Image img;
            ASSERT_TRUE(img.initWithPngData(data->data(), data->size()));
            auto alphaAt = [&](const eng::Vec2& p) {
                const int x = int(std::lround(p.x - Tracing::kPathPicturePos.x + img.width() / 2.f));
                const int y = int(std::lround(img.height() / 2.f - (p.y - Tracing::kPathPicturePos.y)));
                if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return -1;
                return int(img.pixels()[size_t(y * img.width() + x) * 4 + 3]);
            };
            std::vector<eng::Vec2> points = Tracing::buildPath(n);
            points.push_back(TracingRoutes::places(n).startArea);
            for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(alphaAt(points[i]), 255) << "point " << i;
            // And the picture is a route, not a filled sheet: its middle between strokes is clear.
            EXPECT_EQ(alphaAt(eng::Vec2(-100, -100)), -1);
            EXPECT_EQ(alphaAt(eng::Vec2(20, 1000)), 0);
        }
    }
}

}  // namespace
