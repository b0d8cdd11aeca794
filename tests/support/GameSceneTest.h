// Fixture for a game scene's tests: opens the scene on a fresh harness with a chosen seed,
// runs time relative to the opening, taps and drags in design coordinates, and reads the
// scene's nodes back from "dump" lines so a test can ask for a sprite by its picture.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/DumpNode.h"
#include "support/ShellTest.h"

class GameSceneTest : public ShellTest {
protected:
    static constexpr double kFrame = 1.0 / 60 + 1e-6;

    // A fresh process state each time, so a table of cases can open the scene once per case;
    // `opened` is the time the scene was created, and its first frame has run on return.
    void open(const std::string& sceneClass, unsigned long long seed = 1) {
        startFresh(seed);
        opened = harness->time();
        run("scene " + sceneClass);
        harness->frames(1);
    }
    // As the picker opens game `number` (through its fade); `opened` is the time of the choice.
    void openGame(int number, unsigned long long seed = 1) {
        startFresh(seed);
        opened = harness->time();
        run("game " + std::to_string(number));
        harness->frames(1);
    }

    double now() const { return harness->time(); }
    // Runs frames until time `t` (absolute) / `seconds` after the scene opened / for `seconds`.
    void waitUntil(double t) {
        while (harness->time() < t - 1e-9) harness->frames(1);
    }
    void until(double seconds) { waitUntil(opened + seconds); }
    void wait(double seconds) { waitUntil(now() + seconds); }

    void tap(float x, float y) {
        harness->touchDown(x, y);
        harness->frames(1);
        harness->touchUp(x, y);
        harness->frames(1);
    }
    // A straight drag over `seconds`, one move per frame, then the lift and one more frame.
    void drag(float x1, float y1, float x2, float y2, double seconds) {
        const int steps = std::max(1, int(seconds * 60 + 0.5));
        harness->touchDown(x1, y1);
        for (int i = 1; i <= steps; ++i) {
            const float k = float(i) / float(steps);
            harness->touchMove(x1 + (x2 - x1) * k, y1 + (y2 - y1) * k);
            harness->frames(1);
        }
        harness->touchUp(x2, y2);
        harness->frames(1);
    }

    std::vector<DumpNode> nodes() { return parseDumpLines(dump()); }
    // Every node named `name` (of `type`, when given), in creation (dump) order.
    std::vector<DumpNode> named(const std::string& name) { return all("", name); }
    std::vector<DumpNode> all(const std::string& type, const std::string& name) {
        std::vector<DumpNode> r;
        for (const DumpNode& n : nodes())
            if ((type.empty() || n.type == type) && n.name == name) r.push_back(n);
        return r;
    }
    // The first such node; a test failure when there is none.
    DumpNode node(const std::string& name) { return one("", name); }
    DumpNode one(const std::string& type, const std::string& name) {
        auto r = all(type, name);
        if (r.empty()) ADD_FAILURE() << (type.empty() ? "" : type + " ") << name << " not found";
        return r.empty() ? DumpNode{} : r.front();
    }

    // Audio lines "effect play "FILE"" from `after` on.
    std::vector<std::string> plays(const std::string& file, double after = -1) {
        return find("effect play \"" + file + "\"", after);
    }
    // The id an effect line carries ("... id=7 loop=1" -> 7).
    static int idOf(const std::string& line) {
        size_t p = line.find(" id=");
        return p == std::string::npos ? -1 : std::atoi(line.c_str() + p + 4);
    }

    double opened = 0;
};
