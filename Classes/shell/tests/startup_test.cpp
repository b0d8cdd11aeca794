/*
 * Checks what a start of the game does: the scales and margins worked out from the screen size,
 * the order of the log lines, the music, the pause in the background, and the pictures decoded
 * ahead by worker threads. A test launches the game through ShellTest, then reads the globals the
 * start has set or searches the logged lines by position or time. The fit test runs once for each
 * row of kFits. The prefetch tests start the game once and discard that run before measuring,
 * because textures, globals and driver threads belong to the process and outlive a harness.
 */
#include <cmath>

#include "Classes/shell/AppDelegate.h"
#include "engine/render/Image.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/TextureCache.h"
#include "engine/tests/support/ThreadCount.h"
#include "support/ShellTest.h"

namespace {

// The screen in pixels, then the expected fit of the 640 by 1136 design. For 1536 by 2048 the
// height sets the scale, 2048 / 1136 = 1.8028, which makes the screen 852 units wide: xscale is
// 640 / 852 = 0.7512 and xMaxGap is (852 - 640) / 2 = 106. In the table the second gap is the
// first less 90 pixels, 106 - 90 / 1.8028 = 56.08, or equal to it where the first is smaller than
// that.
struct FitCase {
    int w, h;
    float xscale, yscale, xMaxGap, xGap, yMaxGap, yGap;
};

// The fit rule worked out by hand for common screen shapes.
const FitCase kFits[] = {
    {640, 1136, 1.f, 1.f, 0, 0, 0, 0},
    {1080, 2400, 1.f, 0.79875f, 0, 0, 143.1111f, 89.7778f},
    {1080, 1920, 1.f, 0.998437f, 0, 0, 0.888889f, 0.888889f},
    {1536, 2048, 0.751174f, 1.f, 106.f, 56.0781f, 0, 0},
    {1200, 1920, 0.901408f, 1.f, 35.f, 35.f, 0, 0},
};

class StartupFit : public ShellTest, public ::testing::WithParamInterface<FitCase> {
protected:
    // Reads the number after " = " in the one line that logs this name. NAN for a missing line
    // makes the caller's EXPECT_NEAR fail as well, since no comparison with it holds.
    float logged(const std::string& name) {
        auto lines = find("AppShell " + name + " = ");
        EXPECT_EQ(lines.size(), 1u) << name;
        if (lines.empty()) return NAN;
        return std::strtof(lines.front().substr(lines.front().find(" = ") + 3).c_str(), nullptr);
    }
};

TEST_P(StartupFit, ScalesMarginsAndLogOrder) {
    const FitCase& c = GetParam();
    launch(c.w, c.h);
    EXPECT_NEAR(mrXscale, c.xscale, 1e-3);
    EXPECT_NEAR(mrYscale, c.yscale, 1e-3);
    EXPECT_NEAR(mrXMaxGap, c.xMaxGap, 1e-3);
    EXPECT_NEAR(mrXGap, c.xGap, 1e-3);
    EXPECT_NEAR(mrYMaxGap, c.yMaxGap, 1e-3);
    EXPECT_NEAR(mrYGap, c.yGap, 1e-3);
    EXPECT_FLOAT_EQ(SCREEN_SIZE.width, float(c.w));
    EXPECT_FLOAT_EQ(SCREEN_SIZE.height, float(c.h));
    EXPECT_NEAR(logged("mrXscale"), c.xscale, 1e-3);
    EXPECT_NEAR(logged("mrYGap"), c.yGap, 1e-3);

    // The first entry has two spaces after AppShell, as the log line does; with one it would not
    // match.
    const char* order[] = {"AppShell  SCREEN_SIZE.width = ", "AppShell SCREEN_SIZE.height = ",
                           "AppShell mrXscale = ",           "AppShell mrYscale = ",
                           "AppShell mrXMaxGap = ",          "AppShell mrXGap = ",
                           "AppShell mrYMaxGap = ",          "AppShell mrYGap = ",
                           "AppShell IPAD_ORG_WIDTH = 640",  "AppShell IPAD_ORG_HEIGHT = 1136"};
    int at = -1;
    for (const char* text : order) {
        // Searching from the line after the last match forces the order. A missing line gives -1,
        // which fails the check below like a misplaced one.
        int i = indexOf(text, at + 1);
        ASSERT_GT(i, at) << text;
        at = i;
    }
    char width[64];
    std::snprintf(width, sizeof width, "AppShell  SCREEN_SIZE.width = %f", double(c.w));
    EXPECT_GE(indexOf(width), 0);

    // The title screen's layer carries the fit scales.
    std::string layer = dumpLine({"Layer", "scale="});
    char scale[64];
    // The dump shows two decimals, so the table's values are formatted the same way: 1 and 0.79875
    // become "scale=(1.00,0.80)".
    std::snprintf(scale, sizeof scale, "scale=(%.2f,%.2f)", double(c.xscale), double(c.yscale));
    EXPECT_NE(layer.find(scale), std::string::npos) << layer;
}

INSTANTIATE_TEST_SUITE_P(Screens, StartupFit, ::testing::ValuesIn(kFits),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ, so no two rows may share a size.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

class Startup : public ShellTest {};

TEST_F(Startup, MusicStartsLoopingAtLowVolumeThenTitle) {
    launch();
    int music = indexOf("audio music play \"BG_Music.mp3\"");
    // Must stop here on failure: with music at -1 the later "not before the music" checks would
    // pass for missing lines.
    ASSERT_GE(music, 0);
    // Needed beside the next check, which a missing line's -1 would satisfy.
    EXPECT_GT(indexOf("AppShell IPAD_ORG_HEIGHT"), -1);
    EXPECT_LT(indexOf("AppShell IPAD_ORG_HEIGHT"), music);
    EXPECT_GE(indexOf("audio music volume 0.055"), music);
    EXPECT_GE(indexOf("scene MainScreen"), music);
}

TEST_F(Startup, BackgroundPausesAndForegroundResumes) {
    launch();
    run("wait 0.5");
    run("background");
    // Read after the event, yet the pause lines must be found from here on, so the search includes
    // lines stamped with this very time.
    double pausedAt = harness->time();
    EXPECT_GE(first("audio music pause", pausedAt), 0);
    EXPECT_GE(first("audio effect pause-all", pausedAt), 0);
    run("wait 1");
    run("foreground");
    EXPECT_GE(first("audio music resume", pausedAt), 0);
    EXPECT_GE(first("audio effect resume-all", pausedAt), 0);
}

using eng::test::threadCount;

class StartupPrefetch : public Startup {
protected:
    // A first start brings up the GL and its driver's threads; the second is measured, with
    // nothing of the title cached.
    void SetUp() override {
        Startup::SetUp();
        launch();
        harness.reset();
        eng::Director::getInstance()->reset();
        resetGameGlobals();
        // A picture still cached would need no decoding, and the counts in the measured start
        // would fall short.
        eng::TextureCache::instance().removeAllTextures();
        // Taken last, so the driver's threads are part of the baseline and are not mistaken for
        // workers left running.
        threads = threadCount();
    }
    int threads = 0;
};

TEST_F(StartupPrefetch, TitlePicturesAreDecodedOnceEachAheadAndNoneInVain) {
    // The count runs on for the whole process and already includes the first start, so only the
    // difference is used.
    const unsigned long before = eng::Image::decodeCount();
    launch();
    eng::PicturePrefetch& prefetch = eng::PicturePrefetch::instance();
    EXPECT_FALSE(prefetch.running());
    EXPECT_EQ(threadCount(threads), threads) << "a worker outlived the start";
    // Every picture the title and its first frame decoded came through the prefetch, and every
    // prefetched one was used: the title's list and what it loads agree.
    EXPECT_GT(prefetch.takenCount(), 5u);
    // A picture decoded ahead but not used breaks this equality; one the title decoded by itself,
    // or twice, breaks the next. The check above keeps both from passing on zero.
    EXPECT_EQ(prefetch.decodedCount(), prefetch.takenCount());
    EXPECT_EQ(eng::Image::decodeCount() - before, prefetch.takenCount());
    EXPECT_TRUE(find("error ").empty());
}

// Builds the harness itself instead of calling launch(), to name a scene that does not exist and
// see start() return false. The workers must be gone on this path too.
TEST_F(StartupPrefetch, FailedStartJoinsTheWorkers) {
    host::HarnessOptions opt;
    opt.assetRoot = TOYPHONE_ASSET_DIR;
    opt.startScene = "NoSuchScene";
    harness = std::make_unique<host::Harness>(opt);
    std::string err;
    EXPECT_FALSE(harness->start(&err));
    EXPECT_NE(err.find("NoSuchScene"), std::string::npos) << err;
    EXPECT_FALSE(eng::PicturePrefetch::instance().running());
    EXPECT_EQ(threadCount(threads), threads);
}

}  // namespace
