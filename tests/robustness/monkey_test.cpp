// The monkey replays exactly for a seed, differs for another seed, never leaves the app and
// reports every scene it entered; its grown-up mode opens and answers both dialogs by touch and
// enters the grown-ups' corner, whose changes go only to the settings file it is given. Runs the
// real program, so each run starts from a fresh process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

namespace {

std::string program() {
    // game_tests lives in BUILD/tests, the program in BUILD.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "toyphone").string();
}

// What a shell command prints (both streams), and its exit status.
std::string outputOf(const std::string& cmd, int* status) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    *status = pclose(p);
    return out;
}

std::string runMonkey(unsigned seed, int events, int* status, const std::string& more = "") {
    return outputOf(program() + " --headless --monkey " + std::to_string(events) + " --seed " + std::to_string(seed) +
                        " --screen 160x284" + more + " 2>&1",
                    status);
}

TEST(Monkey, SameSeedSameRunOtherSeedOtherRun) {
    ASSERT_TRUE(std::filesystem::exists(program())) << program();
    int s1 = -1, s2 = -1, s3 = -1;
    std::string a = runMonkey(7, 400, &s1), b = runMonkey(7, 400, &s2), c = runMonkey(8, 400, &s3);
    EXPECT_EQ(s1, 0) << a;
    EXPECT_EQ(s2, 0);
    EXPECT_EQ(s3, 0);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Every event ran (leaving the app would have cut the run short), and the summary says so.
    EXPECT_NE(a.find("monkey summary events=400 seed=7 "), std::string::npos) << a;
    EXPECT_NE(a.find("monkey entered MainScreen after "), std::string::npos) << a;
    EXPECT_EQ(a.find("host exit"), std::string::npos);
    EXPECT_EQ(a.find(" error "), std::string::npos) << a;
    // The child alone never gets through the gate, and its summary keeps its old fields.
    EXPECT_EQ(a.find("entered GrownUpCorner"), std::string::npos) << a;
    EXPECT_EQ(a.find("exit_dialog_opened="), std::string::npos) << a;
}

// The "name=number" fields of the summary line.
std::map<std::string, long> summaryCounts(const std::string& out) {
    std::map<std::string, long> counts;
    const size_t at = out.find(" monkey summary ");
    if (at == std::string::npos) return counts;
    const std::string line = out.substr(at, out.find('\n', at) - at);
    std::regex field(R"( ([a-z_]+)=(\d+))");
    for (std::sregex_iterator it(line.begin(), line.end(), field), end; it != end; ++it)
        counts[(*it)[1]] = std::stol((*it)[2]);
    return counts;
}

// A folder that stands for the user's home in a run, so nothing can reach the real one.
struct TempHome {
    std::filesystem::path dir;
    TempHome() {
        char tmpl[] = "/tmp/toyphone-monkey-home-XXXXXX";
        dir = ::mkdtemp(tmpl);
    }
    ~TempHome() { std::filesystem::remove_all(dir); }
    std::string env() const { return "HOME=" + dir.string() + " XDG_CONFIG_HOME=" + (dir / "config").string() + " "; }
    // Every file under the folder, for the messages.
    std::string files() const {
        std::string all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) all += e.path().string() + "\n";
        return all;
    }
};

std::string runGrownUpMonkey(const TempHome& home, unsigned seed, int events, const std::string& more, int* status) {
    return outputOf(home.env() + program() + " --headless --monkey " + std::to_string(events) + " --grown-up --seed " +
                        std::to_string(seed) + " --screen 160x284" + more + " 2>&1",
                    status);
}

TEST(Monkey, GrownUpOpensAndAnswersBothDialogsAndEntersTheCornerByTouch) {
    TempHome home;
    const std::string settings = (home.dir / "given.ini").string();
    int status = -1, again = -1;
    const std::string out = runGrownUpMonkey(home, 5, 400, " --require-all-scenes --settings " + settings, &status);
    std::map<std::string, long> c = summaryCounts(out);
    ASSERT_FALSE(c.empty()) << out;
    EXPECT_EQ(c["events"], 400) << out;
    EXPECT_GT(c["exit_dialog_opened"], 0) << out;
    EXPECT_GT(c["exit_dialog_answered"], 0) << out;
    EXPECT_GT(c["back_dialog_opened"], 0) << out;
    EXPECT_GT(c["back_dialog_answered"], 0) << out;
    EXPECT_GT(c["gate_opened"], 0) << out;
    EXPECT_GT(c["corner_entries"], 0) << out;
    EXPECT_GT(c["corner_actions"], 0) << out;
    EXPECT_EQ(c["faults"], 0) << out;
    EXPECT_NE(out.find(" unreached=none "), std::string::npos) << out;
    EXPECT_NE(out.find("monkey entered GrownUpCorner after "), std::string::npos) << out;
    EXPECT_EQ(out.find("host exit"), std::string::npos) << out;
    EXPECT_EQ(out.find(" error "), std::string::npos) << out;
    // 400 events do not reach every game: the only complaint is the scenes.
    EXPECT_NE(out.find("never reached"), std::string::npos) << out;
    EXPECT_EQ(out.find("the grown-up (seed 5) never reached"), std::string::npos) << out;
    // The corner's changes are in the file given and nowhere in the user's folders.
    EXPECT_TRUE(std::filesystem::exists(settings)) << home.files();
    EXPECT_FALSE(std::filesystem::exists(home.dir / "config")) << home.files();
    EXPECT_FALSE(std::filesystem::exists(home.dir / ".config")) << home.files();
    // The grown-up replays as the child does.
    std::filesystem::remove(settings);
    EXPECT_EQ(runGrownUpMonkey(home, 5, 400, " --require-all-scenes --settings " + settings, &again), out);
    EXPECT_EQ(again, status);
}

TEST(Monkey, GrownUpWithoutASettingsFileWritesNone) {
    TempHome home;
    int status = -1;
    const std::string out = runGrownUpMonkey(home, 5, 400, "", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_GT(summaryCounts(out)["corner_actions"], 0) << out;
    EXPECT_TRUE(std::filesystem::is_empty(home.dir)) << home.files();
}

TEST(Monkey, RequireAllScenesFailsNamingWhatTheGrownUpNeverReached) {
    TempHome home;
    int status = -1;
    const std::string out = runGrownUpMonkey(home, 5, 20, " --require-all-scenes", &status);
    EXPECT_NE(status, 0) << out;
    EXPECT_NE(out.find("toyphone: the grown-up (seed 5) never reached: "), std::string::npos) << out;
    EXPECT_NE(out.find("corner"), std::string::npos) << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex(" unreached=([a-z_,]+) "))) << out;
    EXPECT_NE(m[1], "none");
}

TEST(Monkey, RejectsABadEventCount) {
    int status = -1;
    std::string out;
    FILE* p = popen((program() + " --headless --monkey many 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 1024> buf;
    for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    status = pclose(p);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("--monkey needs a number of events"), std::string::npos) << out;
}

}  // namespace
