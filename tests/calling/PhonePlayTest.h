// Fixture for the phone play scenes (dial pad and chat): a headless harness with a chosen seed,
// and the scene's nodes parsed from "dump" lines so tests can ask for a sprite by picture.
#pragma once
#include <regex>
#include <string>
#include <vector>

#include "shell/ShellTest.h"
#include "support/DumpNode.h"

class PhonePlayTest : public ShellTest {
protected:
    // A fresh process state each time, so a table of cases can open the scene once per case.
    void open(const std::string& scene, unsigned long long seed = 1) {
        startFresh(seed);
        run("scene " + scene);
        opened = harness->time();
        harness->frames(1);  // the scene starts running
    }

    // Runs frames until `seconds` after the scene opened.
    void until(double seconds) {
        while (harness->time() < opened + seconds - 1e-9) harness->frames(1);
    }
    void wait(double seconds) { until(harness->time() - opened + seconds); }
    // The time now as output lines print it (three decimals), for "from now on" searches.
    double now() const { return harness->time() - 0.0006; }
    void tap(float x, float y) {
        harness->touchDown(x, y);
        harness->frames(1);
        harness->touchUp(x, y);
        harness->frames(1);
    }

    std::vector<DumpNode> nodes() { return parseDumpLines(dump()); }
    // Every node of `type` named `name`, in creation (dump) order.
    std::vector<DumpNode> all(const std::string& type, const std::string& name) {
        std::vector<DumpNode> r;
        for (const DumpNode& n : nodes())
            if (n.type == type && n.name == name) r.push_back(n);
        return r;
    }
    DumpNode one(const std::string& type, const std::string& name) {
        auto r = all(type, name);
        EXPECT_FALSE(r.empty()) << type << " " << name << " not found";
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
    static constexpr double kFrame = 1.0 / 60 + 1e-6;
};
