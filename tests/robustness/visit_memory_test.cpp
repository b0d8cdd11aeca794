// Going into a game and back again, over and over, must not grow the memory: the game's
// pictures leave with it and freed memory goes back to the system.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "Classes/GameGlobals.h"
#include "Classes/GameTable.h"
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

}  // namespace
