// Smoke test of the real program: `toyphone --headless --script FILE` on the engine's demo
// scene, checking the output lines, the exit codes and the pixels of a screenshot.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace fs = std::filesystem;

namespace {

// The tests run the built program through the shell and judge it from outside, by its exit code,
// its two output streams and the picture it saves. A test writes a script with writeScript, passes
// it to run, and searches the returned lines with grep; joined turns the same result into a
// failure message. Screenshots are decoded by loadPng, sampled with at and compared by
// expectColour or a brightness limit. Each test has its own temporary folder, and the script and
// error files in it have fixed names, so a later run in the same test replaces those of the
// earlier one.
struct RunResult {
    // Stays -1 when popen fails, and is set to -1 when the process pclose waited for did not exit
    // normally.
    int exitCode = -1;
    std::vector<std::string> lines;  // standard output
    std::string err;                 // standard error
};

class HarnessSmoke : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes running at the same time out of
        // each other's folders.
        dir = fs::temp_directory_path() /
              ("toyphone-smoke-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        // With an error_code, a folder that cannot be removed does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string writeScript(const std::string& text) {
        fs::path p = dir / "script.txt";
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and closed before a program is started on the path.
        std::ofstream(p) << text;
        return p.string();
    }
    // Runs the program with `args` (already quoted where needed).
    RunResult run(const std::string& args) {
        RunResult r;
        fs::path errFile = dir / "stderr.txt";
        // Errors go to a file so that the pipe carries standard output alone and the two can be
        // checked apart. The single quotes keep paths with spaces whole; the paths must not hold a
        // single quote themselves.
        std::string cmd = "'" + std::string(TOYPHONE_BINARY) + "' " + args + " 2>'" + errFile.string() + "'";
        FILE* out = popen(cmd.c_str(), "r");
        if (!out) return r;
        std::string all;
        char buf[4096];
        // Reads to the end of the pipe before pclose: a program with more output than the pipe
        // holds would otherwise wait for a reader while the test waits for it.
        for (size_t n; (n = fread(buf, 1, sizeof buf, out)) > 0;) all.append(buf, n);
        int status = pclose(out);
        // WEXITSTATUS means something only after a normal exit.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream in(all);
        for (std::string line; std::getline(in, line);) r.lines.push_back(line);
        std::ifstream e(errFile);
        r.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
        return r;
    }
    // The pattern must match the whole line, so a search for a fragment needs .* on both sides.
    // Callers compare the size with 1 rather than test for presence, which also catches a line
    // printed twice.
    static std::vector<std::string> grep(const RunResult& r, const std::string& pattern) {
        std::regex re(pattern);
        std::vector<std::string> hits;
        for (const auto& l : r.lines)
            if (std::regex_match(l, re)) hits.push_back(l);
        return hits;
    }
    static std::string joined(const RunResult& r) {
        std::string s;
        for (const auto& l : r.lines) s += l + "\n";
        return s + "stderr:\n" + r.err;
    }
    fs::path dir;
};

struct Pixel {
    int r, g, b;
};

bool loadPng(const fs::path& p, eng::Image& img) {
    std::ifstream f(p, std::ios::binary);
    // The extra parentheses round the first iterator stop this from being parsed as a function
    // declaration. A missing file gives no data, and the check below then fails before the decoder
    // is called.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return !data.empty() && img.initWithPngData(data.data(), data.size());
}

// x, y in image pixels from the top-left.
Pixel at(const eng::Image& img, int x, int y) {
    // Rows are stored top first, four bytes to a pixel. In a 640 wide image (320, 568) starts at
    // byte (568 * 640 + 320) * 4 = 1455360. Nothing checks the range here, so tests assert the
    // image's size first.
    const unsigned char* p = &img.pixels()[(size_t(y) * size_t(img.width()) + size_t(x)) * 4];
    return Pixel{p[0], p[1], p[2]};
}

// The tolerance holds for each channel by itself: a wanted 30 with 2 accepts 28 to 32.
void expectColour(Pixel p, Pixel want, int tol, const char* where) {
    EXPECT_NEAR(p.r, want.r, tol) << where;
    EXPECT_NEAR(p.g, want.g, tol) << where;
    EXPECT_NEAR(p.b, want.b, tol) << where;
}

const char* kDemoScript =
    "scene EngineDemo\n"
    "wait 1\n"
    "tap 320 568   # the square\n"
    "wait 0.5\n"
    "dump\n"
    "shot SHOT\n";

std::string demoScript(const fs::path& shot) {
    std::string s = kDemoScript;
    // The search is case-sensitive, so it finds the SHOT placeholder and passes over the shot
    // command before it.
    s.replace(s.find("SHOT"), 4, shot.string());
    return s;
}

TEST_F(HarnessSmoke, DemoSceneTapSoundLogDumpAndScreenshot) {
    fs::path shot = dir / "demo.png";
    RunResult r = run("--headless --script '" + writeScript(demoScript(shot)) + "'");
    ASSERT_EQ(r.exitCode, 0) << joined(r);
    EXPECT_EQ(grep(r, R"(0\.000 scene EngineDemo)").size(), 1u) << joined(r);
    // The tap lands on the first frame after one second of virtual time.
    EXPECT_EQ(grep(r, R"(1\.000 audio effect play "Btn_tap\.mp3" id=\d+ loop=0)").size(), 1u) << joined(r);
    EXPECT_EQ(grep(r, R"(1\.000 log demo tap 1 at Vec2\(320\.00,568\.00\))").size(), 1u) << joined(r);
    EXPECT_TRUE(grep(r, R"(.*log demo tap 2.*)").empty());
    // Every line is "T KIND DETAIL" with three decimals.
    for (const auto& l : r.lines) EXPECT_TRUE(std::regex_match(l, std::regex(R"(\d+\.\d{3} [a-z]+( .*)?)"))) << l;
    // The dump, 1.517 s in (the tap itself took a frame), shows the tree with the square and the label.
    EXPECT_EQ(grep(r, R"(1\.517 dump Scene .*)").size(), 1u) << joined(r);
    // The dump indents by two spaces a level, and the patterns spell that out: the layer sits one
    // level under the scene, the sprite and label two. The time is 60 + 1 + 30 = 91 frames at 60 a
    // second, 1.517 s.
    EXPECT_EQ(grep(r, R"(1\.517 dump   Layer .*)").size(), 1u);
    EXPECT_EQ(grep(r, R"(1\.517 dump     Sprite "" .*pos=\(320\.00,568\.00\).*scale=\(1\.00,1\.00\).*size=\(200\.00,200\.00\))")
                  .size(),
              1u)
        << joined(r);
    EXPECT_EQ(grep(r, R"(1\.517 dump     Label "Taps: 1" .*pos=\(320\.00,800\.00\).*)").size(), 1u) << joined(r);

    eng::Image img;
    ASSERT_TRUE(loadPng(shot, img)) << shot;
    // At this size one design unit is one pixel, which lets the checks below use design numbers
    // directly.
    ASSERT_EQ(img.width(), 640);
    ASSERT_EQ(img.height(), 1136);
    // The square is 200 x 200 around (320, 568); design y 568 is image row 1136 - 568.
    expectColour(at(img, 320, 568), {30, 136, 229}, 2, "centre");
    // The square covers columns 220 to 420 and rows 468 to 668, so this point is 5 pixels in from
    // two edges and the next one 6. A square drawn slightly too small or shifted would miss one of
    // them.
    expectColour(at(img, 225, 473), {30, 136, 229}, 2, "inside the top-left corner of the square");
    expectColour(at(img, 414, 662), {30, 136, 229}, 2, "inside the bottom-right corner of the square");
    // Two points near the image's corners, then one 6 pixels left of the square and one 6 below
    // it, which a square drawn too large would cover.
    for (auto [x, y] : {std::pair{3, 3}, std::pair{636, 1132}, std::pair{214, 568}, std::pair{320, 674}}) {
        Pixel p = at(img, x, y);
        EXPECT_LE(p.r + p.g + p.b, 60) << "dark clear colour at " << x << "," << y;
    }
}

TEST_F(HarnessSmoke, TapBesideTheSquareHitsNothing) {
    // The square ends at design y 668 and begins at x 220, so the first tap is 32 above it and the
    // second 120 to its left.
    RunResult r = run("--headless --script '" + writeScript("scene EngineDemo\nwait 1\ntap 320 700\ntap 100 568\n") + "'");
    ASSERT_EQ(r.exitCode, 0) << joined(r);
    EXPECT_TRUE(grep(r, R"(.*log demo tap.*)").empty()) << joined(r);
    EXPECT_TRUE(grep(r, R"(.*Btn_tap.*)").empty()) << joined(r);
}

TEST_F(HarnessSmoke, LargePhoneScreenMapsDesignTapsOntoTheSquare) {
    fs::path shot = dir / "big.png";
    RunResult r = run("--headless --screen 1080x2400 --script '" +
                writeScript("scene EngineDemo\nwait 1\ntap 320 568\ntap 320 700\nwait 0.5\nshot " + shot.string() +
                            "\n") +
                "'");
    ASSERT_EQ(r.exitCode, 0) << joined(r);
    // Script taps are in design units whatever the screen, so the log must give the same position
    // as on the default screen. The second tap, at y 700, must still miss.
    EXPECT_EQ(grep(r, R"(1\.000 log demo tap 1 at Vec2\(320\.00,568\.00\))").size(), 1u) << joined(r);
    EXPECT_TRUE(grep(r, R"(.*log demo tap 2.*)").empty()) << joined(r);
    eng::Image img;
    ASSERT_TRUE(loadPng(shot, img)) << shot;
    ASSERT_EQ(img.width(), 1080);
    ASSERT_EQ(img.height(), 2400);
    expectColour(at(img, 540, 1200), {30, 136, 229}, 2, "centre");
    Pixel corner = at(img, 5, 5);
    EXPECT_LE(corner.r + corner.g + corner.b, 60);
}

TEST_F(HarnessSmoke, ScriptFromStandardInputAndEchoLines) {
    fs::path script = writeScript("echo hello # not a comment\nframes 3\necho done\n");
    // The shell feeds the file to standard input, which the program reads because the script name
    // is a dash.
    RunResult r = run("--headless --script - < '" + script.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << joined(r);
    EXPECT_EQ(grep(r, R"(0\.000 echo hello # not a comment)").size(), 1u) << joined(r);
    // Three frames at 60 a second make 0.050 s; echo itself takes no time.
    EXPECT_EQ(grep(r, R"(0\.050 echo done)").size(), 1u) << joined(r);
}

TEST_F(HarnessSmoke, BadScriptLineNamesItsLineAndExitsTwo) {
    struct Case {
        const char* script;
        int line;
    };
    const Case cases[] = {
        {"scene EngineDemo\nwait soon\nframes 1\n", 2},
        {"# comment\n\nscene EngineDemo\ntap 1\n", 4},
        {"frames 1\nfly away\n", 2},
        {"scene NoSuchScene\n", 1},
        {"frames -3\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        RunResult r = run("--headless --script '" + writeScript(c.script) + "'");
        EXPECT_EQ(r.exitCode, 2) << joined(r);
        EXPECT_NE(r.err.find("line " + std::to_string(c.line) + ":"), std::string::npos) << r.err;
    }
    // Lines after the bad one do not run.
    RunResult r = run("--headless --script '" + writeScript("echo before\nbogus\necho after\n") + "'");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(grep(r, R"(.*echo before)").size(), 1u);
    EXPECT_TRUE(grep(r, R"(.*echo after)").empty());
}

TEST_F(HarnessSmoke, BadOptionsExitTwoWithAMessage) {
    std::string script = "'" + writeScript("frames 1\n") + "'";
    // The script is valid and already quoted, so where it is used the failure has to come from the
    // options.
    const std::string cases[] = {
        "--headless --script " + script + " --bogus",
        "--headless --script " + script + " --screen 1080",
        "--headless --script " + script + " --screen 0x0",
        "--headless --script " + script + " --seed -1",
        "--headless --script",
        "--headless",
        "--script " + script,
        "--headless --script '" + (dir / "missing.txt").string() + "'",
        "--headless --script " + script + " --settings",
        "--headless --script " + script + " --windowed",
        "--fullscreen --windowed",
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        RunResult r = run(args);
        EXPECT_EQ(r.exitCode, 2) << joined(r);
        EXPECT_FALSE(r.err.empty());
    }
}

TEST_F(HarnessSmoke, HelpListsEveryOptionOnStandardOutput) {
    RunResult r = run("--help");
    EXPECT_EQ(r.exitCode, 0) << joined(r);
    EXPECT_TRUE(r.err.empty()) << r.err;
    for (const char* option : {"--fullscreen", "--windowed", "--screen", "--seed", "--scene", "--settings", "--assets",
                               "--verbose", "--headless", "--script", "--monkey", "--grown-up", "--require-all-scenes", "--stats",
                               "--help"})
        EXPECT_NE(joined(r).find(std::string("  ") + option + " "), std::string::npos) << option << "\n" << joined(r);
}

// Every frame the harness counts is really drawn, so nothing piles up in the driver: resident
// memory after a long run is what it was early on.
TEST_F(HarnessSmoke, LongHeadlessRunKeepsMemoryFlat) {
    // The first stats line closes a window of start-up and 3 seconds of play, whose memory is the
    // baseline. The second comes 40 seconds, or 2400 frames, later.
    RunResult r = run("--headless --stats --script '" +
                      writeScript("game 1\nwait 3\nstats\nwait 40\nstats\n") + "'");
    ASSERT_EQ(r.exitCode, 0) << joined(r);
    std::regex window(R"(.* stats window frames=(\d+) .* frames_drawn=(\d+) .* rss_mb=([0-9.]+) .*)");
    std::vector<double> rss;
    std::vector<long> drawn;
    for (const auto& l : r.lines) {
        std::smatch m;
        if (std::regex_match(l, m, window)) {
            drawn.push_back(std::stol(m[2]));
            rss.push_back(std::stod(m[3]));
        }
    }
    // Must stop the test on failure, since both windows are indexed next.
    ASSERT_EQ(rss.size(), 2u) << joined(r);
    EXPECT_GT(drawn[1], 0) << "the long window must draw frames to prove anything";
    // Spread over 2400 frames, 4 MB is under 2 KB a frame, so even a small leak per frame goes
    // over it.
    EXPECT_LT(rss[1] - rss[0], 4.0) << "grew from " << rss[0] << " MB to " << rss[1] << " MB";
}

}  // namespace
