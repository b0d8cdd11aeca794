// The harness in-process under hostile use: output not kept when it streams, a stop request
// ending long runs, the start scene option, and no shared folder standing in for assets.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/shell/GameGlobals.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "host/Harness.h"
#include "host/ScriptLine.h"
#include "host/StopSignal.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh harness on a reset Director, because the Director, the game's globals and
// the stop request are process-wide and outlive any one harness. start() builds the harness on the
// real asset folder and fails the test if it cannot start. Tests then feed it single lines with
// runLine() or a whole descriptor with runScript(), and judge it by output(), time() and the
// returned code.
class HarnessLimits : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a value the caller's environment already set.
        setenv("LP_NUM_THREADS", "1", 0);  // tests run side by side
        resetGameGlobals();
        eng::Director::getInstance()->reset();
    }
    void TearDown() override {
        // A stop request stays set until it is cleared, so without this the SIGTERM of one test
        // would cut short the runs of the next.
        host::requestStop(0);
        harness.reset();
        eng::Director::getInstance()->reset();
    }
    // The options come by value, so the asset root set here does not reach the caller's copy.
    void start(host::HarnessOptions opt, host::Harness::OutputSink sink = nullptr) {
        opt.assetRoot = TOYPHONE_ASSET_DIR;
        harness = std::make_unique<host::Harness>(opt, std::move(sink));
        std::string err;
        ASSERT_TRUE(harness->start(&err)) << err;
    }
    std::unique_ptr<host::Harness> harness;
};

TEST_F(HarnessLimits, StreamedOutputIsNotKept) {
    host::HarnessOptions opt;
    opt.launchGame = false;
    opt.keepOutput = false;
    size_t seen = 0;
    start(opt, [&](const std::string&) { ++seen; });
    std::string err;
    for (int i = 1; i <= 1000; ++i) ASSERT_TRUE(harness->runLine("echo line " + std::to_string(i), i, &err)) << err;
    // The sink is in place before start(), so exactly 1000 also means that starting without the
    // game sends it nothing.
    EXPECT_EQ(seen, 1000u);
    EXPECT_TRUE(harness->output().empty());
}

TEST_F(HarnessLimits, StopRequestEndsLongFramesAndScripts) {
    host::HarnessOptions opt;
    opt.launchGame = false;
    start(opt);
    host::requestStop(SIGTERM);
    std::string err;
    // A stopped run still counts as a successful line. Only the clock tells that the two billion
    // frames were not played.
    ASSERT_TRUE(harness->runLine("frames 2000000000", 1, &err)) << err;
    EXPECT_LT(harness->time(), 1.0);
    ASSERT_TRUE(harness->runLine("wait 35791394", 2, &err)) << err;
    EXPECT_LT(harness->time(), 1.0);

    // A script stops before its next line and says why.
    int fds[2];
    // The text is short enough to sit in the pipe before anyone reads, and closing the write end
    // gives the reader an end of file.
    ASSERT_EQ(::pipe(fds), 0);
    const char text[] = "echo never\n";
    ASSERT_EQ(::write(fds[1], text, sizeof text - 1), ssize_t(sizeof text - 1));
    ::close(fds[1]);
    // Drops the lines of the two commands above, so the count of one below covers the script
    // alone.
    harness->clearOutput();
    host::ScriptReader reader(fds[0]);
    // The shell's convention for death by signal: SIGTERM is 15, so the code is 143.
    EXPECT_EQ(harness->runScript(reader), 128 + SIGTERM);
    ::close(fds[0]);
    ASSERT_EQ(harness->output().size(), 1u);
    EXPECT_NE(harness->output()[0].find("host stopped by SIGTERM"), std::string::npos) << harness->output()[0];
}

TEST_F(HarnessLimits, ScriptLinesOverTheCapAreRefusedWithoutReadingOn) {
    host::HarnessOptions opt;
    opt.launchGame = false;
    start(opt);
    struct Case {
        std::string text;
        int code;
    };
    // "echo " takes 5 bytes, so cap - 5 letters make a line of exactly the cap, its line break not
    // counted. The accepted case ends in "echo c" because the loop below forbids "echo b" in every
    // case's output.
    const Case cases[] = {
        // An echo line of exactly the cap is fine; one byte more is refused.
        {"echo a\necho " + std::string(host::kMaxScriptLineBytes - 5, 'x') + "\necho c\n", 0},
        {"echo a\necho " + std::string(host::kMaxScriptLineBytes - 4, 'x') + "\necho b\n", 2},
        {std::string(100000, 'y'), 2},  // no line break at all
        {"echo last line without a break", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // The process id keeps test processes running side by side from sharing this file.
        fs::path p = fs::temp_directory_path() / ("toyphone-cap-" + std::to_string(::getpid()));
        std::ofstream(p, std::ios::binary) << c.text;
        int fd = ::open(p.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        host::ScriptReader reader(fd);
        harness->clearOutput();
        EXPECT_EQ(harness->runScript(reader), c.code);
        ::close(fd);
        fs::remove(p);
        // A refused line runs nothing after it.
        for (const std::string& l : harness->output()) EXPECT_EQ(l.find("echo b"), std::string::npos) << l;
    }
}

TEST_F(HarnessLimits, StartSceneIsShownAndAnUnknownOneRefused) {
    host::HarnessOptions opt;
    opt.startScene = "EngineDemo";
    start(opt);
    harness->frames(1);
    bool shown = false;
    // The scene line may stand anywhere among the start-up output, so all of it is searched.
    for (const std::string& l : harness->output()) shown = shown || l.find(" scene EngineDemo") != std::string::npos;
    EXPECT_TRUE(shown);

    // The old harness goes before the Director is reset, the same order as in TearDown().
    harness.reset();
    eng::Director::getInstance()->reset();
    opt.startScene = "NoSuchScene";
    opt.assetRoot = TOYPHONE_ASSET_DIR;
    // Built by hand because start() asserts success, and here the refusal is what is wanted.
    harness = std::make_unique<host::Harness>(opt);
    std::string err;
    EXPECT_FALSE(harness->start(&err));
    EXPECT_NE(err.find("unknown scene NoSuchScene"), std::string::npos) << err;
}

TEST_F(HarnessLimits, TemporaryFolderCannotStandInForAnAsset) {
    host::HarnessOptions opt;
    start(opt);  // the game's start-up sets its search path
    const std::string name = "Toyphone_Probe_" + std::to_string(::getpid()) + ".png";
    // Planted under a name no asset has, so an empty path from the lookup can only mean that the
    // temporary folder was not searched.
    fs::path planted = fs::temp_directory_path() / name;
    std::ofstream(planted) << "not a picture";
    eng::FileUtils& files = eng::FileUtils::instance();
    EXPECT_EQ(files.fullPathFor(name), "");
    for (const std::string& dir : files.getSearchPaths()) EXPECT_NE(fs::path(dir), fs::temp_directory_path()) << dir;
    fs::remove(planted);
}

}  // namespace
