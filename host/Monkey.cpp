#include "host/Monkey.h"

#include <cstdio>
#include <random>
#include <set>
#include <string>

#include "host/Harness.h"

namespace host {

int runMonkey(Harness& h, unsigned long long events, unsigned long long seed) {
    std::mt19937_64 rng(seed ^ 0x6d6f6e6b6579ull);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto chance = [&](double p) { return uniform(0, 1) < p; };
    std::set<std::string> scenes;
    unsigned long long sceneEntries = 0;
    char buf[160];
    std::string err;
    auto run = [&](const std::string& line) { h.runLine(line, 0, &err); };
    for (unsigned long long i = 0; i < events && !h.exitRequested(); ++i) {
        if (h.dialogOpen()) {
            // Never leave the app; the back dialog is answered either way.
            run(h.dialogKindIsExit() || chance(0.5) ? "dialog no" : "dialog yes");
        }
        double x = uniform(0, 640), y = uniform(0, 1136), kind = uniform(0, 1);
        if (kind < 0.62) {
            std::snprintf(buf, sizeof buf, "tap %.1f %.1f", x, y);
        } else if (kind < 0.80) {
            std::snprintf(buf, sizeof buf, "drag %.1f %.1f %.1f %.1f %.2f", x, y, uniform(0, 640), uniform(0, 1136),
                          uniform(0.05, 0.6));
        } else if (kind < 0.88) {
            std::snprintf(buf, sizeof buf, "down %.1f %.1f", x, y);
            run(buf);
            h.frames(int(uniform(20, 90)));
            std::snprintf(buf, sizeof buf, "up %.1f %.1f", x, y);
        } else if (kind < 0.96) {
            std::snprintf(buf, sizeof buf, "key back");
        } else {
            run("background");
            h.frames(int(uniform(1, 30)));
            std::snprintf(buf, sizeof buf, "foreground");
        }
        run(buf);
        h.frames(int(uniform(1, 40)));
        // A line per scene entered, taken from the harness's own output.
        for (const std::string& line : h.output()) {
            size_t p = line.find(" scene ");
            if (p == std::string::npos) continue;
            std::string name = line.substr(p + 7);
            ++sceneEntries;
            scenes.insert(name);
            std::printf("%s monkey entered %s after %llu events\n", line.substr(0, p).c_str(), name.c_str(), i + 1);
        }
        h.clearOutput();
    }
    std::string names;
    for (const auto& s : scenes) names += (names.empty() ? "" : ",") + s;
    std::printf("%.3f monkey summary events=%llu seed=%llu scene_entries=%llu distinct_scenes=%zu scenes=%s\n", h.time(),
                events, seed, sceneEntries, scenes.size(), names.c_str());
    return 0;
}

}  // namespace host
