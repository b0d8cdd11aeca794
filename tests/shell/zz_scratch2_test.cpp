/*
 * Drives the harness through three runs that save screenshots: a probe scene built on GameFrame,
 * which is tapped and then left to play on, and the title screen at two larger sizes. The pictures
 * are written to /tmp/shots and nothing here checks them.
 */
#include "shell/ShellTest.h"
#include "Classes/GameFrame.h"
#include "engine/SceneFactory.h"
#include "engine/SceneRegistry.h"
#include <iostream>
namespace {
class Probe2 : public GameFrame {
public:
    bool init() override {
        GameFrame::init();
        FrameLayout layout; buildFrame(layout); addWinGlow(); registerListeners(); return true;
    }
    void onTouchEnded(eng::Touch* t, eng::Event* e) override { GameFrame::onTouchEnded(t, e); if (!tapBackButton()) ViewDone(); }
};
}
class Scratch2 : public ShellTest {};
TEST_F(Scratch2, Run) {
    // Must come before the "scene Probe2" line, which finds the scene by this name.
    eng::SceneRegistry::instance().add("Probe2", [] { return eng::createLayerScene<Probe2>(); });
    launch(640, 1136, false);
    run("clock 13:07");
    run("scene Probe2"); run("frames 2");
    run("wait 2");
    run("shot /tmp/shots/frame.png");
    run("tap 320 500");
    run("wait 1.6");
    run("shot /tmp/shots/celebration.png");
    run("wait 4.3");
    run("shot /tmp/shots/glow.png");
}
TEST_F(Scratch2, Wide) {
    launch(1080, 2400, true);
    run("wait 2");
    run("shot /tmp/shots/title_1080x2400.png");
}
TEST_F(Scratch2, Tablet) {
    launch(1536, 2048, true);
    run("wait 2");
    run("shot /tmp/shots/title_1536x2048.png");
}
