// The status bar: clock text from the local time, and the battery's 17 s cycle.
#include "support/ShellTest.h"

namespace {

// Reads the status bar through the scene dump, where hidden sprites are listed too, with
// visible=0.
class StatusBar : public ShellTest {
protected:
    // Dump lines of the battery sprites, battery 1 first.
    std::vector<std::string> batteries() {
        std::vector<std::string> r;
        // Found by the position they share, because the second sprite's picture changes during the
        // cycle. Moving the battery means changing this text.
        for (const std::string& l : dump())
            if (l.find("pos=(556.37,1057.81)") != std::string::npos) r.push_back(l);
        return r;
    }
    // Runs whole frames, so it may stop up to a frame late. The small margin keeps rounding in the
    // summed time from costing an extra frame. A time already past returns at once, so callers
    // must go forward.
    void waitUntil(double t) {
        while (harness->time() < t - 1e-9) harness->frames(1);
    }
};

struct ClockCase {
    const char* time;
    const char* shown;
};

class StatusBarClock : public StatusBar, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(StatusBarClock, ShowsTwelveHourTime) {
    launch(640, 1136, false);
    // Set before the scene is made, so the label is checked as first shown.
    run(std::string("clock ") + GetParam().time);
    run("scene Setting_panel");
    run("frames 3");
    EXPECT_NE(dumpLine({"Label \"" + std::string(GetParam().shown) + "\""}), "") << GetParam().time;
}

// Only hours above 12 lose 12: 13:07 shows 01:07 and 22:00 shows 10:00, while 12:30 stays.
// Midnight is not turned into 12, so 00:05 stays 00:05.
INSTANTIATE_TEST_SUITE_P(Times, StatusBarClock,
                         ::testing::Values(ClockCase{"00:05", "00:05"}, ClockCase{"12:30", "12:30"},
                                           ClockCase{"13:07", "01:07"}, ClockCase{"23:59", "11:59"},
                                           ClockCase{"09:10", "09:10"}, ClockCase{"22:00", "10:00"}),
                         [](const ::testing::TestParamInfo<ClockCase>& info) {
                             std::string name = std::string("at_") + info.param.time;
                             // A colon is not allowed in a test name, so 13:07 becomes at_1307.
                             name.erase(name.find(':'), 1);
                             return name;
                         });

TEST_F(StatusBar, ClockFollowsTheMinute) {
    launch(640, 1136, false);
    run("clock 10:59");
    run("scene Setting_panel");
    run("frames 3");
    EXPECT_NE(dumpLine({"Label \"10:59\""}), "");
    run("clock 11:00");
    // One frame has to be enough for the label to take the new minute.
    run("frames 1");
    EXPECT_NE(dumpLine({"Label \"11:00\""}), "");
}

// Charging fills 8.5 s and draining the next 8.5 s. The checks sit 0.05 s either side of a change,
// so a change that comes early or late fails one of the pair.
TEST_F(StatusBar, BatteryChargesAndDrainsEverySeventeenSeconds) {
    launch(640, 1136, false);
    run("scene Setting_panel");
    // Taken before the scene's first frame, so the times in the table count from the request for
    // the scene.
    double t0 = harness->time();
    run("frames 1");  // the scene starts running
    auto b = batteries();
    ASSERT_EQ(b.size(), 5u);
    // The first sprite's opacity tells the direction: 254 while charging, 255 while draining.
    EXPECT_NE(b[0].find("opacity=254"), std::string::npos) << "charging from the start";
    EXPECT_NE(b[1].find("\"Phone_Top_Bettry6.png\""), std::string::npos);
    EXPECT_NE(b[2].find("visible=0"), std::string::npos);

    struct Step {
        double at;
        // Index into batteries(), from 0, so battery 1 is entry 0.
        int battery;
        const char* text;
    };
    // Times must rise, since waitUntil() cannot go back. The last pair repeats the first 17 s
    // later, 1.5 + 17 = 18.5, which shows that the cycle loops without drifting.
    const Step steps[] = {
        {1.45, 1, "\"Phone_Top_Bettry6.png\""}, {1.55, 1, "\"Phone_Top_Bettry2.png\""},
        {2.95, 2, "visible=0"},                 {3.05, 2, "visible=1"},
        {6.95, 4, "visible=0"},                 {7.05, 4, "visible=1"},
        {8.45, 0, "opacity=254"},               {8.55, 0, "opacity=255"},  // drain begins
        {9.95, 4, "visible=1"},                 {10.05, 4, "visible=0"},
        {15.45, 1, "\"Phone_Top_Bettry2.png\""}, {15.55, 1, "\"Phone_Top_Bettry6.png\""},
        {16.95, 0, "opacity=255"},              {17.05, 0, "opacity=254"},  // charging again
        {18.45, 1, "\"Phone_Top_Bettry6.png\""}, {18.55, 1, "\"Phone_Top_Bettry2.png\""},
    };
    for (const Step& s : steps) {
        waitUntil(t0 + s.at);
        b = batteries();
        // Checked at each step, because the next line indexes the list.
        ASSERT_EQ(b.size(), 5u);
        EXPECT_NE(b[size_t(s.battery)].find(s.text), std::string::npos) << "at " << s.at << ": " << b[size_t(s.battery)];
    }
}

TEST_F(StatusBar, SignalBarsDropAndReturn) {
    launch(640, 1136, false);
    run("scene Setting_panel");
    double t0 = harness->time();
    // Matches on the part of the picture name the bars share. Hidden bars are still in the dump,
    // so four lines are expected at any moment.
    auto signals = [&] {
        std::vector<std::string> r;
        for (const std::string& l : dump())
            if (l.find("Phone_Top_net") != std::string::npos) r.push_back(l);
        return r;
    };
    harness->frames(1);
    // At 1.6 s bars 4, 3, 2 are down; at 2.4 s bar 2 and 3 are back; at 2.6 s all are up.
    const struct {
        double at;
        const char* visible;  // signal 1..4
    } steps[] = {{0.9, "1111"}, {1.1, "1110"}, {1.6, "1000"}, {2.1, "1100"}, {2.4, "1110"}, {2.6, "1111"}, {4.6, "1110"}};
    // The 4.6 s row shows bar 4 down again after all were up at 2.6 s, so the drop repeats.
    for (const auto& s : steps) {
        while (harness->time() < t0 + s.at) harness->frames(1);
        auto v = signals();
        ASSERT_EQ(v.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_NE(v[size_t(i)].find(s.visible[i] == '1' ? "visible=1" : "visible=0"), std::string::npos)
                << "signal " << i + 1 << " at " << s.at;
    }
}

}  // namespace
