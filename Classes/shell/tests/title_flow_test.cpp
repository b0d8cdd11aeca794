// Title screen, loading screen and the way to the picker and back.
#include "Classes/shell/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "support/ShellTest.h"

namespace {

// Commands for run(), aimed at the title's buttons by position. If a button moves, these must
// follow.
const char* kPlay = "tap 324 381";
const char* kSound = "tap 527 181";

class TitleFlow : public ShellTest {};

TEST_F(TitleFlow, PlayGoesThroughLoadingToPickerAndBackKeyReturns) {
    launch();
    EXPECT_GE(first("audio effect play \"Titel.mp3\""), 0);
    EXPECT_TRUE(isMainScreen);
    // Lets the title's opening finish first; a tap on the title half a second in is ignored, as
    // the last test shows.
    run("wait 2");
    double tap = harness->time();
    run(kPlay);
    EXPECT_GE(first("audio effect play \"Btn_tap.mp3\"", tap), 0);
    // Gives the time at which the line appeared, or a negative number if it did not come within 2
    // s. Stopping on that keeps the difference below meaningful.
    double loading = runUntil("scene Loading_Screen", 2);
    ASSERT_GE(loading, 0);
    EXPECT_NEAR(loading - tap, 0.4, 0.04);  // GoToPlay after 0.4 s
    EXPECT_TRUE(isLoading);
    double picker = runUntil("scene LevelScreen", 3);
    ASSERT_GE(picker, 0);
    EXPECT_NEAR(picker - loading, 1.5, 0.05);
    run("wait 1");
    double key = harness->time();
    run("key back");
    run("frames 2");
    EXPECT_GE(first("audio effect play \"Btn_tap.mp3\"", key), 0);
    EXPECT_NEAR(first("scene MainScreen", key), key, 0.02);  // straight to the title, no dialog
    // On the title the back key asks the host for the exit dialog; from the picker it must ask the
    // host for nothing.
    EXPECT_TRUE(find("host", key).empty());

    // The second play in this process goes straight to the picker.
    run("wait 2");
    // Moved to the second tap, or the first play's loading screen would be found by the last
    // check.
    tap = harness->time();
    run(kPlay);
    double again = runUntil("scene LevelScreen", 2);
    EXPECT_NEAR(again - tap, 0.4, 0.04);
    EXPECT_TRUE(find("scene Loading_Screen", tap).empty());
}

TEST_F(TitleFlow, SecondPlayTapWithinOneSecondIsRefused) {
    launch();
    run("wait 2");
    double tap = harness->time();
    run(kPlay);
    run("wait 0.2");
    run(kPlay);
    run("wait 1.2");
    EXPECT_EQ(find("audio effect play \"Btn_tap.mp3\"", tap).size(), 1u);
    EXPECT_EQ(find("scene Loading_Screen", tap).size(), 1u);
    EXPECT_TRUE(find("scene LevelScreen", tap).empty());
}

TEST_F(TitleFlow, LoadingScreenIgnoresBackKeyAndTouches) {
    launch();
    run("wait 2");
    run(kPlay);
    double loading = runUntil("scene Loading_Screen", 2);
    run("wait 0.5");
    run("key back");
    run("tap 320 568");
    double picker = runUntil("scene LevelScreen", 3);
    // Neither the key nor the touch may shorten or lengthen the 1.5 s. The touch does arrive, as
    // its log line shows, but leads nowhere.
    EXPECT_NEAR(picker - loading, 1.5, 0.05);
    EXPECT_TRUE(find("scene MainScreen", loading).empty());
    EXPECT_GE(first("log Vec2(320.00,568.00)", loading), 0);  // the loading screen's touch log
}

TEST_F(TitleFlow, LoadingScreenRestoresChangedMusic) {
    launch();
    // Set by hand to stand for a game that has changed the music. The loading screen must clear it
    // when it puts the title music back.
    isBgChang = true;
    // Keeps the music started by launch() out of the search.
    double t = harness->time();
    run("scene Loading_Screen");
    run("frames 1");  // the scene is made in the next frame, after the title has ended
    EXPECT_FALSE(isBgChang);
    EXPECT_GE(first("audio music play \"BG_Music.mp3\"", t), 0);
}

TEST_F(TitleFlow, SoundToggleMutesAndUnmutes) {
    launch();
    run("wait 2");
    run(kSound);
    // True means muted, whatever the name suggests. Muted volumes are 0.001, not 0.
    EXPECT_TRUE(isSoundOnOff);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getBackgroundMusicVolume(), 0.001f);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getEffectsVolume(), 0.001f);
    EXPECT_NE(dumpLine({"Sound_Off.png"}), "");

    // A tap during the 0.4 s pulse does nothing.
    run("wait 0.2");
    run(kSound);
    EXPECT_TRUE(isSoundOnOff);

    // With the 0.2 s above this is 0.7 s after the first tap, past the 0.4 s pulse, so the next
    // tap counts.
    run("wait 0.5");
    // Marks the end of the output so far, so the searches below skip the muting tap's sound and
    // volume lines.
    size_t before = out().size();
    run(kSound);
    EXPECT_FALSE(isSoundOnOff);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getBackgroundMusicVolume(), 0.055f);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getEffectsVolume(), 1.0f);
    EXPECT_NE(dumpLine({"Sound_Btn.png"}), "");
    // The unmute tap's sound starts before the volumes change, so it plays muted.
    int tapSound = indexOf("audio effect play \"Btn_tap.mp3\"", int(before));
    int volume = indexOf("volume", int(before));
    // Both positions must exist before they are compared, or a missing tap sound at -1 would count
    // as the earlier one.
    ASSERT_GE(tapSound, 0);
    ASSERT_GE(volume, 0);
    EXPECT_LT(tapSound, volume);
}

TEST_F(TitleFlow, MuteLastsForTheProcess) {
    launch();
    run("wait 2");
    run(kSound);
    run("wait 1");
    run(kPlay);
    runUntil("scene LevelScreen", 3);
    run("wait 0.5");
    run("key back");
    run("frames 2");
    EXPECT_TRUE(isSoundOnOff);
    EXPECT_FLOAT_EQ(eng::AudioEngine::getEffectsVolume(), 0.001f);
    // The title shown on return must take its button picture from the flag rather than start with
    // the sound on.
    EXPECT_NE(dumpLine({"Sound_Off.png"}), "");
}

TEST_F(TitleFlow, BackKeyAsksForExitDialogAndYesLeaves) {
    launch();
    run("wait 1");
    double key = harness->time();
    run("key back");
    EXPECT_GE(first("audio effect play \"Btn_tap.mp3\"", key), 0);
    EXPECT_GE(first("host showExitDialog", key), 0);
    EXPECT_GE(first("log AppShell showExitDialog", key), 0);
    run("frames 5");
    // No scene line may follow the key: leaving waits for the answer to the dialog.
    EXPECT_TRUE(find("scene", key).empty());  // the title keeps running underneath
    run("dialog yes");
    EXPECT_GE(first("host exit", key), 0);
}

TEST_F(TitleFlow, TitleTapDuringOpeningDoesNothingAndReplaysLater) {
    launch();
    run("wait 0.5");
    // The title sound already plays at the start, so only plays from here on count.
    double early = harness->time();
    run("tap 320 800");
    EXPECT_TRUE(find("audio effect play \"Titel.mp3\"", early).empty());
    // Brings the next tap to 2 s after the start, when the opening is over.
    run("wait 1.5");
    double later = harness->time();
    run("tap 320 800");
    EXPECT_GE(first("audio effect play \"Titel.mp3\"", later), 0);
    run("wait 1.5");
    // One timed tap sound per letter, each cut off after 0.24 s.
    EXPECT_EQ(find("audio effect play \"tap.mp3\"", later).size(), 18u);
    EXPECT_GE(first("log Bg_Item_Pos[11]=Vec2(321.35,782.20);"), 0);
}

}  // namespace
