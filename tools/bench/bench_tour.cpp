// The benchmark tour: every scene that exists (the shell screens and every game in the game
// table) for a span of virtual seconds with a fixed scripted interaction, one figures line per
// scene (its own frames: where the interaction leads to another scene, up to that scene's first
// frame); allocations per frame in each scene left idle; then repeated visits to each game to
// show whether memory grows.
//   bench_tour [--seconds S] [--visits N] [--assets DIR]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Classes/shell/GameTable.h"
#include "Interaction.h"
#include "host/Harness.h"
#include "host/Monkey.h"

namespace {
std::atomic<unsigned long long> gAllocations{0}, gFrees{0};
void countedFree(void* p) noexcept {
    if (p) ++gFrees;
    std::free(p);
}
}

// Counting allocator: the program's only way to see allocation storms per frame.
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return operator new(n, std::nothrow); }
void operator delete(void* p, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete(void* p) noexcept { countedFree(p); }
void operator delete[](void* p) noexcept { countedFree(p); }
void operator delete(void* p, std::size_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { countedFree(p); }

namespace {

struct Run {
    host::Harness* h = nullptr;
    std::vector<std::string> lines;  // output since the last take()
    std::string err;
    bool line(const std::string& l) {
        h->clearOutput();  // the sink keeps what we need; the harness's copy would only grow
        if (!h->runLine(l, 0, &err)) {
            std::fprintf(stderr, "bench_tour: %s (%s)\n", err.c_str(), l.c_str());
            return false;
        }
        return true;
    }
    // The figures of the last `stats` window line, without the time and kind.
    std::string window() {
        line("stats");
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->find(" stats window ") != std::string::npos) return it->substr(it->find("window ") + 7);
        return "";
    }
    double field(const std::string& figures, const char* name) {
        size_t p = figures.find(std::string(name) + "=");
        return p == std::string::npos ? -1 : std::atof(figures.c_str() + p + std::strlen(name) + 1);
    }
    void answerDialogs() {
        if (h->dialogOpen()) line("dialog no");
    }
};

void interactOneSecond(Run& r, int second) {
    bench::interactOneSecond(
        [&r](const std::string& l) {
            r.line(l);
            r.answerDialogs();
        },
        [&r](int n) { r.line("frames " + std::to_string(n)); }, second);
}

// A scene's own figures: the interaction runs while the scene is shown; when it leads to
// another scene, the figures are taken at that frame and the rest of the interaction is not
// played (the other scene has its own turn in the tour).
struct SceneWindow {
    std::string figures, left;
};
SceneWindow interactWhileShown(Run& r, const std::string& name, int seconds) {
    SceneWindow w;
    bool shown = true;
    auto stillShown = [&] {
        for (const std::string& l : r.lines) {
            const size_t at = l.find(" scene ");
            if (at != std::string::npos && l.substr(at + 7) != name) w.left = l.substr(at + 7);
        }
        return w.left.empty();
    };
    for (int s = 0; s < seconds && shown; ++s)
        bench::interactOneSecond(
            [&](const std::string& l) {
                if (!shown) return;
                r.line(l);
                r.answerDialogs();
                if (!stillShown()) {
                    w.figures = r.window();
                    shown = false;
                }
            },
            [&](int n) {
                for (int i = 0; i < n && shown; ++i) {
                    r.line("frames 1");
                    if (!stillShown()) {
                        w.figures = r.window();
                        shown = false;
                    }
                }
            },
            s);
    if (shown) w.figures = r.window();
    return w;
}

bool openScene(Run& r, const std::string& name) {
    for (const GameEntry& g : GameTable::games())
        if (g.factory && name == g.sceneClass) return r.line("game " + std::to_string(g.number));
    return r.line("scene " + name);
}

// The drawing board's cost of one move event that carries a long stroke: the stamps along it
// are built and queued while the event is handled, before any frame.
void strokeCost(Run& r) {
    openScene(r, "DrawingView");
    r.line("wait 1.5");
    auto msPerMove = [&](int length, int count) {
        r.line("down 70 600");
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i) r.line("move " + std::to_string(i % 2 ? 70 : 70 + length) + " 600");
        const auto t1 = std::chrono::steady_clock::now();
        r.line("up 70 600");
        r.line("frames 1");
        return std::chrono::duration<double, std::milli>(t1 - t0).count() / count;
    };
    msPerMove(500, 5);  // warm-up
    const double long500 = msPerMove(500, 60), short100 = msPerMove(100, 60);
    std::printf("stroke scene=DrawingView ms_per_500_unit_move=%.3f ms_per_100_unit_move=%.3f\n", long500, short100);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 10, visits = 50;
    std::string assets = TOYPHONE_ASSET_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) seconds = std::atoi(argv[++i]);
        else if (a == "--visits" && i + 1 < argc) visits = std::atoi(argv[++i]);
        else if (a == "--assets" && i + 1 < argc) assets = argv[++i];
        else {
            std::fprintf(stderr, "usage: bench_tour [--seconds S] [--visits N] [--assets DIR]\n");
            return 2;
        }
    }
    if (seconds <= 0 || visits < 2) {
        std::fprintf(stderr, "bench_tour: --seconds must be positive and --visits at least 2\n");
        return 2;
    }
    host::HarnessOptions opt;
    opt.stats = true;
    opt.assetRoot = assets;
    Run r;
    unsigned long long errors = 0;
    host::Harness h(opt, [&](const std::string& line) {
        r.lines.push_back(line);
        if (line.find(" error ") != std::string::npos) {
            ++errors;
            std::printf("%s\n", line.c_str());
        }
    });
    r.h = &h;
    if (!h.start(&r.err)) {
        std::fprintf(stderr, "bench_tour: %s\n", r.err.c_str());
        return 1;
    }
    h.frames(1);
    r.window();  // the title's first frame is start-up, measured on its own by run.sh

    std::vector<std::string> scenes = host::monkeyTargetScenes();
    for (const std::string& name : scenes) {
        if (name != "MainScreen" && !openScene(r, name)) return 1;
        r.lines.clear();
        // The loading screen moves on after 1.5 s by itself; measure it for its life only.
        int span = name == "Loading_Screen" ? 1 : seconds;
        const SceneWindow w = interactWhileShown(r, name, span);
        const std::string& figures = w.figures;
        const std::string& left = w.left;
        // Idle: no input for 3 s to let things settle, then count allocations over 120 frames.
        if (name != "Loading_Screen") {
            openScene(r, name);
            r.line("frames 180");
            r.window();  // the settling frames are not idle yet
        }
        // The loading screen replaces itself within its 1.5 s, so it has no idle state to measure.
        std::string idle = "n/a";
        if (name != "Loading_Screen") {
            unsigned long long a0 = gAllocations.load();
            r.line("frames 120");
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f", double(gAllocations.load() - a0) / 120.0);
            idle = buf;
        }
        // The scene's own figures with no input, apart from where the interaction led.
        std::string quiet = r.window();
        char idleFigures[192] = "";
        if (name != "Loading_Screen")
            std::snprintf(idleFigures, sizeof idleFigures,
                          " idle_update_ms_p99=%.3f idle_draw_ms_p99=%.3f idle_frame_ms_p50=%.3f idle_frames_drawn=%.0f",
                          r.field(quiet, "update_ms_p99"), r.field(quiet, "draw_ms_p99"),
                          r.field(quiet, "update_ms_p50") + r.field(quiet, "draw_ms_p50"),
                          r.field(quiet, "frames_drawn"));
        std::printf("tour scene=%s %s%s idle_allocs_per_frame=%s%s\n", name.c_str(), figures.c_str(), idleFigures,
                    idle.c_str(),
                    left.empty() || left == name ? "" : (" (interaction led to " + left + ")").c_str());
        std::fflush(stdout);
    }
    // The picker while its list is dragged up and down (no taps): every frame moves the list.
    {
        openScene(r, "LevelScreen");
        r.line("wait 2");
        r.window();
        r.lines.clear();
        for (int s = 0; s < seconds; ++s) {
            r.line(s % 2 ? "drag 320 300 320 800 0.4" : "drag 320 800 320 300 0.4");
            r.line("frames 36");
        }
        const std::string figures = r.window();
        bool left = false;
        for (const std::string& l : r.lines) left |= l.find(" scene ") != std::string::npos;
        std::printf("tour scene=LevelScreen_scrolling %s%s\n", figures.c_str(), left ? " (a drag opened a game)" : "");
        std::fflush(stdout);
    }
    std::string after = r.window();
    std::printf("tour rss_peak_mb=%.1f errors=%llu\n", r.field(after, "rss_peak_mb"), errors);
    strokeCost(r);

    // Repeated visits: picker -> game -> a second of play -> back to the picker.
    for (const GameEntry& g : GameTable::games()) {
        if (!g.factory) continue;
        double rssWarm = 0, rssLast = 0;
        long long liveWarm = 0, liveLast = 0;  // C++ objects alive: our heap, apart from the driver's
        double peakSoFar = 0;  // the process's peak, to see which game's visits raise it
        for (int v = 1; v <= visits; ++v) {
            r.line("scene LevelScreen");
            r.line("frames 10");
            openScene(r, g.sceneClass);
            interactOneSecond(r, 0);  // the same visit every time, so the counts compare
            r.line("scene LevelScreen");
            r.line("frames 10");
            r.lines.clear();
            const std::string figures = r.window();
            double rss = r.field(figures, "rss_mb");
            peakSoFar = r.field(figures, "rss_peak_mb");
            long long live = (long long)(gAllocations.load() - gFrees.load());
            if (v == std::min(5, visits / 2)) {  // caches and pools at their working size
                rssWarm = rss;
                liveWarm = live;
            }
            rssLast = rss;
            liveLast = live;
        }
        std::printf("visits scene=%s visits=%d rss_mb_after_%d=%.1f rss_mb_after_%d=%.1f growth_mb=%.1f "
                    "live_cxx_allocs_growth=%lld rss_peak_mb=%.1f\n",
                    g.sceneClass, visits, std::min(5, visits / 2), rssWarm, visits, rssLast, rssLast - rssWarm,
                    liveLast - liveWarm, peakSoFar);
        std::fflush(stdout);
    }
    std::string end = r.window();
    std::printf("bench rss_peak_mb=%.1f errors=%llu\n", r.field(end, "rss_peak_mb"), errors);
    std::fflush(stdout);
    std::_Exit(0);
}
