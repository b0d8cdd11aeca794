// The monkey replays exactly for a seed, differs for another seed, never leaves the app and
// reports every scene it entered. Runs the real program, so each run starts from a fresh process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string program() {
    // game_tests lives in BUILD/tests, the program in BUILD.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "toyphone").string();
}

std::string runMonkey(unsigned seed, int events, int* status) {
    std::string cmd = program() + " --headless --monkey " + std::to_string(events) + " --seed " +
                      std::to_string(seed) + " --screen 160x284 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    std::array<char, 4096> buf;
    for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
    *status = pclose(p);
    return out;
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
