// Fixture for every harness test: a fresh process state and an in-process headless harness,
// plus helpers to find output lines ("T KIND DETAIL") and their times.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Classes/shell/GameGlobals.h"
#include "engine/core/Director.h"
#include "engine/core/LocalClock.h"
#include "host/Harness.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest runs tests side by side: one software-GL raster thread each is enough.
        setenv("LP_NUM_THREADS", "1", 0);
        resetGameGlobals();
        eng::LocalClock::unpin();
        eng::Director::getInstance()->reset();
    }
    void TearDown() override {
        harness.reset();
        eng::Director::getInstance()->reset();
        eng::LocalClock::unpin();
    }

    // Starts the app (title screen first) on a w x h screen and runs its first frame.
    void launch(int w = 640, int h = 1136, bool game = true) {
        host::HarnessOptions opt;
        opt.screenWidth = w;
        opt.screenHeight = h;
        opt.launchGame = game;
        opt.assetRoot = TOYPHONE_ASSET_DIR;
        opt.settingsPath = settingsPath;
        harness = std::make_unique<host::Harness>(opt);
        std::string err;
        ASSERT_TRUE(harness->start(&err)) << err;
        harness->frames(1);
    }

    // A fresh process state and a started harness with no game launched, for tests that open
    // one scene per case.
    void startFresh(unsigned long long seed = 1) {
        harness.reset();
        eng::Director::getInstance()->reset();
        resetGameGlobals();
        host::HarnessOptions opt;
        opt.launchGame = false;
        opt.seed = seed;
        opt.assetRoot = TOYPHONE_ASSET_DIR;  // bounding boxes need the real pictures' sizes
        harness = std::make_unique<host::Harness>(opt);
        std::string err;
        ASSERT_TRUE(harness->start(&err)) << err;
    }

    void run(const std::string& line) {
        std::string err;
        ASSERT_TRUE(harness->runLine(line, 1, &err)) << err;
    }

    const std::vector<std::string>& out() const { return harness->output(); }

    static double timeOf(const std::string& line) { return std::strtod(line.c_str(), nullptr); }
    static std::string detailOf(const std::string& line) {
        size_t p = line.find(' ');
        return p == std::string::npos ? "" : line.substr(p + 1);
    }

    // Lines whose detail (after the time) contains `text`, from time `after` on (times are
    // printed to the millisecond).
    std::vector<std::string> find(const std::string& text, double after = -1) const {
        std::vector<std::string> r;
        for (const std::string& l : out())
            if (timeOf(l) >= after - 6e-4 && detailOf(l).find(text) != std::string::npos) r.push_back(l);
        return r;
    }
    // Time of the first such line, or -1.
    double first(const std::string& text, double after = -1) const {
        auto r = find(text, after);
        return r.empty() ? -1 : timeOf(r.front());
    }
    // Index in the output of the first line containing `text`, or -1.
    int indexOf(const std::string& text, int from = 0) const {
        for (size_t i = size_t(from); i < out().size(); ++i)
            if (detailOf(out()[i]).find(text) != std::string::npos) return int(i);
        return -1;
    }
    // The dump lines of the running scene right now.
    std::vector<std::string> dump() {
        size_t before = out().size();
        run("dump");
        return std::vector<std::string>(out().begin() + long(before), out().end());
    }
    // First dump line containing all of `parts`.
    std::string dumpLine(const std::vector<std::string>& parts) {
        for (const std::string& l : dump()) {
            bool all = true;
            for (const std::string& p : parts) all = all && l.find(p) != std::string::npos;
            if (all) return l;
        }
        return "";
    }
    // Runs frames until a line containing `text` appears (at most `limit` seconds); its time.
    double runUntil(const std::string& text, double limit) {
        size_t from = out().size();
        for (int i = 0; i < int(limit * 60) + 1; ++i) {
            for (size_t k = from; k < out().size(); ++k)
                if (detailOf(out()[k]).find(text) != std::string::npos) return timeOf(out()[k]);
            from = out().size();
            harness->frames(1);
        }
        return -1;
    }

    std::unique_ptr<host::Harness> harness;
    std::string settingsPath;  // the grown-ups' settings file the next launch reads ("" = none)
};
