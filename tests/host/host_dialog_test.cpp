// The host's two dialogs answered as a finger answers them, opened again and again in one run:
// the exit dialog on the title (Yes held two seconds) and a game's back dialog.
#include <string>

#include "support/ShellTest.h"

namespace {

// Where the dialog's buttons are in design units on a w x h screen: the panel keeps its own
// aspect, scaled about the centre (Yes at (210, 505), No at (430, 505) in its own units).
struct DialogButtons {
    float yesX, noX, y;
    DialogButtons(int w, int h) {
        float kx = 1, ky = 1;
        float r = (640.f * float(h)) / (1136.f * float(w));
        if (r < 1) kx = r;
        else ky = 1 / r;
        yesX = 320 + (210 - 320) * kx;
        noX = 320 + (430 - 320) * kx;
        y = 568 + (505 - 568) * ky;
    }
};

class HostDialogTest : public ShellTest {
protected:
    void tapAt(float x, float y) { run("tap " + std::to_string(x) + " " + std::to_string(y)); }
    // A finger on (x, y) for `seconds`, then lifted there.
    void hold(float x, float y, double seconds) {
        run("down " + std::to_string(x) + " " + std::to_string(y));
        run("wait " + std::to_string(seconds));
        run("up " + std::to_string(x) + " " + std::to_string(y));
        run("frames 1");
    }
};

struct Screen {
    int w, h;
};
class ExitDialogOnEveryScreen : public HostDialogTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(ExitDialogOnEveryScreen, AnswersEveryOpeningByTouchAndLeavesOnlyOnATwoSecondHold) {
    const Screen s = GetParam();
    launch(s.w, s.h);
    run("wait 2");
    const DialogButtons b(s.w, s.h);
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        double t = harness->time();
        run("key back");
        ASSERT_TRUE(harness->dialogOpen());
        EXPECT_TRUE(harness->dialogKindIsExit());
        // The title's play button lies outside the panel: the touch must not reach it.
        run("tap 324 381");
        run("wait 0.5");
        EXPECT_TRUE(find("scene", t).empty());
        EXPECT_TRUE(find("Titel.mp3", t).empty());
        EXPECT_TRUE(harness->dialogOpen());
        // A short press on Yes, and (once) a long one that slides off it, do not leave.
        hold(b.yesX, b.y, 1.0);
        EXPECT_TRUE(harness->dialogOpen());
        if (opening == 1) {
            run("down " + std::to_string(b.yesX) + " " + std::to_string(b.y));
            run("wait 2.1");
            run("up 320 200");
        }
        EXPECT_TRUE(find("host exit", t).empty());
        EXPECT_TRUE(harness->dialogOpen());
        if (opening == 1) {
            tapAt(b.noX, b.y);  // No answers a tap
        } else if (opening == 2) {
            run("key back");  // the back key closes it too
        } else {
            hold(b.yesX, b.y, 2.0);
            EXPECT_GE(first("host exit", t), 0);
            return;
        }
        EXPECT_FALSE(harness->dialogOpen());
        EXPECT_TRUE(find("host exit", t).empty());
        run("wait 0.5");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ExitDialogOnEveryScreen,
                         ::testing::Values(Screen{640, 1136}, Screen{320, 568}, Screen{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

TEST_F(HostDialogTest, AGrownUpsHoldIsNotUndoneByASecondFinger) {
    launch();
    run("wait 2");
    const DialogButtons b(640, 1136);
    run("key back");
    run("down " + std::to_string(b.yesX) + " " + std::to_string(b.y));
    run("wait 0.5");
    run("tap 2 320 900");  // a child's finger elsewhere meanwhile
    run("tap 2 " + std::to_string(b.noX) + " " + std::to_string(b.y + 200));
    run("wait 1.5");
    run("up " + std::to_string(b.yesX) + " " + std::to_string(b.y));
    EXPECT_GE(first("host exit"), 0);
}

TEST_F(HostDialogTest, BackDialogInAGameAnswersByTouchEveryTime) {
    launch();
    const DialogButtons b(640, 1136);
    auto openBack = [&] {
        run("tap 83 1032");  // the game's back button
        ASSERT_TRUE(harness->dialogOpen());
        EXPECT_FALSE(harness->dialogKindIsExit());
    };
    run("game 4");
    run("wait 1");
    // 1: No keeps the game; the balloons' own touches work again afterwards.
    double t = harness->time();
    openBack();
    tapAt(b.noX, b.y);
    EXPECT_FALSE(harness->dialogOpen());
    run("wait 0.5");
    double after = harness->time();
    run("tap 320 300");
    EXPECT_GE(first("log Vec2(320.00,300.00)", after), 0);
    // 2: a touch outside the panel stays with the dialog; Yes leaves through the loading screen.
    openBack();
    const int outside = int(out().size());
    run("tap 320 300");
    EXPECT_EQ(indexOf("log Vec2(", outside), -1);
    EXPECT_TRUE(harness->dialogOpen());
    tapAt(b.yesX, b.y);
    EXPECT_FALSE(harness->dialogOpen());
    run("frames 1");
    EXPECT_GE(first("scene Loading_Screen", t), 0);
    ASSERT_GE(runUntil("scene LevelScreen", 3), 0);
    // 3 and 4: the same game again, and Yes again.
    for (int visit = 3; visit <= 4; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        run("game 4");
        run("wait 1");
        double v = harness->time();
        openBack();
        tapAt(b.yesX, b.y);
        run("frames 1");
        EXPECT_GE(first("scene Loading_Screen", v), 0);
        ASSERT_GE(runUntil("scene LevelScreen", 3), 0);
    }
}

}  // namespace
