// The grown-ups' corner by touch: the cog's 3 s hold and the sum open it, anything else leads
// back to the title; its controls change the stored settings and what the game does (volumes,
// the picker's tiles, the play-time limit and its break screen); random play never gets in.
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "Classes/kit/PlayTime.h"
#include "Classes/shell/GameTable.h"
#include "Classes/shell/GrownUpSettings.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/LocalClock.h"
#include "engine/core/SettingsFile.h"
#include "host/Monkey.h"
#include "support/DumpNode.h"
#include "support/ShellTest.h"

namespace {

const char* const kCog = "596 1094";

class GrownUps : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        settingsPath = "/tmp/toyphone-grownups-" + std::to_string(::getpid()) + ".ini";
        std::remove(settingsPath.c_str());
    }
    void TearDown() override {
        ShellTest::TearDown();
        std::remove(settingsPath.c_str());
    }
    void holdCog(double seconds) {
        run(std::string("down ") + kCog);
        run("wait " + std::to_string(seconds));
        run(std::string("up ") + kCog);
        run("wait 0.5");
    }
    // The gate's sum from its "A + B" label, and the place of the key showing `value`.
    int sum() {
        std::smatch m;
        for (const std::string& l : dumpLines())
            if (std::regex_search(l, m, std::regex("Label \"(\\d) \\+ (\\d)\""))) return std::stoi(m[1]) + std::stoi(m[2]);
        ADD_FAILURE() << "no sum on the gate";
        return -1;
    }
    std::string keyShowing(int value) {
        // Keys are 2 x 2 at x 210 / 430, y 470 / 300; their labels follow them in the dump.
        const auto lines = dumpLines();
        int k = 0;
        for (const std::string& l : lines)
            if (l.find("\"Corner_Key.png\"") != std::string::npos || l.find("Button \"Corner_Key") != std::string::npos) {
                ++k;
            } else if (k > 0 && l.find("Label \"" + std::to_string(value) + "\"") != std::string::npos) {
                const int i = k - 1;
                return std::to_string(i % 2 ? 430 : 210) + " " + std::to_string(i < 2 ? 470 : 300);
            }
        return "";
    }
    std::vector<std::string> dumpLines() {
        const double t = harness->time();
        run("dump");
        return find("dump ", t);
    }
    void enterCorner() {
        holdCog(3.2);
        ASSERT_GE(first("scene GrownUpGate"), 0);
        const std::string key = keyShowing(sum());
        ASSERT_FALSE(key.empty());
        run("tap " + key);
        run("wait 0.5");
    }
};

TEST_F(GrownUps, TheHeldCogAndTheRightSumOpenTheCorner) {
    launch();
    run("wait 2");
    enterCorner();
    EXPECT_GE(first("scene GrownUpCorner"), 0);
}

TEST_F(GrownUps, AnEarlyReleaseAWrongSumTheBackKeyOrNoAnswerChangeNothing) {
    launch();
    run("wait 2");
    double t = harness->time();
    holdCog(2.5);  // let go before the 3 s
    EXPECT_TRUE(find("scene", t).empty());
    for (const char* how : {"wrong", "back key", "no answer"}) {
        SCOPED_TRACE(how);
        holdCog(3.2);
        t = harness->time();
        ASSERT_GE(first("scene GrownUpGate", t - 1), 0);
        const std::string wrong = keyShowing(sum() + 1);
        if (std::string(how) == "wrong") run("tap " + wrong);
        else if (std::string(how) == "back key") run("key back");
        else run("wait 16");
        run("wait 0.5");
        EXPECT_GE(first("scene MainScreen", t), 0);
        EXPECT_TRUE(find("scene GrownUpCorner").empty());
    }
}

TEST_F(GrownUps, TheCornersControlsChangeWhatTheGameDoesAndAreKept) {
    launch();
    run("wait 2");
    enterCorner();
    double t = harness->time();
    run("tap 420 835");  // music, one step down
    EXPECT_GE(first("audio mix music=0.90 effects=1.00 voice=1.00 muted=0", t), 0);
    run("tap 320 520");  // mute all
    EXPECT_TRUE(eng::AudioEngine::isMuted());
    run("tap 320 520");
    run("tap 320 205");  // the games page
    run("tap 432 825");  // game 4, the balloons: hidden
    run("tap 320 100");  // done
    EXPECT_FALSE(GrownUpSettings::values().gameShown[4]);
    std::ifstream in(settingsPath);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("show_BalloonView = no"), std::string::npos) << text;
    EXPECT_NE(text.find("music_volume = 90"), std::string::npos) << text;
    // The picker leaves the hidden game out and packs the rest: game 5 takes game 4's place.
    run("scene LevelScreen");
    run("wait 3");
    const auto lines = dumpLines();
    bool four = false, five = false;
    for (const std::string& l : lines) {
        if (l.find("\"Level_Thum_4.png\"") != std::string::npos) four = true;
        if (l.find("\"Level_Thum_5.png\"") != std::string::npos) five = true;
    }
    EXPECT_FALSE(four);
    EXPECT_TRUE(five);
}

TEST_F(GrownUps, AtThePlayTimeLimitTheGameGivesWayToTheBreakScreen) {
    std::ofstream(settingsPath) << "play_limit_minutes = 10\n";
    launch();
    run("game 8");  // the colour fill
    run("wait 20");
    EXPECT_NEAR(PlayTime::used(), 20, 1.5);  // the game's seconds count
    // The next nine and a half minutes of play, counted as the game's frame would (drawing them
    // would take minutes); the last seconds are played.
    PlayTime::count(PlayTime::limit() - PlayTime::used() - 10, false);
    run("wait 8");
    EXPECT_TRUE(find("scene Break_Screen").empty());
    run("wait 4");
    EXPECT_GE(first("scene Break_Screen"), 0);
    // Taps and the back key lead nowhere; the cog and the gate lead on.
    const double t = harness->time();
    run("tap 320 520");
    run("key back");
    run("wait 1");
    EXPECT_TRUE(find("scene", t).empty());
    run("down 82 1032");
    run("wait 3.2");
    run("up 82 1032");
    run("wait 0.5");
    EXPECT_GE(first("scene GrownUpGate", t), 0);
}

// The stored play time, in whole seconds ("" when none is stored), and its day.
std::string storedLine(const std::string& path, const std::string& key) {
    eng::SettingsFile f;
    f.load(path, [](const std::string& why) { ADD_FAILURE() << why; });
    return f.get(key).value_or("");
}

TEST_F(GrownUps, TheTitlesSoundButtonAndTheCornersMuteAreOneKeptSetting) {
    const char* const kSoundButton = "tap 527 181";
    launch();
    run("wait 2");
    run(kSoundButton);  // muted on the title: the file says so, and so does the corner
    EXPECT_EQ(storedLine(settingsPath, "mute"), "yes");
    EXPECT_TRUE(eng::AudioEngine::isMuted());
    EXPECT_FLOAT_EQ(eng::AudioEngine::getBackgroundMusicVolume(), 0.001f);
    harness.reset();
    launch();  // a restart keeps it: the title shows its sound button off
    run("wait 2");
    EXPECT_TRUE(isSoundOnOff);
    EXPECT_NE(dumpLine({"Sound_Off.png"}), "");
    enterCorner();
    run("tap 320 520");  // the corner's mute, off again
    EXPECT_EQ(storedLine(settingsPath, "mute"), "no");
    run("key back");
    runUntil("scene MainScreen", 3);
    run("wait 2");
    EXPECT_FALSE(isSoundOnOff);
    EXPECT_NE(dumpLine({"Sound_Btn.png"}), "");
    EXPECT_FLOAT_EQ(eng::AudioEngine::getBackgroundMusicVolume(), 0.055f);
    run(kSoundButton);
    EXPECT_EQ(storedLine(settingsPath, "mute"), "yes");
}

TEST_F(GrownUps, TodaysPlayTimeIsKeptAcrossARestartUntilANewDayOrTheCornerResetsIt) {
    eng::LocalClock::pinDate(20270104);
    std::ofstream(settingsPath) << "play_limit_minutes = 10\n";
    launch();
    run("game 8");
    run("wait 20");
    run("background");  // the app may never come back: what was played is kept
    EXPECT_NEAR(std::stoi(storedLine(settingsPath, "play_time_seconds")), 20, 1.5);
    EXPECT_EQ(storedLine(settingsPath, "play_time_date"), "2027-01-04");
    run("foreground");
    run("wait 10");
    run("key back");  // the game ends: kept again
    run("wait 2");
    const int kept = std::stoi(storedLine(settingsPath, "play_time_seconds"));
    EXPECT_NEAR(kept, 30, 1.5);
    harness.reset();
    launch();  // a restart goes on from the kept count
    EXPECT_EQ(PlayTime::used(), kept);
    // The limit's button in the corner starts today's count again, and the file says so.
    run("wait 2");
    enterCorner();
    run("tap 320 415");
    EXPECT_EQ(PlayTime::used(), 0);
    EXPECT_EQ(storedLine(settingsPath, "play_time_seconds"), "");
    EXPECT_EQ(storedLine(settingsPath, "play_limit_minutes"), "20");
    harness.reset();
    std::ofstream(settingsPath) << "play_limit_minutes = 10\nplay_time_seconds = 300\nplay_time_date = 2027-01-04\n";
    eng::LocalClock::pinDate(20270105);
    launch();  // the next day starts with the whole time
    EXPECT_EQ(PlayTime::used(), 0);
}

TEST_F(GrownUps, AfterARestartTheLimitStillEndsTodaysPlay) {
    struct Case {
        const char* date;
        bool breakDue;
    };
    for (const Case& c : {Case{"2027-01-04", true}, Case{"2027-01-03", false}}) {
        SCOPED_TRACE(c.date);
        std::ofstream(settingsPath) << "play_limit_minutes = 10\nplay_time_seconds = 590\nplay_time_date = " << c.date << "\n";
        eng::LocalClock::pinDate(20270104);
        launch();
        run("game 8");
        run("wait 14");
        EXPECT_EQ(first("scene Break_Screen") >= 0, c.breakDue);
        harness.reset();
    }
}

// Ten minutes of a child's random play on one screen (the title, the picker), counted only while
// that screen is the one shown; play that leads elsewhere goes back to it. The frames are real
// ones on a small screen. On the picker almost every tap opens a game, so there it shows three
// games: the ten minutes on it stay affordable, with its list, tiles and back arrow all there.
constexpr double kRandomPlaySeconds = 600;

// The settings file's values without today's play time (which the games entered may count).
// What only a grown-up sets: not today's play time, nor the mute, which is also the title's own
// sound button for the child.
std::map<std::string, std::string> settingsOnly(const std::string& path) {
    eng::SettingsFile f;
    f.load(path, [](const std::string& why) { ADD_FAILURE() << why; });
    auto kept = f.values();
    std::erase_if(kept, [](const auto& kv) { return kv.first.rfind("play_time_", 0) == 0 || kv.first == "mute"; });
    return kept;
}

class RandomPlay : public GrownUps, public ::testing::WithParamInterface<const char*> {};

TEST_P(RandomPlay, TenMinutesNeverOpenTheCornerNorChangeASetting) {
    const std::string screen = GetParam();
    // Every key, as the game writes them (it may rewrite the file to keep the play time).
    std::string stored = "music_volume = 70\neffects_volume = 100\nvoice_volume = 100\nmute = no\n"
                         "play_limit_minutes = 0\nlocked_full_screen = no\n";
    for (int n = 1; n <= GameTable::kGameCount; ++n)
        stored += "show_" + std::string(GameTable::find(n)->sceneClass) + (n > 3 && screen == "LevelScreen" ? " = no\n" : " = yes\n");
    std::ofstream(settingsPath) << stored;
    launch(180, 320);  // a small screen: the frames are drawn quickly
    GrownUpValues before = GrownUpSettings::values();
    ASSERT_EQ(before.musicVolume, 70);
    const auto file = settingsOnly(settingsPath);
    std::string lines, current = "MainScreen";
    double onScreen = 0;
    for (unsigned long long seed = 1; onScreen < kRandomPlaySeconds; ++seed) {
        if (current != screen) {
            run("scene " + screen);
            run("wait 1.2");  // its fade
            current = screen;
        }
        // The seconds until the play first led elsewhere count (the lines carry their time).
        const double t = harness->time();
        double leftAt = -1;
        host::runMonkey(*harness, 5, seed, [&](const std::string& l) {
            lines += l + "\n";
            const size_t at = l.find(" monkey entered ");
            if (at == std::string::npos) return;
            current = l.substr(at + 16, l.find(' ', at + 16) - at - 16);
            if (leftAt < 0 && current != screen) leftAt = timeOf(l);
        });
        onScreen += (leftAt < 0 ? harness->time() : leftAt) - t;
        ASSERT_EQ(lines.find("entered GrownUpCorner"), std::string::npos) << lines;
    }
    EXPECT_GE(onScreen, kRandomPlaySeconds);
    // Nothing a grown-up sets has changed, in the game or in its file.
    GrownUpValues after = GrownUpSettings::values();
    after.playedSeconds = before.playedSeconds;
    after.playedDay = before.playedDay;
    after.muted = before.muted;
    EXPECT_TRUE(after == before);
    EXPECT_EQ(settingsOnly(settingsPath), file);
}

INSTANTIATE_TEST_SUITE_P(OnEachScreen, RandomPlay, ::testing::Values("MainScreen", "LevelScreen"));

}  // namespace
