// Going into a game and back again, over and over, must not grow the memory: the game's
// pictures leave with it and freed memory goes back to the system.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Classes/shell/GameGlobals.h"
#include "Classes/shell/GameTable.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/TransitionFade.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "host/Harness.h"

namespace {

double residentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class VisitMemoryTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        resetGameGlobals();
        eng::Director::getInstance()->reset();
        host::HarnessOptions opt;
        opt.assetRoot = TOYPHONE_ASSET_DIR;
        harness = std::make_unique<host::Harness>(opt);
        std::string err;
        ASSERT_TRUE(harness->start(&err)) << err;
    }
    void TearDown() override {
        harness.reset();
        eng::Director::getInstance()->reset();
    }
    void run(const std::string& line) {
        std::string err;
        ASSERT_TRUE(harness->runLine(line, 0, &err)) << line << ": " << err;
        harness->clearOutput();
    }
    // Picker, the game with a few taps, back to the picker; the picker's picture bytes after.
    size_t visit(int game) {
        run("scene LevelScreen");
        run("frames 10");
        run("game " + std::to_string(game));
        for (const char* tap : {"tap 320 568", "tap 160 300", "tap 480 800"}) {
            run(tap);
            if (harness->dialogOpen()) run("dialog no");
            run("frames 15");
        }
        run("scene LevelScreen");
        run("frames 10");
        return eng::TextureCache::instance().bytes();
    }
    std::unique_ptr<host::Harness> harness;
};

TEST_P(VisitMemoryTest, RepeatedVisitsToAGameDoNotGrowMemory) {
    const int game = GetParam();
    size_t warmPictures = 0;
    for (int v = 0; v < 4; ++v) warmPictures = visit(game);  // caches and pools at working size
    const double warm = residentMb();
    size_t pictures = 0;
    for (int v = 0; v < 16; ++v) {
        pictures = visit(game);
        ASSERT_EQ(pictures, warmPictures) << "visit " << v << ": the game's pictures stayed behind";
    }
    EXPECT_LT(residentMb() - warm, 1.0) << "from " << warm << " MB";
}

// The dial pad (the one that grew before) and the game with the most pictures.
INSTANTIATE_TEST_SUITE_P(Games, VisitMemoryTest, ::testing::Values(1, 22));

// Every GL texture a game made (pictures, atlas pages, font pages, render targets, streaks) is
// gone once the picker is back: the driver then holds what the picker alone holds.
class LeftGameTexturesTest : public VisitMemoryTest {};

TEST_P(LeftGameTexturesTest, LeavingAGameReleasesEveryTextureItMade) {
    // A first visit makes what lives for the process once (the fade's white texel) and leaves
    // the picker as it is after any visit (its scroll).
    visit(GetParam());
    const size_t textures = eng::Texture2D::liveTextures(), bytes = eng::Texture2D::liveStoredBytes();
    ASSERT_GT(textures, 0u);
    visit(GetParam());
    EXPECT_EQ(eng::Texture2D::liveTextures(), textures);
    EXPECT_EQ(eng::Texture2D::liveStoredBytes(), bytes);
}

// Labels (the dial pad, maths), a render target (the drawing board), the chat's atlas pages,
// particles (fireworks), streaks and physics (fruit cut).
INSTANTIATE_TEST_SUITE_P(Games, LeftGameTexturesTest, ::testing::Values(1, 3, 9, 14, 20, 23));

// Opening a game through the picker's fade: the picker ends and its pictures go before the game
// builds and loads its own, so the textures alive never add up to both; a picture of the picker
// (one screen) fades out meanwhile.
class FadeMemoryTest : public VisitMemoryTest {};

TEST_P(FadeMemoryTest, PickerAndGameNeverHoldTheirPicturesAtOnce) {
    const GameEntry* entry = GameTable::find(GetParam());
    ASSERT_TRUE(entry && entry->factory);
    run("scene LevelScreen");
    run("frames 30");
    const size_t picker = eng::Texture2D::liveStoredBytes();
    eng::Director* director = eng::Director::getInstance();
    director->replaceScene(eng::TransitionFade::create(0.2f, entry->factory, eng::Color3B::WHITE));
    size_t peak = 0;
    for (int f = 0; f < 30; ++f) {
        run("frames 1");
        peak = std::max(peak, eng::Texture2D::liveStoredBytes());
    }
    ASSERT_EQ(director->getRunningScene()->getDescriptionType(), std::string("Scene"));
    const size_t game = eng::Texture2D::liveStoredBytes();
    const eng::Size screen = director->getWinSize();
    const float scale = director->getOpenGLView()->getContentScaleFactor();
    const auto picture = size_t(screen.width * scale) * size_t(screen.height * scale) * 4;
    ASSERT_GT(picker, picture);
    ASSERT_GT(game, picture);
    EXPECT_LE(peak, std::max(picker, game) + picture) << "picker " << picker << ", game " << game;
}

INSTANTIATE_TEST_SUITE_P(Games, FadeMemoryTest, ::testing::Values(1, 22));

// The shell's switches without a fade (a game's back key to the loading screen, the loading
// screen on to the picker by itself, the picker's back key to the title): at no frame do the
// pictures alive add up to more than the larger screen's. The picker and the title are made
// once the old screen has ended and its pictures are gone; the loading screen's pictures are
// the game frame's own, already there.
class SwitchMemoryTest : public VisitMemoryTest {};

TEST_F(SwitchMemoryTest, NoSwitchHoldsTwoScreensPicturesAtOnce) {
    struct Case {
        const char* what;
        std::vector<std::string> open;  // lines that show the first screen
        const char* leave;              // the line that leaves it, or null: it moves on by itself
        const char* from;
        const char* to;
    };
    const Case cases[] = {{"a game's back key", {"game 1", "frames 30"}, "key back", "Calling_Screen", "Loading_Screen"},
                          {"the loading screen moving on", {"scene Loading_Screen", "frames 2"}, nullptr, "Loading_Screen",
                           "LevelScreen"},
                          {"the picker's back key", {"scene LevelScreen", "frames 30"}, "key back", "LevelScreen", "MainScreen"}};
    auto lastScene = [&] {
        std::string name;
        for (const std::string& l : harness->output())
            if (size_t p = l.find(" scene "); p != std::string::npos) name = l.substr(p + 7);
        return name;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        harness->clearOutput();
        for (const std::string& l : c.open) ASSERT_TRUE(harness->runLine(l, 0, &err)) << l << ": " << err;
        ASSERT_EQ(lastScene(), c.from);
        harness->clearOutput();
        const size_t before = eng::Texture2D::liveStoredBytes();
        if (c.leave) ASSERT_TRUE(harness->runLine(c.leave, 0, &err)) << err;
        size_t peak = 0;
        std::string reached;
        for (int f = 0; f < 150; ++f) {  // 2.5 s: the loading screen shows for 1.5
            ASSERT_TRUE(harness->runLine("frames 1", 0, &err)) << err;
            peak = std::max(peak, eng::Texture2D::liveStoredBytes());
            if (reached.empty() && lastScene() == c.to) reached = c.to;
        }
        harness->clearOutput();
        ASSERT_EQ(reached, c.to);
        const size_t after = eng::Texture2D::liveStoredBytes();
        ASSERT_GT(before, size_t(1) << 20);
        ASSERT_GT(after, size_t(1) << 20);
        EXPECT_LE(peak, std::max(before, after)) << "before " << before << ", after " << after;
    }
}

// A game's looping sound (the ringtone, a vehicle's engine, the brush, the car) stops when the
// game goes, however it is left: here by a jump straight to the picker, with no back button.
struct LoopCase {
    int game;
    unsigned long long seed;  // the dial pad's seed that rings rather than texts
    std::vector<std::string> start;
    const char* file;
};

class LeftGameSoundsTest : public ::testing::TestWithParam<LoopCase> {
protected:
    void TearDown() override {
        harness.reset();
        eng::Director::getInstance()->reset();
    }
    std::unique_ptr<host::Harness> harness;
};

TEST_P(LeftGameSoundsTest, LeavingAGameStopsItsLoopingSound) {
    const LoopCase& c = GetParam();
    resetGameGlobals();
    eng::Director::getInstance()->reset();
    host::HarnessOptions opt;
    opt.assetRoot = TOYPHONE_ASSET_DIR;
    opt.seed = c.seed;
    harness = std::make_unique<host::Harness>(opt);
    std::string err;
    ASSERT_TRUE(harness->start(&err)) << err;
    for (const std::string& line : c.start) ASSERT_TRUE(harness->runLine(line, 0, &err)) << line << ": " << err;
    unsigned id = 0;
    const std::string play = std::string("effect play \"") + c.file + "\" id=";
    for (const std::string& l : harness->output()) {
        const size_t at = l.find(play);
        if (at != std::string::npos && l.find(" loop=1") != std::string::npos)
            id = unsigned(std::stoul(l.substr(at + play.size())));
    }
    ASSERT_NE(id, 0u) << c.file << " never started looping";
    ASSERT_TRUE(eng::AudioEngine::isEffectPlaying(id));
    ASSERT_TRUE(harness->runLine("scene LevelScreen", 0, &err)) << err;
    ASSERT_TRUE(harness->runLine("frames 5", 0, &err)) << err;
    EXPECT_FALSE(eng::AudioEngine::isEffectPlaying(id)) << c.file << " plays on under the picker";
}

INSTANTIATE_TEST_SUITE_P(
    Games, LeftGameSoundsTest,
    ::testing::Values(LoopCase{1, 4, {"wait 2", "game 1", "wait 6"}, "Incoming_Call_Ringtone.mp3"},
                      LoopCase{3, 1, {"game 3", "wait 2", "down 320 560", "move 360 600", "move 400 640"},
                               "Color_Brush.mp3"},
                      LoopCase{17, 1, {"game 17", "wait 1"}, "Veh_Snd_1.mp3"},
                      LoopCase{19, 1, {"game 19", "wait 1"}, "Car.mp3"}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return "Game" + std::to_string(info.param.game); });

}  // namespace
