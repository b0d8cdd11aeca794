// The timed sound action inside sequences, and when it is stopped early.
#include <set>
#include <string>

#include "Classes/kit/TimedSoundAction.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/ShellTest.h"

namespace {

// Gives each test a running scene with one layer to run actions on. The tests then judge the sound
// by the play and stop lines in the log and the times at which they appear.
class TimedSound : public ShellTest {
protected:
    eng::Node* node = nullptr;
    void SetUp() override {
        ShellTest::SetUp();
        launch(640, 1136, false);
        eng::Scene* scene = eng::Scene::create();
        node = eng::Layer::create();
        scene->addChild(node);
        eng::Director::getInstance()->replaceScene(scene);
        harness->frames(1);
    }
    // Returns the time at which the sequence is started, the zero point for the checks. The sound
    // is due at 0.5 s and its stop at 0.5 + 0.24 = 0.74 s.
    double start() {
        node->runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), TimedSoundAction::create("tap.mp3", 0.24)}));
        return harness->time();
    }
};

TEST_F(TimedSound, PlaysAfterTheDelayAndStopsWhenItsTimeEnds) {
    double t0 = start();
    run("wait 1");
    auto plays = find("audio effect play \"tap.mp3\"");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_NEAR(timeOf(plays[0]) - t0, 0.5, 0.02);
    // Cuts out the "id=..." part up to the next space, so the search below finds the stop of this
    // very sound.
    std::string id = plays[0].substr(plays[0].find("id="));
    id = id.substr(0, id.find(' '));
    double stop = first("audio effect stop " + id);
    ASSERT_GE(stop, 0) << "no stop line for " << id;
    // With the tolerance, the stop may come between 0.72 and 0.77 s after the start.
    EXPECT_GE(stop - t0, 0.74 - 0.02);
    EXPECT_LE(stop - t0, 0.75 + 0.02);
}

TEST_F(TimedSound, StoppingTheNodesActionsStopsTheSoundAtOnce) {
    double t0 = start();
    // 0.6 s falls between the play at 0.5 s and the regular stop at 0.74 s, so the sound is still
    // running.
    run("wait 0.6");
    ASSERT_EQ(find("audio effect play \"tap.mp3\"").size(), 1u);
    double stopAt = harness->time();
    node->stopAllActions();
    // No frame runs between stopAllActions and this check, so the stop has to be logged within the
    // call itself.
    EXPECT_NEAR(first("audio effect stop", t0), stopAt, 1e-3);
}

TEST_F(TimedSound, CloneAndReverseKeepFileAndDuration) {
    // A clone and a reverse run one after the other: each plays the same file when the sequence
    // reaches it and stops it 0.18 s later, under an id of its own.
    TimedSoundAction* a = TimedSoundAction::create("Pencil_Up.mp3", 0.18);
    ASSERT_NE(a, nullptr);
    const double t0 = harness->time();
    node->runAction(eng::Sequence::create({a->clone(), eng::DelayTime::create(0.3f), a->reverse()}));
    run("wait 1");
    const auto plays = find("audio effect play \"Pencil_Up.mp3\"", t0);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NEAR(timeOf(plays[0]) - t0, 0.0, 0.02);
    // The clone's 0.18 s and the delay of 0.3 s put the second play at 0.48 s.
    EXPECT_NEAR(timeOf(plays[1]) - t0, 0.48, 0.02);
    std::set<std::string> ids;
    for (const std::string& play : plays) {
        std::string id = play.substr(play.find("id="));
        id = id.substr(0, id.find(' '));
        ids.insert(id);
        // Searching from this play's own time keeps earlier stop lines out.
        const double stop = first("audio effect stop " + id, timeOf(play));
        ASSERT_GE(stop, 0) << "no stop line for " << id;
        EXPECT_NEAR(stop - timeOf(play), 0.18, 0.02);
    }
    // A set drops duplicates, so a size of 2 means the ids differ.
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_EQ(a->getID(), 0u);  // the original never ran
}

}  // namespace
