// Toy Phone on the desktop: a portrait window (or, with --headless, the scripted harness).
#include <SDL.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/DesktopHost.h"
#include "host/GameHooks.h"
#include "host/Harness.h"
#include "host/Monkey.h"
#include "host/ScriptLine.h"
#include "host/StopSignal.h"

namespace {

const char* const kUsage =
    "usage: toyphone [--fullscreen | --windowed] [--screen WxH] [--seed N] [--scene NAME] [--settings FILE]\n"
    "                [--assets DIR] [--verbose]\n"
    "       toyphone --headless --script FILE|- [--screen WxH] [--seed N] [--scene NAME] [--stats]\n"
    "                [--settings FILE] [--assets DIR]\n"
    "       toyphone --headless --monkey N [--grown-up] [--seed N] [--screen WxH] [--stats] [--require-all-scenes]\n"
    "                [--settings FILE] [--assets DIR]\n";

int usage(const char* msg) {
    std::fprintf(stderr, "toyphone: %s\n(toyphone --help lists every option)\n", msg);
    return 2;
}

int help() {
    std::printf("toyphone: a toy phone for small children\n%s\n"
                "  --fullscreen         the locked full screen (leave it by the title's exit dialog)\n"
                "  --windowed           a window, even when the grown-ups' settings ask for the locked full screen\n"
                "  --screen WxH         simulate a device screen of W x H pixels (16..8192 each)\n"
                "  --seed N             fix the random choices\n"
                "  --scene NAME         start on a scene, such as Card_Memory or EngineDemo\n"
                "  --settings FILE      the grown-ups' settings file (default: $XDG_CONFIG_HOME/toyphone/settings.ini\n"
                "                       for the window; none for --headless, which then writes nothing)\n"
                "  --assets DIR         the pictures and sounds (default: found from the program's place)\n"
                "  --verbose            every debug line on standard error (also TOYPHONE_VERBOSE=1)\n"
                "  --headless           no window, no sound device, virtual time; needs --script or --monkey\n"
                "  --script FILE|-      run script lines from FILE or standard input (see the manual)\n"
                "  --monkey N           play N random events\n"
                "  --grown-up           with --monkey: now and then a grown-up opens and answers the dialogs by touch\n"
                "                       and goes through the gate into the grown-ups' corner\n"
                "  --require-all-scenes with --monkey: fail when a scene was never reached (with --grown-up, also a\n"
                "                       dialog never opened and answered, or the corner never entered)\n"
                "  --stats              frame-time and memory figures at the end\n"
                "  --help               this text\n",
                kUsage);
    return 0;
}

// The asset folder must exist and hold something: otherwise every picture, sound and font would
// fail one by one.
bool hasAssets(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    bool any = false;
    while (dirent* e = ::readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            any = true;
            break;
        }
    ::closedir(d);
    return any;
}

// The first failure to write standard output (0: none). Every line after it would be lost, so
// the run stops and says so instead of ending as if all was well.
int gOutputErrno = 0;

void printLine(const std::string& line) {
    if (gOutputErrno) return;
    errno = 0;
    if (std::fputs(line.c_str(), stdout) < 0 || std::fputc('\n', stdout) == EOF) {
        gOutputErrno = errno ? errno : EIO;
        host::requestStop(SIGPIPE);  // ends the frame loop as a stop signal would
    }
}

// Exits 1 naming the output's failure, if there was one (after a last flush of what is left).
void exitIfOutputFailed() {
    if (!gOutputErrno && std::fflush(stdout) != 0) gOutputErrno = errno ? errno : EIO;
    if (!gOutputErrno) return;
    std::fprintf(stderr, "toyphone: cannot write the output to standard output: %s; lines were lost\n",
                 std::strerror(gOutputErrno));
    std::_Exit(1);
}

// Opens a script for reading: "-" is standard input; a folder or an unreadable file is refused.
int openScript(const std::string& path, std::string& why) {
    int fd = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot read script " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        why = "script " + path + " is a folder, not a file";
        if (fd != STDIN_FILENO) ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false, stats = false, screenSet = false, fullscreen = false;
    std::string script;
    unsigned long long monkey = 0;
    bool monkeySet = false, requireAll = false, grownUp = false, windowed = false, settingsSet = false;
    host::HarnessOptions opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        if (a == "--headless") {
            headless = true;
        } else if (a == "--fullscreen") {
            fullscreen = true;
        } else if (a == "--stats") {
            stats = true;
        } else if (a == "--script") {
            const char* v = value("--script");
            if (!v || !*v) return usage("--script needs a file name (or - for standard input)");
            script = v;
        } else if (a == "--screen") {
            const char* v = value("--screen");
            if (!v || !host::parseScreenSize(v, opt.screenWidth, opt.screenHeight))
                return usage("--screen needs WIDTHxHEIGHT in pixels, each 16 to 8192, e.g. 1080x2400");
            screenSet = true;
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v || !host::parseWholeNumber(v, 0, ~0ull, opt.seed))
                return usage("--seed needs a whole number from 0 to 18446744073709551615");
        } else if (a == "--monkey") {
            const char* v = value("--monkey");
            if (!v || !host::parseWholeNumber(v, 0, ~0ull, monkey))
                return usage("--monkey needs a number of events from 0 to 18446744073709551615");
            monkeySet = true;
        } else if (a == "--scene") {
            const char* v = value("--scene");
            if (!v || !*v) return usage("--scene needs a scene class name");
            opt.startScene = v;
        } else if (a == "--require-all-scenes") {
            requireAll = true;
        } else if (a == "--grown-up") {
            grownUp = true;
        } else if (a == "--assets") {
            const char* v = value("--assets");
            if (!v) return usage("--assets needs a folder");
            opt.assetRoot = v;
#ifdef __EMSCRIPTEN__
        } else if (a == "--virtual-time") {
            opt.virtualTime = true;
#endif
        } else if (a == "--help" || a == "-h") {
            return help();
        } else if (a == "--windowed") {
            windowed = true;
        } else if (a == "--verbose") {
            opt.verbose = true;
        } else if (a == "--settings") {
            const char* v = value("--settings");
            if (!v || !*v) return usage("--settings needs a file name");
            opt.settingsPath = v;
            settingsSet = true;
        } else {
            return usage(("unknown option " + a).c_str());
        }
    }
    if (opt.assetRoot.empty()) opt.assetRoot = host::defaultAssetRoot(argv[0]);
    opt.stats = stats;
    if (!headless && (!script.empty() || monkeySet || stats))
        return usage("--script, --monkey and --stats need --headless");
    if (!headless && fullscreen && screenSet) return usage("--fullscreen takes the whole screen; leave out --screen");
    if (headless && fullscreen) return usage("--fullscreen is for the window, not --headless");
    if (headless && script.empty() == !monkeySet)
        return usage("--headless needs exactly one of --script FILE or --monkey N");
    if (requireAll && !monkeySet) return usage("--require-all-scenes needs --monkey");
    if (grownUp && !monkeySet) return usage("--grown-up needs --monkey");
    if (!opt.startScene.empty() && !host::isKnownScene(opt.startScene))
        return usage(("unknown scene " + opt.startScene).c_str());
    if (!hasAssets(opt.assetRoot)) {
        std::fprintf(stderr, "toyphone: no assets in %s (build them with: bash tools/assets/build.sh)\n",
                     opt.assetRoot.c_str());
        return 2;
    }
    if (fullscreen && windowed) return usage("--fullscreen and --windowed ask for opposite things");
    if (headless && windowed) return usage("--windowed is for the window, not --headless");
    if (const char* v = std::getenv("TOYPHONE_VERBOSE"); v && std::strcmp(v, "1") == 0) opt.verbose = true;
    if (!headless) {
        // The window keeps the user's settings unless told another file; the locked full screen
        // they ask for gives way to the command line.
        if (!settingsSet) opt.settingsPath = host::userSettingsPath();
        host::loadSettings(opt.settingsPath);
        if (!windowed && !screenSet && host::settingsWantLockedFullScreen()) fullscreen = true;
        return host::runDesktop(opt, screenSet, fullscreen);
    }

    // Closed, its number would go to the next file opened, and every line with it.
    if (::fcntl(STDOUT_FILENO, F_GETFL) < 0) {
        std::fprintf(stderr, "toyphone: cannot write the output to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    int scriptFd = -1;
    if (!script.empty()) {
        std::string why;
        if ((scriptFd = openScript(script, why)) < 0) {
            std::fprintf(stderr, "toyphone: %s\n", why.c_str());
            return 2;
        }
    }
    // Lines leave as they are made, so a reader (or a stop) never waits on a full buffer.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // SDL would turn SIGTERM and SIGINT into quit events that a headless run never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    host::installStopHandlers();
    auto print = printLine;
    // A monkey run prints only its own lines (scenes entered, errors, summary); a script's lines
    // stream out as they come and are not kept.
    opt.keepOutput = monkeySet;
    host::Harness harness(opt, monkeySet ? host::Harness::OutputSink() : host::Harness::OutputSink(print));
    std::string err;
    if (!harness.start(&err)) {
        std::fprintf(stderr, "toyphone: %s\n", err.c_str());
        return 1;
    }
    int rc = 0;
    if (monkeySet) {
        host::MonkeyOptions mo;
        mo.grownUp = grownUp;
        host::MonkeyResult r = host::runMonkey(harness, monkey, opt.seed, print, mo);
        if (requireAll && !r.missing.empty()) {
            std::fprintf(stderr, "toyphone: the monkey (seed %llu) never reached %zu scene(s)\n", opt.seed,
                         r.missing.size());
            rc = 1;
        }
        if (requireAll && !r.unreached.empty()) {
            std::string names;
            for (const std::string& u : r.unreached) names += (names.empty() ? "" : ", ") + u;
            std::fprintf(stderr, "toyphone: the grown-up (seed %llu) never reached: %s\n", opt.seed, names.c_str());
            rc = 1;
        }
        if (r.grownUp.faults) {
            std::fprintf(stderr, "toyphone: %llu grown-up touch(es) did not do what they should (the \"monkey fault\" lines)\n",
                         r.grownUp.faults);
            rc = 1;
        }
    } else {
        host::ScriptReader reader(scriptFd);
        rc = harness.runScript(reader);
    }
    exitIfOutputFailed();
    if (host::stopRequested()) {
        // The script runner has already said why; a monkey says it after its summary.
        if (rc < 128) rc = harness.stopForSignal();
        harness.finish();
        for (const std::string& line : harness.output()) print(line);
        harness.clearOutput();
        exitIfOutputFailed();
        std::fprintf(stderr, "toyphone: stopped by %s\n", host::stopSignalName());
        std::_Exit(rc);
    }
    harness.finish();
    if (monkeySet)
        for (const std::string& line : harness.output()) print(line);  // the stats line
    exitIfOutputFailed();
    // Leave without tearing down GL and audio objects in static destructors.
    std::_Exit(rc);
}
