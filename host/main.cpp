// Toy Phone on the desktop: a portrait window (or, with --headless, the scripted harness).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "host/DesktopHost.h"
#include "host/Harness.h"
#include "host/Monkey.h"

namespace {

int usage(const char* msg) {
    std::fprintf(stderr,
                 "toyphone: %s\n"
                 "usage: toyphone [--fullscreen] [--screen WxH] [--seed N] [--scene NAME]\n"
                 "       toyphone --headless --script FILE|- [--screen WxH] [--seed N] [--stats]\n"
                 "       toyphone --headless --monkey N [--seed N] [--screen WxH] [--stats] [--require-all-scenes]\n",
                 msg);
    return 2;
}

bool parseScreen(const std::string& s, int& w, int& h) {
    char x = 0, extra = 0;
    return std::sscanf(s.c_str(), "%d%c%d%c", &w, &x, &h, &extra) == 3 && (x == 'x' || x == 'X') && w >= 16 &&
           h >= 16 && w <= 8192 && h <= 8192;
}

bool parseCount(const std::string& s, unsigned long long& out) {
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    out = std::strtoull(s.c_str(), &end, 10);
    return end && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false, stats = false, screenSet = false, fullscreen = false;
    std::string script;
    unsigned long long monkey = 0;
    bool monkeySet = false, requireAll = false;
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
            if (!v) return usage("--script needs a file name (or - for standard input)");
            script = v;
        } else if (a == "--screen") {
            const char* v = value("--screen");
            if (!v || !parseScreen(v, opt.screenWidth, opt.screenHeight))
                return usage("--screen needs WIDTHxHEIGHT in pixels, e.g. 1080x2400");
            screenSet = true;
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v || !parseCount(v, opt.seed)) return usage("--seed needs a non-negative whole number");
        } else if (a == "--monkey") {
            const char* v = value("--monkey");
            if (!v || !parseCount(v, monkey)) return usage("--monkey needs a number of events");
            monkeySet = true;
        } else if (a == "--scene") {
            const char* v = value("--scene");
            if (!v) return usage("--scene needs a scene class name");
            opt.startScene = v;
        } else if (a == "--require-all-scenes") {
            requireAll = true;
        } else if (a == "--assets") {
            const char* v = value("--assets");
            if (!v) return usage("--assets needs a folder");
            opt.assetRoot = v;
        } else if (a == "--help" || a == "-h") {
            usage("a toy phone for small children");
            return 0;
        } else {
            return usage(("unknown option " + a).c_str());
        }
    }
    if (opt.assetRoot.empty()) opt.assetRoot = host::defaultAssetRoot(argv[0]);
    opt.stats = stats;
    if (!headless) {
        if (!script.empty() || monkeySet || stats) return usage("--script, --monkey and --stats need --headless");
        if (!opt.startScene.empty() && !host::isKnownScene(opt.startScene))
            return usage(("unknown scene " + opt.startScene).c_str());
        if (fullscreen && screenSet) return usage("--fullscreen takes the whole screen; leave out --screen");
        return host::runDesktop(opt, screenSet, fullscreen);
    }
    if (fullscreen) return usage("--fullscreen is for the window, not --headless");
    if (script.empty() == !monkeySet) return usage("--headless needs exactly one of --script FILE or --monkey N");
    if (requireAll && !monkeySet) return usage("--require-all-scenes needs --monkey");
    auto print = [](const std::string& line) { std::fputs((line + "\n").c_str(), stdout); };
    // A monkey run prints only its own lines (scenes entered, errors, summary).
    host::Harness harness(opt, monkeySet ? host::Harness::OutputSink() : host::Harness::OutputSink(print));
    std::string err;
    if (!harness.start(&err)) {
        std::fprintf(stderr, "toyphone: %s\n", err.c_str());
        return 1;
    }
    int rc = 0;
    if (monkeySet) {
        host::MonkeyResult r = host::runMonkey(harness, monkey, opt.seed, print);
        if (requireAll && !r.missing.empty()) {
            std::fprintf(stderr, "toyphone: the monkey (seed %llu) never reached %zu scene(s)\n", opt.seed,
                         r.missing.size());
            rc = 1;
        }
    } else if (script == "-") {
        rc = harness.runScript(std::cin);
    } else {
        std::ifstream in(script);
        if (!in) {
            std::fprintf(stderr, "toyphone: cannot read script %s\n", script.c_str());
            return 2;
        }
        rc = harness.runScript(in);
    }
    harness.finish();
    if (monkeySet)
        for (const std::string& line : harness.output()) print(line);  // the stats line
    std::fflush(stdout);
    // Leave without tearing down GL and audio objects in static destructors.
    std::_Exit(rc);
}
