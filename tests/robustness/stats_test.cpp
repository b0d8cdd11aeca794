// The harness's figures: the exit line of --stats and the per-window `stats` script line.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "Classes/shell/GameGlobals.h"
#include "Classes/shell/GameTable.h"
#include "engine/core/Director.h"
#include "engine/scene/TransitionFade.h"
#include "host/Harness.h"

namespace {

const std::string kFigures =
    R"(frames=(\d+) update_ms_p50=[0-9.]+ update_ms_p99=[0-9.]+ draw_ms_p50=[0-9.]+ draw_ms_p99=[0-9.]+ )"
    R"(scene_change_frames=\d+ scene_change_ms_max=[0-9.]+)";

// The leading space lets this follow kFigures directly. It goes into the window pattern alone, as
// the exit line carries no draw figures.
const std::string kDrawFigures = R"( frames_drawn=\d+ draw_calls=[0-9.]+ texture_binds=[0-9.]+ overdraw=[0-9.]+)";

class StatsTest : public ::testing::Test {
protected:
    // The game globals and the director outlive a single test in the process, so both are put back
    // before a harness is built.
    void SetUp() override {
        resetGameGlobals();
        eng::Director::getInstance()->reset();
    }
    void TearDown() override {
        // The harness is destroyed first, while the director it ran with is still in its used
        // state; the reset then leaves nothing for the next test.
        harness.reset();
        eng::Director::getInstance()->reset();
    }
    void launch(bool stats) {
        host::HarnessOptions opt;
        opt.stats = stats;
        opt.assetRoot = TOYPHONE_ASSET_DIR;
        harness = std::make_unique<host::Harness>(opt);
        std::string err;
        ASSERT_TRUE(harness->start(&err)) << err;
    }
    std::unique_ptr<host::Harness> harness;
};

TEST_F(StatsTest, WindowAndExitLinesCountTheFramesDrawn) {
    launch(true);
    std::string err;
    ASSERT_TRUE(harness->runLine("frames 30", 1, &err)) << err;
    ASSERT_TRUE(harness->runLine("tap 320 568", 2, &err)) << err;  // input counts toward update
    ASSERT_TRUE(harness->runLine("stats", 3, &err)) << err;
    ASSERT_TRUE(harness->runLine("background", 4, &err)) << err;
    ASSERT_TRUE(harness->runLine("frames 20", 5, &err)) << err;  // nothing is drawn in the background
    ASSERT_TRUE(harness->runLine("foreground", 6, &err)) << err;
    ASSERT_TRUE(harness->runLine("frames 9", 7, &err)) << err;
    ASSERT_TRUE(harness->runLine("stats", 8, &err)) << err;
    harness->finish();
    std::regex first(R"(^0\.000 stats first_frame_ms=[0-9.]+$)");
    std::regex window("^[0-9.]+ stats window " + kFigures + kDrawFigures + R"( rss_mb=[0-9.]+ rss_peak_mb=[0-9.]+ picture_mb=[0-9.]+ gl_textures=[0-9]+ gl_texture_mb=[0-9.]+$)");
    std::regex exitLine("^[0-9.]+ stats " + kFigures + R"( rss_peak_mb=[0-9.]+$)");
    std::vector<int> windows;
    int exits = 0, firsts = 0, exitFrames = -1;
    for (const std::string& l : harness->output()) {
        std::smatch m;
        if (std::regex_match(l, first)) ++firsts;
        if (std::regex_match(l, m, window)) windows.push_back(std::stoi(m[1]));
        if (std::regex_match(l, m, exitLine)) {
            ++exits;
            exitFrames = std::stoi(m[1]);
        }
    }
    EXPECT_EQ(firsts, 1);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0], 31);
    EXPECT_EQ(windows[1], 9);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(exitFrames, 40);
    EXPECT_EQ(harness->output().back().find(" stats frames=40 "), 5u) << harness->output().back();
}

TEST_F(StatsTest, WithoutTheOptionThereAreNoFigures) {
    launch(false);
    std::string err;
    EXPECT_FALSE(harness->runLine("stats", 4, &err));
    EXPECT_EQ(err, "line 4: stats needs the --stats option");
    harness->frames(10);
    // Memory is told without the option; the peak is never below the resident size.
    ASSERT_TRUE(harness->runLine("memory", 5, &err)) << err;
    EXPECT_FALSE(harness->runLine("memory now", 6, &err));
    EXPECT_EQ(err, "line 6: memory takes no arguments");
    harness->finish();
    std::regex memory(R"(^0\.167 memory rss_mb=([0-9.]+) rss_peak_mb=([0-9.]+)$)");
    int memoryLines = 0;
    for (const std::string& l : harness->output()) {
        EXPECT_EQ(l.find(" stats "), std::string::npos) << l;
        std::smatch m;
        if (!std::regex_match(l, m, memory)) continue;
        ++memoryLines;
        EXPECT_GT(std::stod(m[1]), 10.0);
        EXPECT_GE(std::stod(m[2]), std::stod(m[1]));
    }
    EXPECT_EQ(memoryLines, 1);
}

// A frame that makes a scene (here a fade building the game it opens) is a load: it is counted
// among the frames but kept out of the update and draw figures, and shown on its own.
TEST_F(StatsTest, FramesThatMakeAScreenAreCountedApart) {
    launch(true);
    std::string err;
    ASSERT_TRUE(harness->runLine("scene LevelScreen", 1, &err)) << err;
    ASSERT_TRUE(harness->runLine("frames 30", 2, &err)) << err;
    ASSERT_TRUE(harness->runLine("stats", 3, &err)) << err;
    ASSERT_TRUE(harness->runLine("frames 40", 4, &err)) << err;
    ASSERT_TRUE(harness->runLine("stats", 5, &err)) << err;
    const GameEntry* maths = GameTable::find(20);
    ASSERT_TRUE(maths && maths->factory);
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(0.2f, maths->factory, eng::Color3B::WHITE));
    ASSERT_TRUE(harness->runLine("frames 50", 6, &err)) << err;
    ASSERT_TRUE(harness->runLine("stats", 7, &err)) << err;
    // The fade is over and the game runs.
    ASSERT_EQ(eng::Director::getInstance()->getRunningScene()->getDescriptionType(), std::string("Scene"));
    std::regex window(R"(stats window frames=(\d+) .* scene_change_frames=(\d+) scene_change_ms_max=([0-9.]+) )");
    struct Window {
        int frames, changes;
        double changeMax;
    };
    std::vector<Window> windows;
    for (const std::string& l : harness->output()) {
        std::smatch m;
        if (std::regex_search(l, m, window)) windows.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stod(m[3])});
    }
    ASSERT_EQ(windows.size(), 3u);
    // The picker made by the script line arrives in the first frame after it.
    EXPECT_EQ(windows[0].frames, 30);
    EXPECT_EQ(windows[0].changes, 1);
    EXPECT_GT(windows[0].changeMax, 0.0);
    // Nothing made: every frame is in the figures.
    EXPECT_EQ(windows[1].frames, 40);
    EXPECT_EQ(windows[1].changes, 0);
    EXPECT_EQ(windows[1].changeMax, 0.0);
    // The fade builds the game in its first frame; the rest of the fade and the game run on.
    EXPECT_EQ(windows[2].frames, 50);
    EXPECT_EQ(windows[2].changes, 1);
    EXPECT_GT(windows[2].changeMax, 0.0);
}

}  // namespace
