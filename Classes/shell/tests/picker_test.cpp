// The game picker: entrance show, scroll restore, taps on games, back button and key.
#include "Classes/shell/GameTable.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/ScrollView.h"
#include "support/ShellTest.h"

namespace {

eng::ui::ScrollView* findList(eng::Node* n) {
    if (auto* s = dynamic_cast<eng::ui::ScrollView*>(n)) return s;
    for (eng::Node* c : n->getChildren())
        if (auto* s = findList(c)) return s;
    return nullptr;
}

class Picker : public ShellTest {
protected:
    eng::ui::ScrollView* list() {
        eng::Scene* s = eng::Director::getInstance()->getRunningScene();
        if (auto* t = dynamic_cast<eng::TransitionFade*>(s)) s = t->getInScene();
        return s ? findList(s) : nullptr;
    }
    std::string thumb(int n) {
        return dumpLine({"\"Level_Thum_" + std::to_string(n) + ".png\""});
    }
    std::string body() { return dumpLine({"\"Main_Phone_1.png\""}); }
    // From the title screen, as a player enters the picker.
    double enterFromTitle() {
        launch();
        run("wait 2");
        run("tap 324 381");
        runUntil("scene Loading_Screen", 2);
        double t = runUntil("scene LevelScreen", 3);
        run("frames 1");  // the picker replaces the loading screen
        return t;
    }
};

TEST_F(Picker, EntranceShowPopsInThenScrollsDownAndUp) {
    double t0 = enterFromTitle();
    ASSERT_GE(t0, 0);
    EXPECT_FALSE(isMainScreen);
    EXPECT_NE(thumb(1).find("opacity=100"), std::string::npos) << thumb(1);
    EXPECT_NE(thumb(23).find("opacity=100"), std::string::npos);
    // Row 1 pops in at 0.1 s, the eighth row at 1.5 s, each with its pencil sound.
    run("wait 0.4");
    EXPECT_NE(thumb(1).find("opacity=255"), std::string::npos) << thumb(1);
    EXPECT_EQ(find("audio effect play \"Pencil_Up.mp3\"", t0).size(), 6u);
    EXPECT_NE(body().find("opacity=255"), std::string::npos);
    while (harness->time() < t0 + 0.58) run("frames 1");
    EXPECT_NE(body().find("opacity=255"), std::string::npos);
    run("frames 3");
    EXPECT_NE(body().find("opacity=254"), std::string::npos) << "Scroll's first step at 0.6 s";
    run("wait 0.93");  // to about 1.56 s: the way down ends at 1.5 s, the way back up starts at 1.63 s
    ASSERT_NE(list(), nullptr);
    EXPECT_NEAR(list()->getScrolledPercentVertical(), 100, 0.5);  // bottom after 0.9 s
    run("wait 1.3");
    EXPECT_NEAR(list()->getScrolledPercentVertical(), 0, 0.5);  // back at the top
    EXPECT_NE(thumb(23).find("opacity=255"), std::string::npos);
    EXPECT_EQ(find("audio effect play \"Pencil_Up.mp3\"", t0).size(), 23u);
}

TEST_F(Picker, UnbuiltGameLogsAndStays) {
    // Every game is built, so a table of our own has one that is not: game 5, on the second row.
    const int game = 5;
    std::vector<GameEntry> table = GameTable::games();
    table[game - 1].factory = nullptr;
    GameTable::Substitute unbuilt(table);
    ASSERT_EQ(GameTable::find(game)->factory, nullptr);
    enterFromTitle();
    run("wait 3");
    double tap = harness->time();
    const int col = (game - 1) % 3, row = (game - 1) / 3;
    run("tap " + std::to_string(115 + 201 * col) + " " + std::to_string(876 - 210 * row));
    run("wait 0.5");
    EXPECT_GE(first("log tag...." + std::to_string(100 + game), tap), 0);
    EXPECT_GE(first("log Level...." + std::to_string(game), tap), 0);
    EXPECT_EQ(LevelNo, game);
    EXPECT_TRUE(find("scene", tap).empty());
    run("wait 2");  // nor later: the picker stays, and still answers
    EXPECT_TRUE(find("scene", tap).empty());
    EXPECT_TRUE(find("error", tap).empty());
    const double next = harness->time();
    run("tap 115 876");  // game 1, on the first row
    run("wait 0.5");
    EXPECT_GE(first("scene Calling_Screen", next), next);
}

TEST_F(Picker, BuiltGameOpensThroughAFade) {
    int game = 0;
    for (int n = 1; n <= 3 && !game; ++n)  // the first row, on screen at the top of the list
        if (GameTable::find(n)->factory) game = n;
    if (!game) GTEST_SKIP() << "no game of the first row is built yet";
    enterFromTitle();
    run("wait 3");
    double tap = harness->time();
    run("tap " + std::to_string(115 + 201 * (game - 1)) + " 876");
    run("frames 1");  // the game is built when the fade starts, on the next frame
    EXPECT_EQ(LevelNo, game);
    EXPECT_GE(first("log Level...." + std::to_string(game), tap), 0);
    EXPECT_NEAR(first(std::string("scene ") + GameTable::find(game)->sceneClass, tap), tap, 0.02);
    EXPECT_NEAR(Level_Scroll, 0, 0.5);
}

TEST_F(Picker, ScrollPositionIsRestoredOnReturn) {
    enterFromTitle();
    run("wait 3");
    run("drag 320 300 320 700 0.3");
    run("wait 1.5");
    ASSERT_NE(list(), nullptr);
    float scrolled = list()->getScrolledPercentVertical();
    ASSERT_GT(scrolled, 5);
    // Tap a button that is on screen now: the one under (100, 500) in the window.
    eng::Vec2 inner = list()->getInnerContainer()->getPosition();
    int row = -1;
    for (int r = 0; r < 8; ++r) {
        float y = 15 + inner.y + 1630 - 210.f * float(r);
        if (y > 200 && y < 850) { row = r; break; }
    }
    ASSERT_GE(row, 0);
    float y = 15 + inner.y + 1630 - 210.f * float(row);
    double tap = harness->time();
    run("tap 115 " + std::to_string(y));
    EXPECT_GE(first("log tag...." + std::to_string(101 + 3 * row), tap), 0);
    EXPECT_NEAR(Level_Scroll, scrolled, 0.01);

    // The way back from a game: loading screen, then the picker at the saved position.
    run("scene Loading_Screen");
    double back = runUntil("scene LevelScreen", 3);
    ASSERT_GE(back, 0);
    run("frames 1");
    EXPECT_NE(thumb(1).find("opacity=255"), std::string::npos);
    run("wait 0.3");
    EXPECT_NEAR(list()->getScrolledPercentVertical(), scrolled, 0.5);
    EXPECT_TRUE(find("audio effect play \"Pencil_Up.mp3\"", back).empty());
}

TEST_F(Picker, DragStartingOnAButtonScrollsAndOpensNothing) {
    enterFromTitle();
    run("wait 3");
    double t = harness->time();
    run("drag 115 650 115 950 0.3");
    run("wait 0.5");
    EXPECT_TRUE(find("tag....", t).empty());
    EXPECT_GT(list()->getScrolledPercentVertical(), 5);
}

TEST_F(Picker, EnteringFromTitleTwicePlaysEntranceShowTwice) {
    enterFromTitle();
    run("wait 3");
    run("key back");
    run("wait 2");
    EXPECT_TRUE(isMainScreen);
    double tap = harness->time();
    run("tap 324 381");
    double t1 = runUntil("scene LevelScreen", 2);
    ASSERT_GE(t1, 0);
    run("frames 1");
    EXPECT_NE(thumb(1).find("opacity=100"), std::string::npos);
    run("wait 2");
    EXPECT_EQ(find("audio effect play \"Pencil_Up.mp3\"", tap).size(), 23u);
}

TEST_F(Picker, BackButtonOpensHostDialogOncePerPulse) {
    enterFromTitle();
    run("wait 3");
    double t = harness->time();
    run("tap 83 1032");
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 1u);
    EXPECT_GE(first("log AppShell OpenKeyBackDialog", t), 0);
    EXPECT_NE(body().find("actions=1"), std::string::npos);  // the 1.5 s lock on the phone body
    run("dialog no");
    run("tap 83 1032");  // inside the 0.4 s pulse
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 1u);
    run("wait 0.5");
    run("tap 83 1032");
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 2u);
    // "yes" delivers the back key: the picker returns to the title.
    run("dialog yes");
    run("frames 2");
    EXPECT_GE(first("scene MainScreen", t), 0);
}

TEST_F(Picker, WiggleEveryFiveAndAHalfSeconds) {
    double t0 = enterFromTitle();
    run("wait 5.6");
    // At 5.5 s 21 buttons start wiggling one after another; 0.15 s later the first one turns.
    int turning = 0;
    for (const std::string& l : dump())
        if (l.find("Button \"Level_Main_button.png\"") != std::string::npos && l.find("actions=0") == std::string::npos)
            ++turning;
    EXPECT_EQ(turning, 21);
    (void)t0;
}

// A back key pressed while a fade runs (or in the frame it ends) is kept and given to the scene
// the fade leads to: into a game (0.2 s), and from a game back to the picker (0.3 s).
TEST_F(Picker, BackKeyDuringAFadeIsActedOnWhenTheFadeEnds) {
    for (int frameOfFade : {1, 12}) {
        SCOPED_TRACE("key back in frame " + std::to_string(frameOfFade) + " of the fade into game 4");
        enterFromTitle();
        run("wait 3");
        double t = harness->time();
        run("tap " + std::to_string(115 + 201 * 0) + " 667");  // game 4, the second row
        run("frames " + std::to_string(frameOfFade));
        ASSERT_TRUE(eng::Director::getInstance()->isInTransition());
        run("key back");
        ASSERT_GE(runUntil("scene Loading_Screen", 1), 0);
        EXPECT_GE(first("scene BalloonView", t), 0);
        EXPECT_LT(first("scene BalloonView", t), first("scene Loading_Screen", t));
    }
    for (int frameOfFade : {18}) {
        SCOPED_TRACE("key back in frame " + std::to_string(frameOfFade) + " of the fade out of game 8");
        enterFromTitle();
        run("game 8");  // the colour fill's back button leads to the picker itself
        run("wait 2");
        double t = harness->time();
        run("tap 83 1032");
        run("frames " + std::to_string(frameOfFade));
        ASSERT_TRUE(eng::Director::getInstance()->isInTransition());
        run("key back");
        ASSERT_GE(runUntil("scene MainScreen", 1), 0);  // the picker's back key
        EXPECT_GE(first("scene LevelScreen", t), 0);
    }
}

}  // namespace
