// The game kit: sounds with the house defaults, pulse and pop-in, centred children, the
// tapped-and-idle test, the hint hand, the celebration forms and per-letter label effects,
// run on a small frame scene in the headless harness.
#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/kit/GameFrame.h"
#include "Classes/kit/GameKit.h"
#include "engine/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Trace.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "support/ShellTest.h"

namespace {

// A frame scene with a glow and a hint hand; its next puzzle logs "next puzzle".
class KitProbe : public GameFrame {
public:
    // Gives the fixture the scene that the factory built; set at the end of init, null when no
    // probe is alive.
    static KitProbe* current;
    bool init() override {
        if (!GameFrame::init()) return false;
        FrameLayout layout;
        layout.screenZ = FrameLayout::kNone;
        layout.bodyZ = 4;
        buildFrame(layout);
        addWinGlow();
        hand = addHintHand(eng::Vec2(320, 400));
        nextPuzzle = [] { eng::log("next puzzle"); };
        registerListeners();
        fitToScreen();
        current = this;
        return true;
    }
    ~KitProbe() override {
        // Clears the pointer only if it is still its own, so an old probe destroyed after a new
        // one started does not wipe the new one's entry.
        if (current == this) current = nullptr;
    }
    eng::Sprite* body() const { return Phone_Body; }
    eng::Sprite* glow() const { return Win_Glow; }
    bool locked() const { return isLocked(); }
    // Kept out of init so that each test decides when the hand's clock starts.
    void startHint() { runHintTap(hand); }
    eng::Sprite* hand = nullptr;
};
KitProbe* KitProbe::current = nullptr;

// Keeps the house recording backend's behaviour and remembers what each play asked for.
class CapturingAudio : public eng::RecordingAudioBackend {
public:
    struct Play {
        std::string name;
        bool loop;
        float pitch, pan, gain;
    };
    void playEffect(unsigned id, const std::string& path, const std::string& name, bool loop, float pitch,
                    float pan, float gain) override {
        // Recorded first, then passed on to the base class, which keeps track of what is playing.
        plays->push_back({name, loop, pitch, pan, gain});
        RecordingAudioBackend::playEffect(id, path, name, loop, pitch, pan, gain);
    }
    // Not owned and not checked for null, so it has to be set before the first effect plays.
    std::vector<Play>* plays = nullptr;
};

class Kit : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        eng::SceneRegistry::instance().add("KitProbe", [] { return eng::createLayerScene<KitProbe>(); });
        launch(640, 1136, false);
        run("scene KitProbe");
        run("frames 2");
        // Stops the setup if the scene did not come up, before the tests use `probe`.
        ASSERT_NE(KitProbe::current, nullptr);
        probe = KitProbe::current;
    }
    void TearDown() override {
        // Replaces a capturing backend whose `plays` pointed to a vector that ended with the test
        // body.
        eng::AudioEngine::setBackend(std::make_unique<eng::RecordingAudioBackend>());
        ShellTest::TearDown();
    }
    void waitUntil(double t) {
        while (harness->time() < t - 1e-9) harness->frames(1);
    }
    eng::Sprite* addSprite(const std::string& file, const eng::Vec2& pos) {
        eng::Sprite* s = eng::Sprite::create(file);
        s->setPosition(pos);
        probe->addChild(s, 0);
        return s;
    }
    // The dim sheet of the running celebration, or null.
    eng::Node* dimSheet() const {
        for (eng::Node* child : probe->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            // The sheet is recognised by its picture name; children that are not sprites give a
            // null cast and are passed over.
            if (sprite && sprite->getDescriptionText() == "Black_Image.png") return child;
        }
        return nullptr;
    }
    KitProbe* probe = nullptr;
};

TEST_F(Kit, EffectsPlayWithPitchOnePanZeroGainOne) {
    std::vector<CapturingAudio::Play> plays;
    auto capture = std::make_unique<CapturingAudio>();
    // The pointer has to be filled in before ownership of the backend moves to the engine.
    capture->plays = &plays;
    eng::AudioEngine::setBackend(std::move(capture));

    struct Case {
        const char* file;
        bool loop;
    };
    // One effect that plays once and one that loops; the looping one comes last so that lastId
    // refers to it below.
    const Case cases[] = {{"Btn_tap.mp3", false}, {"Color_Brush.mp3", true}};
    unsigned lastId = 0;
    for (const Case& c : cases) {
        const unsigned id = GameKit::playEffect(c.file, c.loop);
        EXPECT_NE(id, 0u) << c.file;
        EXPECT_NE(id, lastId) << c.file;
        lastId = id;
    }
    // Guards the loop, which uses the same index for `plays` and `cases`.
    ASSERT_EQ(plays.size(), 2u);
    for (size_t i = 0; i < plays.size(); ++i) {
        EXPECT_EQ(plays[i].name, cases[i].file);
        EXPECT_EQ(plays[i].loop, cases[i].loop) << cases[i].file;
        EXPECT_FLOAT_EQ(plays[i].pitch, 1.f);
        EXPECT_FLOAT_EQ(plays[i].pan, 0.f);
        EXPECT_FLOAT_EQ(plays[i].gain, 1.f);
    }
    // A looping effect keeps going until its id is stopped.
    run("wait 3");
    EXPECT_TRUE(eng::AudioEngine::isEffectPlaying(lastId));
    eng::AudioEngine::stopEffect(lastId);
    EXPECT_FALSE(eng::AudioEngine::isEffectPlaying(lastId));
}

TEST_F(Kit, PulseDipsAndReturnsToOne) {
    eng::Sprite* button = addSprite("Common_btn.png", eng::Vec2(320, 300));
    eng::FiniteTimeAction* pulse = GameKit::pulse(0.8f, 0.15f);
    // 0.15 s down and 0.15 s back make 0.3 s.
    EXPECT_FLOAT_EQ(pulse->getDuration(), 0.3f);
    const double t0 = harness->time();
    button->runAction(pulse);
    waitUntil(t0 + 0.15);
    EXPECT_NEAR(button->getScaleX(), 0.8f, 0.05f);  // within a frame of the dip
    // 0.05 s past the end, so the last frame of the action has surely run.
    waitUntil(t0 + 0.35);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.f);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0);
}

TEST_F(Kit, PopInWaitsThenGrowsPastItsSizeAndSettles) {
    eng::Sprite* key = addSprite("Common_btn.png", eng::Vec2(320, 300));
    // The growth starts from the scale the sprite has, so the test sets it to 0 itself.
    key->setScale(0);
    const double t0 = harness->time();
    // Grows to 0.8 in 0.2 s after waiting 0.5 s, so it is over at 0.7 s, inside the loop's 0.75 s.
    key->runAction(GameKit::popIn(0.2f, 0.8f, 0.5f));
    waitUntil(t0 + 0.45);
    EXPECT_FLOAT_EQ(key->getScaleX(), 0.f);  // still waiting
    // The overshoot lasts only a few frames, so the largest scale is gathered frame by frame.
    float largest = 0;
    while (harness->time() < t0 + 0.75) {
        harness->frames(1);
        largest = std::max(largest, key->getScaleX());
    }
    EXPECT_GT(largest, 0.8f);  // the back-out ease overshoots
    EXPECT_FLOAT_EQ(key->getScaleX(), 0.8f);
    EXPECT_EQ(key->getNumberOfRunningActions(), 0);

    // Without a delay it starts growing at once.
    key->setScale(0);
    key->runAction(GameKit::popIn());
    run("frames 3");
    EXPECT_GT(key->getScaleX(), 0.f);
}

TEST_F(Kit, GridButtonRisesGrowsWigglesAndSettles) {
    // The first button and a late one, to show that the delay grows with `k`.
    for (int k : {1, 9}) {
        SCOPED_TRACE(k);
        // Placed lower by the drop, so the rise has to end exactly at y 370.
        eng::Sprite* button = addSprite("Common_btn.png", eng::Vec2(130, 370 - GameKit::kGridButtonDrop));
        button->setScale(0);
        const double t0 = harness->time();
        GameKit::riseInGridButton(button, k);
        waitUntil(t0 + 0.08);
        EXPECT_FLOAT_EQ(button->getPositionY(), 370 - GameKit::kGridButtonDrop);  // still waiting
        EXPECT_FLOAT_EQ(button->getScaleX(), 0.f);
        // Start of the wiggle: 0.2 s for k = 1, and 0.2 + 0.08 * 8 = 0.84 s for k = 9.
        const double wiggle = 0.2 + 0.08 * (k - 1);
        float largest = 0, lowestTurn = 0;
        // The wiggle takes 0.6 s and 0.05 s is spare, so the loop for k = 9 ends near 1.49 s.
        while (harness->time() < t0 + wiggle + 0.6 + 0.05) {
            harness->frames(1);
            largest = std::max(largest, button->getScaleX());
            // The turn swings to negative angles, so the minimum holds the widest swing on that
            // side.
            lowestTurn = std::min(lowestTurn, button->getRotation());
            // Until just before the wiggle is due, the button may rise and grow but not turn.
            if (harness->time() < t0 + wiggle - 0.02) {
                EXPECT_FLOAT_EQ(button->getRotation(), 0.f);
            }
        }
        EXPECT_GT(largest, 1.15f);
        EXPECT_NEAR(lowestTurn, -5.f, 0.5f);
        EXPECT_FLOAT_EQ(button->getPositionY(), 370.f);
        EXPECT_FLOAT_EQ(button->getScaleX(), 1.f);
        EXPECT_NEAR(button->getRotation(), 0.f, 1e-4);
        EXPECT_EQ(button->getNumberOfRunningActions(), 0);
    }
}

TEST_F(Kit, CentredChildSitsAtItsParentsMiddle) {
    eng::Sprite* key = addSprite("Common_btn.png", eng::Vec2(100, 100));
    const eng::Size size = key->getContentSize();
    // With a zero size the checks on the middle would prove nothing.
    ASSERT_GT(size.width, 0);
    // The middle is in the parent's own space, half its content size, and does not depend on its
    // position (100, 100).
    const eng::Vec2 middle = GameKit::centreOf(key);
    EXPECT_FLOAT_EQ(middle.x, size.width / 2);
    EXPECT_FLOAT_EQ(middle.y, size.height / 2);

    eng::Sprite* shadow = GameKit::addCentred(key, "Common_btn_Shadow.png", -1);
    EXPECT_EQ(shadow->getParent(), key);
    EXPECT_EQ(shadow->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(shadow->getPositionX(), middle.x);
    EXPECT_FLOAT_EQ(shadow->getPositionY(), middle.y);
}

TEST_F(Kit, TappedIdleNeedsTheBoxAndNoRunningAction) {
    eng::Sprite* key = addSprite("Common_btn.png", eng::Vec2(320, 300));
    const eng::Size size = key->getContentSize();
    const eng::Vec2 inside(320, 300);
    // A whole width to the side of the sprite's position, which is outside its box.
    const eng::Vec2 outside(320 + size.width, 300);
    struct Case {
        eng::Vec2 point;
        bool busy;
        bool expected;
    };
    // All four combinations; only a point inside an idle sprite is a tap.
    const Case cases[] = {{inside, false, true}, {inside, true, false}, {outside, false, false}, {outside, true, false}};
    for (const Case& c : cases) {
        // Removes the delay left by the case before, which would make this sprite busy too.
        key->stopAllActions();
        // A delay changes nothing on screen but still counts as a running action.
        if (c.busy) key->runAction(eng::DelayTime::create(1.f));
        EXPECT_EQ(GameKit::tappedIdle(key, c.point), c.expected)
            << "point (" << c.point.x << "," << c.point.y << ") busy " << c.busy;
    }
}

TEST_F(Kit, DismissedHintHandNeverComesBack) {
    probe->startHint();
    // Long enough for the hand to have shown itself, so that the dismissal hides a visible hand.
    run("wait 1.6");
    ASSERT_TRUE(probe->hand->isVisible());
    GameKit::dismissHintHand(probe->hand);
    EXPECT_FALSE(probe->hand->isVisible());
    // An action left running could make the hand visible again later.
    EXPECT_EQ(probe->hand->getNumberOfRunningActions(), 0);
    run("wait 3");
    EXPECT_FALSE(probe->hand->isVisible());

    // Dismissed before it first shows: it stays hidden too; no hand at all is ignored.
    probe->startHint();
    // Dismissed after 0.5 s, then watched for 2 s, past the moment it would first have shown.
    run("wait 0.5");
    GameKit::dismissHintHand(probe->hand);
    run("wait 2");
    EXPECT_FALSE(probe->hand->isVisible());
    GameKit::dismissHintHand(nullptr);
}

// The forms the games need, run through the frame: lock, FullScreen, next puzzle, dim z,
// glow and its hold at full opacity.
struct CelebrationCase {
    const char* name;
    GameKit::Celebration form;
    // Seconds from the start: how long the form itself locks input, and when the next puzzle is
    // called.
    float lock, nextAt;
    int dimZ;
    bool glow;
    // Seconds the glow stays at full opacity after the next puzzle is called.
    float hold;
};

// GoogleTest finds this by its name and argument type and prints the case's name instead of its
// raw bytes.
void PrintTo(const CelebrationCase& c, std::ostream* os) { *os << c.name; }

class KitCelebration : public Kit, public ::testing::WithParamInterface<CelebrationCase> {};

TEST_P(KitCelebration, RunsItsTimeline) {
    const CelebrationCase& c = GetParam();
    const double t0 = harness->time();
    probe->celebrate(c.form);
    // The dim sheet must exist as soon as celebrate returns, before a frame has run.
    ASSERT_NE(dimSheet(), nullptr);
    EXPECT_EQ(dimSheet()->getLocalZOrder(), c.dimZ);

    // One sample per frame, then questions about the timeline.
    struct Sample {
        double t;
        bool locked;
        int glow;
        int dim;  // -1: no dim sheet
    };
    std::vector<Sample> samples;
    // Eight seconds cover the latest event of the forms, the Egg's next puzzle at 7 s.
    while (harness->time() < t0 + 8) {
        harness->frames(1);
        eng::Node* dim = dimSheet();
        samples.push_back({harness->time() - t0, probe->locked(), probe->glow()->getOpacity(),
                           dim ? int(dim->getOpacity()) : -1});
    }
    // Gives the first sample at or after `t`, or the last one if `t` lies beyond the recording.
    auto at = [&](double t) {
        for (const Sample& s : samples)
            if (s.t >= t - 1e-9) return s;
        return samples.back();
    };

    EXPECT_NEAR(first("audio effect play \"effect_clap.mp3\"", t0) - t0, 1.2, 0.03);
    EXPECT_NEAR(first("log next puzzle", t0) - t0, c.nextAt, 0.03);
    // Counted over the whole recording, so a second call later on would fail too.
    EXPECT_EQ(find("log next puzzle", t0).size(), 1u);
    EXPECT_EQ(at(1.35).dim, 180);
    EXPECT_EQ(at(5.7).dim, -1);  // hidden at 5.6 s and removed

    // The lock ends with the longer of the form's own lock and FullScreen's (1.2 + 3.5 s).
    const double unlock = std::max(double(c.lock), 4.7);
    EXPECT_TRUE(at(unlock - 0.05).locked);
    EXPECT_FALSE(at(unlock + 0.05).locked);

    if (c.glow) {
        EXPECT_GE(at(c.nextAt).glow, 220);  // the next puzzle starts under the glow
        // For Standard the hold ends at 5.85 + 0.25 = 6.10 s: full at 6.07 s, fading at 6.18 s,
        // gone by 6.45 s.
        EXPECT_EQ(at(c.nextAt + c.hold - 0.03).glow, 255);
        EXPECT_LT(at(c.nextAt + c.hold + 0.08).glow, 255);
        EXPECT_EQ(at(c.nextAt + c.hold + 0.35).glow, 0);
        EXPECT_TRUE(probe->glow()->isVisible());
    } else {
        // An assertion ends the test at the first bad sample instead of reporting every frame
        // after it.
        for (const Sample& s : samples) ASSERT_EQ(s.glow, 0) << "at " << s.t;
    }
}

// The function at the end turns each case's name into the test's suffix, so names may hold only
// letters, digits and underscores, and no two may be equal.
INSTANTIATE_TEST_SUITE_P(
    Forms, KitCelebration,
    ::testing::Values(CelebrationCase{"Standard", GameKit::kStandardCelebration, 6.1f, 5.85f, 3, true, 0.25f},
                      CelebrationCase{"NoGlow", GameKit::kCelebrationNoGlow, 6.f, 6.f, 3, false, 0},
                      CelebrationCase{"Egg", GameKit::kCelebrationEgg, 0.f, 7.f, 2, false, 0},
                      CelebrationCase{"ShortGlow", GameKit::kCelebrationShortGlow, 6.1f, 5.85f, 3, true, 0.15f}),
    [](const ::testing::TestParamInfo<CelebrationCase>& info) { return std::string(info.param.name); });

TEST_F(Kit, ViewDoneIsTheStandardForm) {
    const double t0 = harness->time();
    probe->ViewDone();
    EXPECT_EQ(dimSheet()->getLocalZOrder(), 3);
    // Running up to the log line also moves the clock to about 5.85 s, where the glow is checked
    // next.
    EXPECT_NEAR(runUntil("log next puzzle", 6.5) - t0, 5.85, 0.03);
    EXPECT_GE(probe->glow()->getOpacity(), 220);
    // The samples at 6.05 s and 6.15 s close in on the end of the lock at 6.1 s.
    waitUntil(t0 + 6.05);
    EXPECT_TRUE(probe->locked());
    waitUntil(t0 + 6.15);
    EXPECT_FALSE(probe->locked());
}

TEST_F(Kit, RepeatedWinsLeaveNoDimSheetsBehind) {
    for (int win = 0; win < 3; ++win) {
        probe->celebrate(GameKit::kCelebrationNoGlow);
        // Past this form's 6 s lock and the removal of its sheet, so each win starts from a clean
        // scene.
        run("wait 6.2");
        EXPECT_EQ(dimSheet(), nullptr) << "win " << win;
    }
}

// "Ice Cream": nine characters, eight letter sprites; the blank is index 3.
class KitLetters : public Kit {
protected:
    void SetUp() override {
        // Must come first, because the label is added to the probe scene that it finds.
        Kit::SetUp();
        label = eng::Label::createWithTTF("Ice Cream", "POETSENONE-REGULAR.TTF", 60);
        label->setPosition(eng::Vec2(320, 700));
        probe->addChild(label, 1);
        // These two checks fix what the expected indices rest on: nine characters, and no sprite
        // for the blank.
        ASSERT_EQ(label->getStringLength(), 9);
        ASSERT_EQ(label->getLetter(3), nullptr);
    }
    eng::Label* label = nullptr;
};

TEST_F(KitLetters, ForEachLetterSkipsTheBlank) {
    struct Case {
        GameKit::LetterCount count;
        std::vector<int> indices;
    };
    // Counting characters, the blank uses up index 3 and the next letter is 4; counting drawn
    // letters, the numbers run on without a gap.
    const Case cases[] = {{GameKit::LetterCount::Characters, {0, 1, 2, 4, 5, 6, 7, 8}},
                          {GameKit::LetterCount::DrawnLetters, {0, 1, 2, 3, 4, 5, 6, 7}}};
    for (const Case& c : cases) {
        std::vector<int> seen;
        std::vector<eng::Sprite*> letters;
        const int visited = GameKit::forEachLetter(
            label,
            [&](eng::Sprite* letter, int i) {
                seen.push_back(i);
                letters.push_back(letter);
            },
            c.count);
        // The result is the number of letters visited, the same for both ways of counting.
        EXPECT_EQ(visited, 8);
        EXPECT_EQ(seen, c.indices);
        // Guards the access to letters[3] on the next line.
        ASSERT_EQ(letters.size(), 8u);
        EXPECT_EQ(letters[3], label->getLetter(4));  // "C" follows the blank
        for (eng::Sprite* letter : letters) EXPECT_NE(letter, nullptr);
    }
}

TEST_F(KitLetters, PopInGrowsLettersInTurnAndReportsTheEnd) {
    GameKit::LetterPopIn how;  // 0.1 + 0.06 i, grow in 0.06 s
    const double t0 = harness->time();
    const float end = GameKit::popInLetters(label, how);
    // 0.1 + 0.48 + 0.06 = 0.64 s, the moment the last letter has finished growing.
    EXPECT_NEAR(end, 0.1f + 0.06f * 8 + 0.06f, 1e-5);  // the last letter, "m", is character 8
    eng::Sprite* c = label->getLetter(4);
    EXPECT_FLOAT_EQ(c->getScaleX(), 0.f);
    EXPECT_FLOAT_EQ(c->getScaleY(), 0.f);
    // Character 4 starts at 0.34 s and is still flat at 0.32 s, while character 2 started at 0.22
    // s and has already grown.
    waitUntil(t0 + 0.1 + 0.06 * 4 - 0.02);
    EXPECT_FLOAT_EQ(c->getScaleX(), 0.f);
    EXPECT_GT(label->getLetter(2)->getScaleX(), 0.f);
    waitUntil(t0 + end + 0.02);
    GameKit::forEachLetter(label, [](eng::Sprite* letter, int) {
        EXPECT_FLOAT_EQ(letter->getScaleX(), 1.f);
        EXPECT_FLOAT_EQ(letter->getScaleY(), 1.f);
        EXPECT_EQ(letter->getNumberOfRunningActions(), 0);
    });

    // Counted by drawn letters, the blank costs no time.
    how.count = GameKit::LetterCount::DrawnLetters;
    // The last letter now has index 7, so the end comes 0.06 s sooner, at 0.58 s.
    EXPECT_NEAR(GameKit::popInLetters(label, how), 0.1f + 0.06f * 7 + 0.06f, 1e-5);
}

TEST_F(KitLetters, PopInFlattensAndStopsWhatRanBefore) {
    eng::Sprite* first = label->getLetter(0);
    // A turn of 5 s is still under way when the pop-in is asked for, so there is something to
    // stop.
    first->runAction(eng::RotateBy::create(5.f, 90));
    GameKit::LetterPopIn how;
    // Full width and no height, so the letters grow only upwards in scale y.
    how.startScale = eng::Vec2(1, 0);
    how.stopFirst = true;
    how.easeBackOut = true;
    GameKit::popInLetters(label, how);
    // Read before another frame runs; the same angle a second later shows that the turn did not go
    // on.
    const float rotationAtStop = first->getRotation();
    EXPECT_FLOAT_EQ(first->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(first->getScaleY(), 0.f);
    EXPECT_EQ(first->getNumberOfRunningActions(), 1);  // only the pop-in
    run("wait 1");
    EXPECT_FLOAT_EQ(first->getScaleY(), 1.f);
    EXPECT_FLOAT_EQ(first->getRotation(), rotationAtStop);  // the turn was stopped
}

TEST_F(Kit, LettersOfAnEmptyTextDoNothing) {
    // A text of blanks only has characters but no letter sprites, so the callback must not run.
    eng::Label* empty = eng::Label::createWithTTF("   ", "POETSENONE-REGULAR.TTF", 60);
    probe->addChild(empty, 1);
    EXPECT_EQ(GameKit::forEachLetter(empty, [](eng::Sprite*, int) { ADD_FAILURE() << "a blank has no letter"; }), 0);
    // With no letter to animate the end is 0, without the starting delay.
    EXPECT_FLOAT_EQ(GameKit::popInLetters(empty), 0.f);
}

}  // namespace
