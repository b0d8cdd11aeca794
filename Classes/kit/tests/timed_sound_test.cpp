// The timed sound action inside sequences, and when it is stopped early.
#include "Classes/kit/TimedSoundAction.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/ShellTest.h"

namespace {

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
    std::string id = plays[0].substr(plays[0].find("id="));
    id = id.substr(0, id.find(' '));
    double stop = first("audio effect stop " + id);
    ASSERT_GE(stop, 0) << "no stop line for " << id;
    EXPECT_GE(stop - t0, 0.74 - 0.02);
    EXPECT_LE(stop - t0, 0.75 + 0.02);
}

TEST_F(TimedSound, StoppingTheNodesActionsStopsTheSoundAtOnce) {
    double t0 = start();
    run("wait 0.6");
    ASSERT_EQ(find("audio effect play \"tap.mp3\"").size(), 1u);
    double stopAt = harness->time();
    node->stopAllActions();
    EXPECT_NEAR(first("audio effect stop", t0), stopAt, 1e-3);
}

TEST_F(TimedSound, CloneAndReverseKeepFileAndDuration) {
    TimedSoundAction* a = TimedSoundAction::create("Pencil_Up.mp3", 0.18);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getID(), 0u);
    for (TimedSoundAction* b : {a->clone(), a->reverse()}) {
        EXPECT_NE(b, a);
        EXPECT_EQ(b->getFileName(), "Pencil_Up.mp3");
        EXPECT_FLOAT_EQ(b->getDuration(), 0.18f);
    }
}

}  // namespace
