// The shared frame: back key and back button, input lock, hint hand and the win celebration,
// through a small scene that builds the frame and celebrates on a tap.
#include "Classes/kit/GameFrame.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/core/Trace.h"
#include "support/ShellTest.h"

namespace {

// A stand-in game: any tap outside the back button wins; the next puzzle logs "Reset".
class CelebrationProbe : public GameFrame {
public:
    bool init() override {
        if (!GameFrame::init()) return false;
        FrameLayout layout;
        // Leaves out the screen picture, which the first test checks by its absence from the dump.
        layout.screenZ = FrameLayout::kNone;
        layout.bodyZ = 4;
        buildFrame(layout);
        addWinGlow();
        hand = addHintHand(eng::Vec2(320, 400));
        runHintTap(hand);
        // The log line stands for the next puzzle, so a test can time the call.
        nextPuzzle = [] { eng::log("Reset"); };
        registerListeners();
        fitToScreen();
        return true;
    }
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override {
        GameFrame::onTouchBegan(touch, event);
        // Refusing the touch during the lock means no end event follows, and so no second win is
        // logged.
        return !isLocked();
    }
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override {
        // The base call stores touchPoint, which the back button test below reads.
        GameFrame::onTouchEnded(touch, event);
        if (Back_Btn->getBoundingBox().containsPoint(touchPoint)) {
            tapBackButton();
            // Returning here keeps a tap on the back button from also counting as a win.
            return;
        }
        eng::log("probe win");
        ViewDone();
    }
    eng::Sprite* hand = nullptr;
};

class Frame : public ShellTest {
protected:
    void SetUp() override {
        // The base fixture comes first; the scene has to be registered before the command that
        // opens it by name.
        ShellTest::SetUp();
        eng::SceneRegistry::instance().add("CelebrationProbe",
                                           [] { return eng::createLayerScene<CelebrationProbe>(); });
        launch(640, 1136, false);
        run("scene CelebrationProbe");
        run("frames 2");
    }
    // The name is searched with its quotes; an empty result means that no such sprite is in the
    // scene.
    std::string spriteLine(const std::string& file) { return dumpLine({"\"" + file + "\""}); }
    // Steps whole frames and stops at the first one at or after `t`; the small tolerance keeps
    // rounding from costing one frame more.
    void waitUntil(double t) {
        while (harness->time() < t - 1e-9) harness->frames(1);
    }
};

TEST_F(Frame, BuildsTheFrameWithTheScenesZOrders) {
    auto d = dump();
    std::string all;
    for (auto& l : d) all += l + "\n";
    EXPECT_EQ(all.find("Phone_SCREEN.png"), std::string::npos);
    EXPECT_NE(spriteLine("Phone_Top_blue.png").find("pos=(320.00,1021.91)"), std::string::npos);
    EXPECT_NE(spriteLine("Phone_Frame.png").find("pos=(320.96,591.10)"), std::string::npos);
    EXPECT_NE(spriteLine("Phone_Top_Back.png").find("pos=(82.77,1032.21)"), std::string::npos);
    EXPECT_NE(spriteLine("Main_Phone_1.png").find("z=4"), std::string::npos);
    EXPECT_NE(spriteLine("Effect.png").find("opacity=0"), std::string::npos);
    EXPECT_NE(spriteLine("Effect.png").find("z=3"), std::string::npos);
    EXPECT_NE(dumpLine({"Label \"", "z=0"}), "");  // the status bar's clock
}

TEST_F(Frame, HintHandShowsAfterOneAndAHalfSecondsAndTaps) {
    // The hand is in the scene from the start but hidden.
    EXPECT_NE(spriteLine("Ind_Hand.png").find("visible=0"), std::string::npos);
    EXPECT_NE(spriteLine("Ind_Hand.png").find("z=10"), std::string::npos);
    run("wait 1.6");
    EXPECT_NE(spriteLine("Ind_Hand.png").find("visible=1"), std::string::npos);
    run("wait 0.1");
    // The prefix 0.9 accepts a height scale from 0.90 to 0.99, so the tap's squeeze only has to
    // have begun.
    EXPECT_NE(spriteLine("Ind_Hand.png").find("scale=(1.00,0.9"), std::string::npos) << spriteLine("Ind_Hand.png");
}

TEST_F(Frame, CelebrationTimeline) {
    double t0 = harness->time();
    run("tap 320 500");
    ASSERT_GE(first("log probe win", t0), 0);
    // Later times count from the logged win, not from the tap command.
    double w = first("log probe win", t0);
    waitUntil(w + 0.95);
    // The dim sheet is already in the scene but still clear just before 1 s.
    EXPECT_NE(spriteLine("Black_Image.png").find("opacity=0"), std::string::npos);
    waitUntil(w + 1.15);
    std::string dim = spriteLine("Black_Image.png");
    EXPECT_EQ(dim.find("opacity=0 "), std::string::npos) << dim;  // dimming
    waitUntil(w + 1.35);
    EXPECT_NE(spriteLine("Black_Image.png").find("opacity=180"), std::string::npos);
    EXPECT_NE(spriteLine("FullScreen.plist"), "");
    double clap = first("audio effect play \"effect_clap.mp3\"", w);
    double sparkle = first("audio effect play \"Odd_One_Out_Particle.mp3\"", w);
    EXPECT_NEAR(clap - w, 1.2, 0.03);
    // Both sounds must start together, hence the much tighter tolerance than for the delay.
    EXPECT_NEAR(sparkle, clap, 1e-6);

    // The confetti keeps falling while the screen stays dim (it lifts at 5.6 s), with no more
    // pieces than its burst.
    waitUntil(w + 5.1);
    EXPECT_NE(spriteLine("Black_Image.png").find("opacity=180"), std::string::npos);
    // The search goes through the children of each layer of the running scene, where the
    // celebration puts its particles.
    const eng::ParticleSystem* confetti = nullptr;
    for (eng::Node* layer : eng::Director::getInstance()->getRunningScene()->getChildren())
        for (eng::Node* n : layer->getChildren())
            if (auto* p = dynamic_cast<const eng::ParticleSystem*>(n)) confetti = p;
    ASSERT_NE(confetti, nullptr);
    EXPECT_GE(confetti->getParticleCount(), 160);
    EXPECT_LE(confetti->getParticleCount(), 200);

    // Touches are refused until 6.1 s.
    run("tap 320 500");
    waitUntil(w + 5.7);
    // Hidden at 5.6 s and then removed, so repeated wins leave nothing behind.
    EXPECT_EQ(spriteLine("Black_Image.png"), "");
    // The search starts at about 5.7 s and may last 1 s, which leaves room for the expected 5.85
    // s.
    double reset = runUntil("log Reset", 1);
    EXPECT_NEAR(reset - w, 5.85, 0.03);
    auto glowOpacity = [&] {
        std::string l = spriteLine("Effect.png");
        // Skips the 8 characters of "opacity=" and reads the digits after it; atoi stops at the
        // first character that is not a digit.
        return std::atoi(l.c_str() + l.find("opacity=") + 8);
    };
    EXPECT_GE(glowOpacity(), 220);  // the next puzzle starts under the glow
    waitUntil(w + 5.95);
    EXPECT_EQ(glowOpacity(), 255);
    waitUntil(w + 6.0);
    run("tap 320 500");
    // Still one win: the taps made after 5.1 s and at 6.0 s both fell within the lock.
    EXPECT_EQ(find("log probe win", t0).size(), 1u);
    waitUntil(w + 6.33);
    // Caught in the middle of the fade, between full at 5.95 s and gone at 6.45 s.
    EXPECT_GE(glowOpacity(), 80);
    EXPECT_LE(glowOpacity(), 120);
    waitUntil(w + 6.45);
    EXPECT_NE(spriteLine("Effect.png").find("opacity=0"), std::string::npos);
    // The glow ends transparent but still visible, so another win can show it by opacity alone.
    EXPECT_NE(spriteLine("Effect.png").find("visible=1"), std::string::npos);
    run("tap 320 500");
    // This tap comes after the lock has ended at 6.1 s and is counted.
    EXPECT_EQ(find("log probe win", t0).size(), 2u);
}

TEST_F(Frame, BackKeyWorksDuringTheLock) {
    run("tap 320 500");
    run("wait 2");
    // Taken after the wait, so sounds from the celebration's start cannot satisfy the checks
    // below.
    double t = harness->time();
    run("key back");
    EXPECT_GE(first("audio effect stop-all", t), 0);
    EXPECT_GE(first("audio effect play \"Btn_tap.mp3\"", t), 0);
    // The loading screen must open with the key press itself, the level screen 1.5 s later.
    EXPECT_NEAR(first("scene Loading_Screen", t), t, 1e-3);
    double picker = runUntil("scene LevelScreen", 2);
    EXPECT_NEAR(picker - t, 1.5, 0.05);
}

TEST_F(Frame, BackButtonAsksForTheDialogOncePerPulse) {
    double t = harness->time();
    // The tap lands on the back button, which the first test places at (82.77, 1032.21).
    run("tap 83 1032");
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 1u);
    EXPECT_TRUE(find("log probe win", t).empty());
    run("dialog no");
    run("wait 0.2");
    run("tap 83 1032");
    // The count covers everything since `t`, so 1 means that the second tap, about 0.2 s after the
    // first, asked for nothing.
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 1u);
    run("wait 0.3");
    run("tap 83 1032");
    // With another 0.3 s gone the button answers again, which brings the total to 2.
    EXPECT_EQ(find("host OpenKeyBackDialog", t).size(), 2u);
    EXPECT_TRUE(find("scene", t).empty());  // the scene keeps running under the dialog
    run("dialog yes");
    run("frames 1");
    EXPECT_GE(first("scene Loading_Screen", t), 0);
}

}  // namespace
