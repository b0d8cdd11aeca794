// The real program under hostile use: stop signals, endless or wrong input, wrong options, a
// missing asset folder and screenshots replaced whole.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The tests start the program directly with fork and execv, so they can signal it, hold its input
// open, or change its output and limits before it begins. spawn returns a Child, waitExit collects
// its exit code and kills it after a deadline, and run joins the two for plain cases. Output goes
// to out.txt and err.txt in the test's folder, which spawn empties, so a test must read them
// before it starts the next child. For runs that do not end by themselves, waitForOutput polls
// out.txt until the program is under way.
struct Child {
    pid_t pid = -1;
    int stdinFd = -1;  // write end of the child's standard input, when piped
};

class HostileInput : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a value that is already set. The children inherit the
        // variable.
        setenv("LP_NUM_THREADS", "1", 0);  // the programs started run side by side
        dir = fs::temp_directory_path() /
              ("toyphone-hostile-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by a killed run may have this name, and its
        // files would get in the way: a hard link, for one, cannot be made over an existing name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Writes the string's full length, NUL bytes included, which the script holding a NUL relies
    // on. Reusing a name overwrites the earlier file.
    std::string file(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    // A file that cannot be opened reads as empty.
    std::string read(const std::string& name) const {
        std::ifstream f(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // Starts the program with `args`; standard output and error go to out.txt and err.txt, then
    // `inChild` (if any) runs in the child just before the program starts.
    Child spawn(const std::vector<std::string>& args, bool pipeStdin = false,
                const std::function<void()>& inChild = nullptr) {
        int in[2] = {-1, -1};
        // A failed pipe gives the default Child, with pid -1.
        if (pipeStdin && ::pipe(in) != 0) return {};
        // Opened here, before the child runs, so no earlier run's output is taken for this one's.
        int out = ::open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open((dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = ::fork();
        if (pid == 0) {
            // The child closes its copy of the write end, or it would keep its own input open and
            // never see the end of it. Without a pipe it reads /dev/null, so it cannot take input
            // from the test's terminal.
            if (pipeStdin) {
                ::dup2(in[0], 0);
                ::close(in[1]);
            } else {
                ::dup2(::open("/dev/null", O_RDONLY), 0);
            }
            ::dup2(out, 1);
            ::dup2(err, 2);
            // Runs after the redirections so that it can replace them, and before execv, which
            // keeps descriptors, resource limits and ignored signals.
            if (inChild) inChild();
            // The pointers borrow from args, which outlives the call to execv. The list must end
            // in a null pointer. If execv fails, _exit leaves with 127, a code no test here
            // expects, without running the test process's own clean-up in the child.
            std::vector<char*> argv{const_cast<char*>(TOYPHONE_BINARY)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(TOYPHONE_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(out);
        ::close(err);
        if (pipeStdin) ::close(in[0]);
        // The write end stays open and now belongs to the caller, who must close it.
        return Child{pid, pipeStdin ? in[1] : -1};
    }
    // Waits up to `seconds` for `text` in the child's standard output.
    bool waitForOutput(const std::string& text, double seconds) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            // Reads the whole file again each time, so text that arrived in two pieces is still
            // found.
            if (read("out.txt").find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The exit code within `seconds` (-1 if it had to be killed, -2 if it died of a signal).
    static int waitExit(pid_t pid, double seconds) {
        // The pid must be a child not yet waited for, as a successful wait here uses up its
        // status.
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (Clock::now() < end) {
            // With WNOHANG the call returns 0 while the child runs and its pid once it has ended.
            if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        // The killed child has been waited for as well, so it does not remain as a zombie.
        return -1;
    }
    int run(const std::vector<std::string>& args, double seconds = 60) { return waitExit(spawn(args).pid, seconds); }
    fs::path dir;
};

TEST_F(HostileInput, StopSignalsEndLongRunsPromptlySayingWhy) {
    struct Case {
        const char* what;
        std::vector<std::string> args;  // "SCRIPT" is replaced by a script file
        bool pipeStdin;
        const char* ready;  // output that shows the run is under way
        // The code is 128 plus the signal's number: 143 for SIGTERM (15), 130 for SIGINT (2). The
        // program has to catch the signal and exit with it; dying of the signal would make
        // waitExit return -2.
        int signal, code;
        const char* name;
    };
    const Case cases[] = {
        {"two billion frames, SIGTERM", {"--headless", "--script", "SCRIPT"}, false, "echo running", SIGTERM, 143, "SIGTERM"},
        {"two billion frames, SIGINT", {"--headless", "--script", "SCRIPT"}, false, "echo running", SIGINT, 130, "SIGINT"},
        {"a script on a pipe that never ends", {"--headless", "--script", "-"}, true, "echo running", SIGTERM, 143, "SIGTERM"},
        {"an endless monkey", {"--headless", "--monkey", "2000000000", "--screen", "160x284"}, false, "monkey entered",
         SIGTERM, 143, "SIGTERM"},
    };
    // At 60 frames a second this is more than a year of virtual time, so the run cannot finish
    // before the signal comes.
    const std::string script = file("long.txt", "echo running\nframes 2000000000\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        for (std::string& a : args) {
            if (a == "SCRIPT") a = script;
        }
        Child child = spawn(args, c.pipeStdin);
        ASSERT_GT(child.pid, 0);
        if (c.pipeStdin) {
            // The 13 bytes are the 12 characters and the newline. The write end stays open, so the
            // program finds no end of input and has to wait for more.
            ASSERT_EQ(::write(child.stdinFd, "echo running\n", 13), 13);  // then nothing more
        }
        // The signal must reach a run in progress, not one still starting up.
        ASSERT_TRUE(waitForOutput(c.ready, 120)) << read("out.txt") << read("err.txt");
        auto sent = Clock::now();
        ::kill(child.pid, c.signal);
        // Waits longer than the 10 seconds allowed below, so a slow stop is reported with its real
        // code and time instead of being killed at the limit.
        int code = waitExit(child.pid, 30);
        double took = std::chrono::duration<double>(Clock::now() - sent).count();
        // Closed only after the exit: an earlier close would end the script, and the run could
        // then finish without the signal.
        if (child.stdinFd >= 0) ::close(child.stdinFd);
        EXPECT_EQ(code, c.code) << read("err.txt");
        EXPECT_LT(took, 10.0);
        EXPECT_NE(read("out.txt").find(std::string("host stopped by ") + c.name), std::string::npos) << read("out.txt");
        EXPECT_NE(read("err.txt").find(std::string("stopped by ") + c.name), std::string::npos) << read("err.txt");
        // An interrupted monkey run must still print its summary.
        if (std::string(c.args[1]) == "--monkey") {
            EXPECT_NE(read("out.txt").find("monkey summary"), std::string::npos) << read("out.txt");
        }
    }
}

TEST_F(HostileInput, WrongScriptsAndOptionsExitTwoNamingTheProblem) {
    fs::create_directories(dir / "folder");
    fs::create_directories(dir / "empty-assets");
    const std::string ok = file("ok.txt", "frames 1\n");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The large numbers are picked to look valid if cut to 32 bits: 4294967296 becomes 0,
    // 4294967297 becomes 1, 4294967396 becomes 100. The seed is 2 to the 70th, past 64 bits as
    // well. /dev/zero has neither a newline nor an end, so only the length limit can stop the
    // reading. The NUL script gives its length, 14, because the string would otherwise end at the
    // NUL. The files are written while the table is built, so each entry needs a file name of its
    // own.
    const Case cases[] = {
        {{"--headless", "--script", "/dev/zero"}, "line 1: longer than 4096 bytes"},
        {{"--headless", "--script", file("long.txt", "frames 1\n" + std::string(5000, 'w') + "\n")},
         "line 2: longer than 4096 bytes"},
        {{"--headless", "--script", (dir / "folder").string()}, "is a folder"},
        {{"--headless", "--script", file("wrap.txt", "frames 4294967296\n")}, "line 1: frames needs"},
        {{"--headless", "--script", file("wait.txt", "echo x\nwait 1e9\n")}, "line 2: wait needs"},
        {{"--headless", "--script", file("game.txt", "game 4294967297\n")}, "line 1: game needs"},
        {{"--headless", "--script", file("clock.txt", "clock 12:5x\n")}, "line 1: clock needs"},
        {{"--headless", "--script", file("nul.txt", std::string("frames 1\0junk\n", 14))}, "line 1: the line holds a NUL"},
        {{"--headless", "--script", ok, "--seed", "1180591620717411303424"}, "--seed needs"},
        {{"--headless", "--script", ok, "--screen", "4294967396x100"}, "--screen needs"},
        {{"--headless", "--monkey", "99999999999999999999999"}, "--monkey needs"},
        {{"--headless", "--script", ok, "--scene", "NoSuchScene"}, "unknown scene NoSuchScene"},
        {{"--scene", "NoSuchScene"}, "unknown scene NoSuchScene"},
        {{"--headless", "--script", ""}, "--script needs a file name"},
        {{"--headless", "--script", ok, "--scene", ""}, "--scene needs a scene class name"},
        {{"--scene", ""}, "--scene needs a scene class name"},
        {{"--headless", "--script", file("shot0.txt", "shot " + (dir / "black.png").string() + "\n")},
         "line 1: shot before the first frame"},
        {{"--headless", "--script", ok, "--assets", (dir / "empty-assets").string()}, "no assets in"},
        {{"--headless", "--script", ok, "--assets", (dir / "no-such-folder").string()}, "no assets in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        auto began = Clock::now();
        EXPECT_EQ(run(c.args), 2) << read("err.txt");
        // Stricter than the 60 seconds run allows, so a slow refusal fails here while its exit
        // code is still known.
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - began).count(), 30.0);
        std::string err = read("err.txt");
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // One clear message, not one per asset.
        EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 5) << err;
    }
}

TEST_F(HostileInput, SceneOptionStartsTheHeadlessRunThere) {
    const std::string script = file("scene.txt", "frames 2\ndump\n");
    // The script names no scene, so the demo can only come from the option. Its label has this
    // text as long as nothing was tapped.
    ASSERT_EQ(run({"--headless", "--scene", "EngineDemo", "--script", script}), 0) << read("err.txt");
    std::string out = read("out.txt");
    EXPECT_NE(out.find(" scene EngineDemo"), std::string::npos) << out;
    EXPECT_NE(out.find("Label \"Tap the square\""), std::string::npos) << out;
}

TEST_F(HostileInput, ShotReplacesThePreviousPictureWhole) {
    // The old picture keeps a second name: a shot written in place would change it too.
    const std::string shot = file("shot.png", "the previous picture");
    fs::create_hard_link(shot, dir / "previous.png");
    const std::string script = file("shot.txt", "scene EngineDemo\nframes 2\nshot " + shot + "\n");
    ASSERT_EQ(run({"--headless", "--script", script}), 0) << read("err.txt");
    // Both names pointed at one file. The old text survives under this one only if the shot was
    // put in place as a new file.
    EXPECT_EQ(read("previous.png"), "the previous picture");
    // A PNG file begins with one non-text byte and then these three letters.
    EXPECT_EQ(read("shot.png").substr(1, 3), "PNG");
    // No partly written file may be left beside the finished picture.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
}

TEST_F(HostileInput, OutputThatCannotBeWrittenFailsNamingTheError) {
    // Every line is lost in each of these: the run must not end as a success.
    struct Case {
        const char* what;
        std::function<void()> output;  // sets up standard output in the child
        const char* says;
    };
    // Writing to /dev/full fails as on a full disk, and a closed descriptor gives its own error. A
    // pipe without a reader would normally kill the writer with SIGPIPE; ignoring the signal,
    // which lasts through execv, turns that into an error the program has to report.
    const Case cases[] = {
        {"a full disk", [] { ::dup2(::open("/dev/full", O_WRONLY), 1); }, "No space left on device"},
        {"standard output closed", [] { ::close(1); }, "Bad file descriptor"},
        {"a dead pipe, SIGPIPE ignored",
         [] {
             int p[2];
             // The exit code 126 keeps a failed set-up apart from the 1 the test expects.
             if (::pipe(p) != 0) ::_exit(126);
             ::close(p[0]);
             ::dup2(p[1], 1);
             ::signal(SIGPIPE, SIG_IGN);
         },
         "Broken pipe"},
    };
    const std::string script = file("lines.txt", "echo one\nframes 30\necho two\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lost output ends with 1, where a wrong script or option ends with 2.
        EXPECT_EQ(waitExit(spawn({"--headless", "--script", script}, false, c.output).pid, 60), 1) << read("err.txt");
        const std::string err = read("err.txt");
        EXPECT_NE(err.find("cannot write the output to standard output: " + std::string(c.says)), std::string::npos)
            << err;
    }
}

TEST_F(HostileInput, ShotThatCannotBeWrittenSaysWhy) {
    struct Case {
        const char* what;
        std::string name;
        std::function<void()> limit;
        const char* says;
    };
    // Linux file systems commonly take names of up to 255 bytes, and this one has 304. That case
    // needs no set-up, so its function is null and spawn skips it.
    const Case cases[] = {
        {"a name longer than the file system takes", std::string(300, 'n') + ".png", nullptr, "File name too long"},
        {"no room for it (a file size limit)", "small.png",
         [] {
             // Files the child writes may not pass 4096 bytes, which is too little for the
             // picture. The limit covers err.txt too, but the message is far shorter. SIGXFSZ
             // would kill the program at the limit; when it is ignored, the write fails instead.
             rlimit r{4096, 4096};
             ::setrlimit(RLIMIT_FSIZE, &r);
             ::signal(SIGXFSZ, SIG_IGN);
         },
         "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shot = (dir / c.name).string();
        const std::string script = file("shot.txt", "frames 2\nshot " + shot + "\n");
        // A shot that fails counts as a failed script line, hence 2 and the line number in the
        // message.
        EXPECT_EQ(waitExit(spawn({"--headless", "--script", script}, false, c.limit).pid, 60), 2) << read("err.txt");
        const std::string err = read("err.txt");
        EXPECT_NE(err.find("line 2: cannot write " + shot + ": " + c.says), std::string::npos) << err;
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
    }
}

TEST_F(HostileInput, WindowWithoutADisplayExitsSayingSo) {
    // No arguments means a window is wanted. The variables are removed in the child alone, so the
    // test process keeps its display. SDL_VIDEODRIVER goes too, since it could select a driver
    // that needs no display.
    const pid_t pid = spawn({}, false, [] {
                          ::unsetenv("DISPLAY");
                          ::unsetenv("WAYLAND_DISPLAY");
                          ::unsetenv("SDL_VIDEODRIVER");
                      }).pid;
    EXPECT_EQ(waitExit(pid, 30), 1) << read("err.txt");
    const std::string err = read("err.txt");
    EXPECT_NE(err.find("no display to open a window on"), std::string::npos) << err;
    // The message must also point to the way of running without a display.
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

TEST_F(HostileInput, TouchesAndKeysInTheBackgroundDoNothing) {
    // The alphabet board's first letter names itself when tapped; the back key would leave.
    struct Case {
        const char* what;
        const char* between;  // before and after the tap and key
        const char* after;
        bool acted;
    } cases[] = {
        {"in the foreground", "", "", true},
        {"in the background", "background\n", "foreground\n", false},
    };
    // The foreground case is the control: it shows that this tap and key do act, without which
    // their silence in the background would prove nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The wait at the end comes after the return to the foreground, so input that was only
        // held back would still show up and fail the test.
        const std::string script = file("bg.txt", std::string("game 2\nwait 1.5\n") + c.between +
                                                      "tap 80 560\ndrag 600 200 600 500 0.3\nkey back\nwait 1\n" +
                                                      c.after + "wait 2\n");
        ASSERT_EQ(run({"--headless", "--script", script}), 0) << read("err.txt");
        const std::string out = read("out.txt");
        // A plain text search, so the dots stand for themselves. Comparing with acted checks for
        // presence in one case and absence in the other.
        EXPECT_EQ(out.find("log BtnNo...1") != std::string::npos, c.acted) << out;
        EXPECT_EQ(out.find(" scene Loading_Screen") != std::string::npos, c.acted) << out;
    }
}

}  // namespace
