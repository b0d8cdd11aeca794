// The grown-ups' settings file: read at start, bad input reported naming the file and key with
// that key's default, written atomically and only on a change, kept across a restart.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Classes/kit/PlayTime.h"
#include "Classes/shell/GrownUpSettings.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "support/ShellTest.h"

namespace {

// Gives each test a new folder of its own, so no test reads settings left by another. settingsPath
// comes from ShellTest and has to be set before launch(), because the file is read at the start.
class Settings : public ShellTest {
protected:
    std::string dir;
    void SetUp() override {
        ShellTest::SetUp();
        // mkdtemp() writes the chosen name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/toyphone-settings-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        settingsPath = dir + "/settings.ini";
    }
    void TearDown() override {
        ShellTest::TearDown();
        // The path is built from dir because a test may have pointed settingsPath elsewhere.
        // rmdir() removes only an empty folder, so the file goes first.
        std::remove((dir + "/settings.ini").c_str());
        rmdir(dir.c_str());
    }
    // The temporary stream closes at the end of the statement, so the file is complete when this
    // returns. The string is written by its length, zero bytes included.
    void write(const std::string& bytes) { std::ofstream(settingsPath, std::ios::binary) << bytes; }
    // Returns an empty string for an empty file and for a missing one, so a test that must tell
    // them apart asks access().
    std::string read() {
        std::ifstream in(settingsPath, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> errors() { return find("error settings: "); }
};

// Each row is a full start on its own file. A bad line costs only its own key, while a binary or
// oversized file is refused whole.
TEST_F(Settings, BadFilesAreReportedNamingTheKeyAndTheGameStartsWithItsDefaults) {
    struct Case {
        const char* name;
        // A std::string, since one case holds zero bytes.
        std::string bytes;
        std::vector<std::string> said;  // each expected error line holds this text
        int music;                      // the music volume in effect afterwards
    };
    // 70 * 1024 is 71680 bytes, past the limit of 65536 that the expected message names.
    const std::string huge(70 * 1024, 'x');
    // "truncated" keeps the 40 from its whole first line, yet "binary", with the same first line,
    // falls back to 100. The binary text needs its explicit length of 21 (18 characters of
    // setting, then 3 bytes), or the string would end at the zero byte.
    const Case cases[] = {
        {"missing", "", {}, 100},
        {"empty", "\n", {}, 100},
        {"good", "music_volume = 40\nvoice_volume=70\n# a note\n", {}, 40},
        {"truncated", "music_volume = 40\nmusic_vo", {"settings.ini:2: not \"key = value\""}, 40},
        {"binary", std::string("music_volume = 40\n\0\x01\x02", 21), {"holds binary data"}, 100},
        {"huge", huge, {"more than the 65536 a settings file may hold"}, 100},
        {"unknown key", "music_volume = 40\ncolour = blue\n", {"unknown key \"colour\""}, 40},
        {"out of range", "music_volume = 150\n", {"music_volume = \"150\" is not a whole number from 0 to 100; using 100"}, 100},
        {"not a number", "music_volume = loud\neffects_volume = 5.5\n",
         {"music_volume = \"loud\"", "effects_volume = \"5.5\""}, 100},
        {"bad limit", "play_limit_minutes = 15\n", {"play_limit_minutes = \"15\" is not 0 (off), 10, 20, 30, 45 or 60"}, 100},
        {"bad play time", "play_time_seconds = lots\nplay_time_date = 2027-01-04\n",
         {"play_time_seconds = \"lots\" is not a whole number of seconds from 0 to 86400; using 0"}, 100},
        {"bad play date", "play_time_seconds = 500\nplay_time_date = 4/1/2027\n",
         {"play_time_date = \"4/1/2027\" is not a date (year-month-day); using none"}, 100},
        {"every game hidden", [] {
             // Each name must match its key exactly. A misspelt one would be reported as an
             // unknown key and its game would stay shown, so the one expected line would not come.
             std::string s;
             for (const char* g : {"Calling_Screen", "AlphabetViwe", "DrawingView", "BalloonView", "Color_Sort", "Shape_View",
                                   "Card_Memory", "Color_Blast", "Chatting", "Tracing", "Musical_View", "Egg_View", "OddOneOut",
                                   "Fire_Crackers", "Pop_It_Play", "FindShape", "Vehicle_Run", "Hit_Insect", "Car_Run", "Maths_View",
                                   "Comper_View", "Animal_Jump", "Fruit_Cut"})
                 s += std::string("show_") + g + " = no\n";
             return s;
         }(), {"every game is hidden; showing them all"}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file, which the "missing" case would otherwise read.
        std::remove(settingsPath.c_str());
        if (std::string(c.name) != "missing") write(c.bytes);
        // Pinned to the date in the "bad play time" case, so there the play time is 0 because the
        // seconds are bad and not because the day is over. It comes before launch(), which reads
        // the file.
        eng::LocalClock::pinDate(20270104);
        launch();
        const auto said = errors();
        // Equal counts rule out extra errors too, and the loop below relies on them to index
        // c.said.
        ASSERT_EQ(said.size(), c.said.size()) << (said.empty() ? "" : said.front());
        for (size_t i = 0; i < said.size(); ++i) {
            EXPECT_NE(said[i].find(c.said[i]), std::string::npos) << said[i];
            EXPECT_NE(said[i].find(settingsPath), std::string::npos) << said[i];  // names the file
        }
        EXPECT_FLOAT_EQ(eng::AudioEngine::getKindVolume(eng::SoundKind::Music), float(c.music) / 100.f);
        EXPECT_EQ(PlayTime::used(), 0);  // no play time of today's was stored, or it was bad
        EXPECT_GE(first("scene MainScreen"), 0);  // the game starts
        if (std::string(c.name) == "every game hidden") {
            // One game stands for all: its key said no, so only the fallback can have shown it.
            EXPECT_TRUE(GrownUpSettings::values().gameShown[7]);
        }
        // Reading writes nothing: the file is as it was (or still missing).
        if (std::string(c.name) == "missing") {
            EXPECT_NE(access(settingsPath.c_str(), F_OK), 0);
        } else {
            EXPECT_EQ(read(), c.bytes);
        }
        // Ends this run, so the next case is a real start that reads its own file.
        harness.reset();
    }
}

TEST_F(Settings, AChangeIsWrittenAtomicallyAndSurvivesARestart) {
    launch();
    // v is a copy, so edits to it do nothing until change() is given it.
    GrownUpValues v = GrownUpSettings::values();
    EXPECT_NE(access(settingsPath.c_str(), F_OK), 0);
    GrownUpSettings::change(v);  // nothing changed: nothing written
    EXPECT_NE(access(settingsPath.c_str(), F_OK), 0);
    v.musicVolume = 30;
    v.muted = true;
    v.gameShown[5] = false;
    v.playLimitMinutes = 20;
    GrownUpSettings::change(v);
    // Muting is a flag beside the volumes: music keeps its 0.30 and the untouched kinds stay at
    // 1.00.
    EXPECT_GE(first("audio mix music=0.30 effects=1.00 voice=1.00 muted=1"), 0);
    EXPECT_NE(access((settingsPath + ".part").c_str(), F_OK), 0);  // no temporary left
    const std::string text = read();
    EXPECT_NE(text.find("music_volume = 30\n"), std::string::npos) << text;
    // Index 5 of gameShown goes with the key show_Color_Sort.
    EXPECT_NE(text.find("show_Color_Sort = no\n"), std::string::npos) << text;
    harness.reset();
    launch();  // a restart reads them back, and says nothing
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(GrownUpSettings::values(), v);
    EXPECT_TRUE(eng::AudioEngine::isMuted());
}

TEST_F(Settings, AnUnwritableFolderIsSaidOnceAndTheSettingsGoOnInMemory) {
    // A file where the folder should be: no one, root included, can write there.
    const std::string blocker = dir + "/toyphone";
    std::ofstream(blocker) << "not a folder";
    // Set before launch(), so the whole run uses a path below a plain file, which the system
    // cannot open.
    settingsPath = blocker + "/settings.ini";
    launch();
    GrownUpValues v = GrownUpSettings::values();
    v.effectsVolume = 50;
    GrownUpSettings::change(v);
    // A second, different value makes this a real change. Repeating 50 would attempt no write and
    // prove nothing about the error being said once.
    v.effectsVolume = 60;
    GrownUpSettings::change(v);
    EXPECT_EQ(find("error settings: cannot write " + settingsPath + ".part").size(), 1u);  // said once
    // The last value counts, 60 giving 0.6, though neither change reached the disk.
    EXPECT_FLOAT_EQ(eng::AudioEngine::getKindVolume(eng::SoundKind::Effect), 0.6f);
    // TearDown() does not know this file, and its rmdir() would fail with it still there.
    std::remove(blocker.c_str());
}

}  // namespace

namespace {

// Three different volumes, so a sound played at another kind's volume shows up.
TEST_F(Settings, SpokenWordsEffectsAndMusicPlayAtTheirOwnVolumes) {
    write("music_volume = 50\neffects_volume = 80\nvoice_volume = 30\n");
    launch();
    auto* rec = dynamic_cast<eng::RecordingAudioBackend*>(eng::AudioEngine::getBackend());
    ASSERT_NE(rec, nullptr);
    EXPECT_FLOAT_EQ(rec->musicVolume(), 0.055f * 0.5f);  // the title's music volume, halved
    run("game 1");
    run("wait 2");
    const double t = harness->time();
    run("tap 133 570");  // the dial pad's 1: a spoken digit (its gain read while it plays)
    // Takes the id from the file's first play line since t and asks the backend for that sound's
    // gain. With no such line it gives -1, which matches no volume.
    auto gainOf = [&](const std::string& file) {
        const auto plays = find("effect play \"" + file + "\"", t);
        if (plays.empty()) return -1.f;
        const std::string& l = plays.front();
        return rec->effectGain(unsigned(std::atoi(l.c_str() + l.find(" id=") + 4)));
    };
    // Speech is logged as an effect like any other, so 0.3 rather than 0.8 shows that the kind is
    // chosen from the file name.
    EXPECT_FLOAT_EQ(gainOf("Dialing_Num_1.mp3"), 0.3f);
    EXPECT_EQ(eng::AudioEngine::kindOf("Btn_tap.mp3"), eng::SoundKind::Effect);
    EXPECT_EQ(eng::AudioEngine::kindOf("Dialing_Num_1.mp3"), eng::SoundKind::Voice);
}

}  // namespace
