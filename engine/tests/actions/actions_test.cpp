// Timed actions driven frame by frame through the action manager, without GL.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/Actions.h"
#include "engine/scene/Animation.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// One frame at 60 per second, so 0.1 s is 6 frames and 0.5 s is 30. The expected frame numbers in
// the tests follow from this.
constexpr float kDt = 1.f / 60;
// frame() raises it before stepping the actions, so a callback reads the number of the frame it
// runs in. An action added before the first frame gets time zero in frame 0, which makes frame n
// the moment n / 60 s into its run.
int gFrame = -1;  // number of the frame being run; the first frame is 0

// Records when it is started, updated and stopped.
class Probe : public ActionInterval {
public:
    static Probe* create(float d) { return makeAutoreleased<Probe>(d); }
    bool init(float d) { return initWithDuration(d); }
    // The copy has the same duration but none of the recorded values.
    Probe* clone() const override { return create(_duration); }
    Probe* reverse() const override { return create(_duration); }
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        startFrame = gFrame;
    }
    void update(float t) override {
        // firstT stays at -1e9 until the first update. Comparing with -1e8 tells that marker from
        // any real progress value without relying on float equality.
        if (firstT < -1e8f) firstT = t;
        lastT = t;
        ++updates;
    }
    void stop() override {
        stopFrame = gFrame;
        ActionInterval::stop();
    }
    // Frame numbers start at 0, so -1 means that the start or stop has not been seen yet.
    int startFrame = -1, stopFrame = -1, updates = 0;
    float firstT = -1e9f, lastT = -1e9f;
};

// Gives each test a running root with one child, and a clock that moves only when the test calls
// frame(). The action manager and the autorelease pool are shared singletons, so TearDown has to
// empty both for the next test.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gFrame = -1;
        root = Node::create();
        root->retain();
        root->onEnter();  // actions of nodes outside a running tree wait paused
        node = Node::create();
        root->addChild(node);
        // Drops the references that create() left in the pool. From here root lives on the retain
        // above and node on its parent.
        AutoreleasePool::instance().drain();
    }
    // Actions go first, so none is left running on a node that is being taken down. The root then
    // gets the exit and cleanup calls that match its onEnter before it is released.
    void TearDown() override {
        ActionManager::instance().removeAllActions();
        root->onExit();
        root->cleanup();
        root->release();
        AutoreleasePool::instance().drain();
        // Checked after the drain, so an action that outlives its node fails the test that left it
        // behind.
        EXPECT_EQ(ActionManager::instance().getNumberOfRunningActions(), 0u);
    }
    // One frame as the director runs it: step started actions, give new ones time zero.
    void frame() {
        ++gFrame;
        // Stepping comes before starting: an action added since the last frame is not stepped by
        // kDt in the frame that starts it, and gets its time zero there instead.
        ActionManager::instance().update(kDt);
        ActionManager::instance().startPending();
        // Emptied in each frame, so a test that looks at an action after it has ended must retain
        // it.
        AutoreleasePool::instance().drain();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Runs frames until the node has no action left; returns the last frame's number.
    int runToEnd(Node* n, int limit = 10000) {
        // The limit ends the loop for an action that never finishes, and the frame number that
        // comes back then fails the caller's check.
        for (int i = 0; i < limit && n->getNumberOfRunningActions() > 0; ++i) frame();
        return gFrame;
    }
    std::function<void()> recordFrame(std::vector<int>& out) {
        // Holds the vector by reference, so the vector has to outlive the action that carries the
        // callback.
        return [&out] { out.push_back(gFrame); };
    }

    Node* root = nullptr;
    Node* node = nullptr;
};

// ---------- timing ----------

TEST_F(ActionsTest, SequenceStartsAndEndsTheSecondActionOnTheRightFrame) {
    // Each case runs a delay followed by a probe in one sequence. The probe must start in the
    // first frame at or after the delay's end, and must end by the total time and not by its own
    // start frame.
    struct Case {
        float delay, duration;
        int startFrame, endFrame;
    };
    // A 0.5 s delay ends at frame 30. Counting 0.24 s, or 14.4 frames, from there gives 44.4, so
    // the end shows in frame 45. The last case uses a delay of one frame and a probe of two, hence
    // frames 1 and 3.
    const Case cases[] = {
        {0.5f, 0.24f, 30, 45},  // 0.74 s lies inside frame 45 (44.4 frames)
        {0.1f, 0.1f, 6, 12},
        {0.f, 0.5f, 0, 30},
        {0.25f, 0.f, 15, 15},
        {1.f / 60, 2.f / 60, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " duration " << c.duration);
        gFrame = -1;
        Probe* probe = Probe::create(c.duration);
        node->runAction(Sequence::create({DelayTime::create(c.delay), probe}));
        // Keeps the probe alive after the sequence is gone, since its records are read after the
        // run.
        probe->retain();
        int sequenceEnd = runToEnd(node);
        EXPECT_EQ(probe->startFrame, c.startFrame);
        EXPECT_EQ(probe->stopFrame, c.endFrame);
        EXPECT_EQ(sequenceEnd, c.endFrame);
        // An action without length has no time zero to show: its first and last update both get 1.
        EXPECT_NEAR(probe->firstT, c.duration > 0 ? 0.f : 1.f, 1e-4);
        EXPECT_EQ(probe->lastT, 1.f);
        probe->release();
    }
}

// Frame 0 must deliver exactly one update with 0, and frame 1 the share 1/60 / 0.1, about 0.167.
// The 0.1 s are then complete in frame 6.
TEST_F(ActionsTest, ActionStartsAtTimeZeroInTheFrameItIsRun) {
    Probe* probe = Probe::create(0.1f);
    probe->retain();
    node->runAction(probe);
    frame();
    EXPECT_EQ(probe->updates, 1);
    EXPECT_EQ(probe->firstT, 0.f);
    frame();
    EXPECT_NEAR(probe->lastT, kDt / 0.1f, 1e-5);
    EXPECT_EQ(runToEnd(node), 6);
    probe->release();
}

// Values such as 0.1f and 0.01f are not exact in binary, so an error for each link could add up
// and push the callback a frame late. A hundred delays of 0.01 s must still fire at 1 s, frame 60,
// just as ten of 0.1 s do.
TEST_F(ActionsTest, ChainedDelaysAddUpExactly) {
    struct Case {
        int count;
        float each;
        int frame;
    };
    const Case cases[] = {{10, 0.1f, 60}, {100, 0.01f, 60}, {3, 0.3f, 54}, {7, 0.5f, 210}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " x " << c.each);
        gFrame = -1;
        std::vector<FiniteTimeAction*> list;
        for (int i = 0; i < c.count; ++i) list.push_back(DelayTime::create(c.each));
        std::vector<int> fired;
        list.push_back(CallFunc::create(recordFrame(fired)));
        node->runAction(Sequence::create(list));
        runToEnd(node);
        // Asserted and not merely expected, because the next line reads the first element.
        ASSERT_EQ(fired.size(), 1u);
        EXPECT_EQ(fired[0], c.frame);
    }
}

// The delays sit in separate inner sequences, so the time has to pass from one to the next across
// the nesting: 0.1 + 0.15 + 0.25 = 0.5 s, which is frame 30.
TEST_F(ActionsTest, NestedSequencesCarryLeftoverTime) {
    std::vector<int> fired;
    node->runAction(Sequence::create({Sequence::create({DelayTime::create(0.1f), DelayTime::create(0.15f)}),
                                      Sequence::create({DelayTime::create(0.25f)}),
                                      CallFunc::create(recordFrame(fired))}));
    runToEnd(node);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], 30);
}

// After the 0.2 s delay, the callbacks, Show and Place take no time and must all happen in frame
// 12. The next delay starts from that same moment, so the last callback comes 0.1 s later in frame
// 18.
TEST_F(ActionsTest, InstantActionsInARowFireInTheSameFrame) {
    std::vector<int> a, b, c, d;
    node->setVisible(false);
    node->runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create(recordFrame(a)), Show::create(),
                                      CallFunc::create(recordFrame(b)), Place::create(Vec2(7, 8)),
                                      CallFunc::create(recordFrame(c)), DelayTime::create(0.1f),
                                      CallFunc::create(recordFrame(d))}));
    frames(12);  // frames 0..11
    // Frame 11 is the last one before the delay ends, so nothing may have happened yet.
    EXPECT_TRUE(a.empty());
    EXPECT_FALSE(node->isVisible());
    frame();  // frame 12
    EXPECT_EQ(a, std::vector<int>{12});
    EXPECT_EQ(b, std::vector<int>{12});
    EXPECT_EQ(c, std::vector<int>{12});
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    EXPECT_TRUE(d.empty());
    EXPECT_EQ(runToEnd(node), 18);
    EXPECT_EQ(d, std::vector<int>{18});
}

TEST_F(ActionsTest, InstantActionRunAloneFiresOnceInItsFirstFrame) {
    int calls = 0;
    node->runAction(CallFunc::create([&] { ++calls; }));
    // runAction only queues the action; the callback waits for the frame that starts it.
    EXPECT_EQ(calls, 0);
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Further frames show that the finished action does not fire again.
    frames(3);
    EXPECT_EQ(calls, 1);
}

// The spawn lasts 0.5 s because of its longest member. The 0.2 s probe must end in frame 12 with a
// final update of 1, and must not be held open or updated past its end while the other goes on to
// frame 30.
TEST_F(ActionsTest, SpawnEndsWithItsLongestAction) {
    Probe* shortOne = Probe::create(0.2f);
    Probe* longOne = Probe::create(0.5f);
    shortOne->retain();
    longOne->retain();
    std::vector<int> instant;
    node->runAction(Spawn::create({shortOne, longOne, CallFunc::create(recordFrame(instant))}));
    frames(30);  // frames 0..29
    EXPECT_EQ(instant, std::vector<int>{0});
    EXPECT_EQ(shortOne->startFrame, 0);
    EXPECT_EQ(shortOne->stopFrame, 12);
    EXPECT_EQ(shortOne->lastT, 1.f);
    // Frame 29 is one short of 0.5 s, so the long probe still runs here.
    EXPECT_EQ(longOne->stopFrame, -1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame();  // frame 30
    EXPECT_EQ(longOne->stopFrame, 30);
    EXPECT_EQ(longOne->lastT, 1.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    shortOne->release();
    longOne->release();
}

// Covers the usual count along with the edges: a single run, a body without duration and a count
// of zero. Five rounds of 0.1 s fire every 6 frames up to frame 30, three bare callbacks all fire
// in frame 0, and zero rounds fire nothing.
TEST_F(ActionsTest, CountedRepeatRunsExactlyNTimes) {
    struct Case {
        unsigned times;
        float delay;  // 0: the repeated action is a bare callback
        std::vector<int> frames;
    };
    const Case cases[] = {
        {5, 0.1f, {6, 12, 18, 24, 30}},
        {1, 0.25f, {15}},
        {3, 0.f, {0, 0, 0}},
        {0, 0.1f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.times << " times, delay " << c.delay);
        gFrame = -1;
        std::vector<int> fired;
        FiniteTimeAction* body = CallFunc::create(recordFrame(fired));
        if (c.delay > 0) body = Sequence::create({DelayTime::create(c.delay), body});
        node->runAction(Repeat::create(body, c.times));
        runToEnd(node);
        // Runs on past the end to catch a round too many.
        frames(10);
        EXPECT_EQ(fired, c.frames);
    }
}

// The expected duration shows the size of the count: with a body of 0.1 s, more than 4e8 s means
// over 4e9 rounds. Such a total must not wrap round or make the action look finished.
TEST_F(ActionsTest, RepeatOfTheLargestCountRunsOnWithoutOverflow) {
    int count = 0;
    Repeat* r = Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++count; })}),
                               kRepeatForever);
    EXPECT_GT(r->getDuration(), 4e8f);
    node->runAction(r);
    // The extra frame is frame 0, which passes no time. The 6000 after it make 100 s, and so 1000
    // rounds of 0.1 s.
    frames(6001);  // frames 0..6000: 100 s
    EXPECT_EQ(count, 1000);
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, RepeatForeverKeepsItsPhaseOverManyCycles) {
    // 0.11 s is not a whole number of frames, so a cycle restart that dropped the leftover
    // time would fall behind by a part of a frame every cycle.
    const float cycle = 0.11f;
    // A cycle is 6.6 frames long, so cycles 1, 2 and 3 end at 6.6, 13.2 and 19.8 and show in
    // frames 7, 14 and 20. Restarting from zero in the frame where a cycle ends would put the
    // third in frame 21.
    std::vector<int> fired;
    node->runAction(Repeat::create(Sequence::create({DelayTime::create(cycle), CallFunc::create(recordFrame(fired))}),
                                   kRepeatForever));
    const int cycles = 500;
    // One frame is added because numbering starts at 0, and one more is spare.
    frames(int(std::ceil(cycles * cycle / kDt)) + 2);
    ASSERT_GE(fired.size(), size_t(cycles));
    for (int k = 1; k <= cycles; ++k) {
        // Absolute time: cycle k ends at k * cycle seconds from the first frame.
        int expected = int(std::ceil((double(k) * double(cycle) - ActionInterval::kTimeEpsilon) / double(kDt)));
        ASSERT_EQ(fired[size_t(k - 1)], expected) << "cycle " << k;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// The cycle moves 30 right and 30 back in 0.4 s, or 24 frames. Any error left at a restart would
// add up over 50 rounds and show in x, while y must not change at all.
TEST_F(ActionsTest, RepeatForeverOfAMoveCycleReturnsToTheStartEachCycle) {
    node->setPosition(10, 20);
    node->runAction(Repeat::create(
        Sequence::create({MoveBy::create(0.2f, Vec2(30, 0)), MoveBy::create(0.2f, Vec2(-30, 0))}), kRepeatForever));
    frames(24 * 50 + 1);  // frames 0..1200: exactly 50 cycles of 0.4 s
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-3);
    EXPECT_EQ(node->getPositionY(), 20.f);
}

// ---------- easing ----------

TEST_F(ActionsTest, EasingsMapEndsExactlyAndKnownMidValues) {
    // Calls the curves directly, without running an action. The ends must be exact, because an
    // eased action reaches its target only if the curve gives exactly 1 there.
    struct Case {
        const char* name;
        ActionEase* ease;
        float mid;  // value at t = 0.5
    };
    ActionInterval* d = DelayTime::create(1);
    // Back in gives 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975 at the middle, and back out is
    // one minus that. The last entry writes out the elastic formula for a period of 0.45, to show
    // that the second argument is used.
    const Case cases[] = {
        {"back in", EaseBackIn::create(d), -0.0876975f},
        {"back out", EaseBackOut::create(d), 1.0876975f},
        {"bounce out", EaseBounceOut::create(d), 0.765625f},
        {"elastic out", EaseElasticOut::create(d), 1.015625f},
        {"elastic out 0.45", EaseElasticOut::create(d, 0.45f),
         float(std::pow(2.0, -5.0) * std::sin((0.5 - 0.45 / 4) * 2 * M_PI / 0.45) + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ease->ease(0.f), 0.f);
        EXPECT_EQ(c.ease->ease(1.f), 1.f);
        EXPECT_NEAR(c.ease->ease(0.5f), c.mid, 1e-5);
    }
}

// Back out passes its target before settling, so x must go beyond 105 on the way and still finish
// on exactly 100. The 40 frames cover the 30 that the move needs.
TEST_F(ActionsTest, EasedMoveOvershootsAndEndsExactly) {
    node->setPosition(0, 0);
    node->runAction(EaseBackOut::create(MoveTo::create(0.5f, Vec2(100, 0))));
    float maxX = 0;
    for (int i = 0; i < 40; ++i) {
        frame();
        maxX = std::max(maxX, node->getPositionX());
    }
    EXPECT_GT(maxX, 105.f);
    EXPECT_EQ(node->getPositionX(), 100.f);
}

// Back in first goes below zero, so the inner sequence is given negative progress before it moves
// forward. The callback between the moves must still fire once only, and both moves must arrive in
// full.
TEST_F(ActionsTest, EasedSequenceStillRunsAllItsSteps) {
    std::vector<int> fired;
    node->runAction(EaseBackIn::create(
        Sequence::create({MoveBy::create(0.3f, Vec2(50, 0)), CallFunc::create(recordFrame(fired)),
                          MoveBy::create(0.3f, Vec2(0, 50))})));
    runToEnd(node);
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 50.f, 1e-4);
}

// ---------- end states ----------

TEST_F(ActionsTest, PropertyActionsReachTheirEndState) {
    // Each case gets a new node with the same set of start values, runs one action to its end and
    // checks the property it drives. The start values differ from the targets, so an action that
    // does nothing fails its check.
    struct Case {
        const char* name;
        // A function and not a ready action: the pool is drained in each frame, so actions made up
        // front for the whole table could be gone before their turn.
        std::function<FiniteTimeAction*()> make;
        std::function<void(Node*)> check;
    };
    // Results of the relative actions come from the start values set in the loop. Move by (5, -10)
    // takes (10, 20) to (15, 10), rotate by -15 takes 30 to 15, and skew by (5, 5) takes (1, 2) to
    // (6, 7).
    const Case cases[] = {
        {"move to", [] { return MoveTo::create(0.3f, Vec2(-12.5f, 300)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(-12.5f, 300)); }},
        {"move by", [] { return MoveBy::create(0.3f, Vec2(5, -10)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(15, 10)); }},
        {"jump to", [] { return JumpTo::create(0.2f, Vec2(40, 50), 30, 2); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(40, 50)); }},
        {"jump by", [] { return JumpBy::create(0.4f, Vec2(0, 0), 55, 2); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 20)); }},
        {"scale to", [] { return ScaleTo::create(0.2f, 0.8f); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 0.8f); EXPECT_EQ(n->getScaleY(), 0.8f); }},
        {"scale to per axis, flipped", [] { return ScaleTo::create(0.2f, -1.f, 0.9f); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), -1.f); EXPECT_EQ(n->getScaleY(), 0.9f); }},
        {"rotate to", [] { return RotateTo::create(0.12f, 0.f); },
         [](Node* n) { EXPECT_EQ(n->getRotationSkewX(), 0.f); EXPECT_EQ(n->getRotationSkewY(), 0.f); }},
        {"rotate to per axis", [] { return RotateTo::create(0.12f, 90.f, -45.f); },
         [](Node* n) { EXPECT_EQ(n->getRotationSkewX(), 90.f); EXPECT_EQ(n->getRotationSkewY(), -45.f); }},
        {"rotate by", [] { return RotateBy::create(0.12f, -15.f); },
         [](Node* n) { EXPECT_EQ(n->getRotationSkewX(), 15.f); EXPECT_EQ(n->getRotationSkewY(), 15.f); }},
        {"skew to", [] { return SkewTo::create(0.1f, 10.f, -20.f); },
         [](Node* n) { EXPECT_EQ(n->getSkewX(), 10.f); EXPECT_EQ(n->getSkewY(), -20.f); }},
        {"skew by", [] { return SkewBy::create(0.1f, 5.f, 5.f); },
         [](Node* n) { EXPECT_EQ(n->getSkewX(), 6.f); EXPECT_EQ(n->getSkewY(), 7.f); }},
        {"fade to", [] { return FadeTo::create(0.2f, 80); }, [](Node* n) { EXPECT_EQ(n->getOpacity(), 80); }},
        {"tint to", [] { return TintTo::create(0.5f, Color3B::GRAY); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(166, 166, 166)); }},
        {"place", [] { return Place::create(Vec2(1, 2)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(1, 2)); }},
        {"hide", [] { return Hide::create(); }, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        root->addChild(n);
        n->setPosition(10, 20);
        n->setScale(2.f);
        n->setRotation(30.f);
        n->setSkewX(1.f);
        n->setSkewY(2.f);
        n->setOpacity(128);
        n->setColor(Color3B(10, 100, 200));
        n->runAction(c.make());
        runToEnd(n);
        c.check(n);
        n->removeFromParent();
    }
}

// Relative actions have to add their own steps to wherever the node is now. If one wrote its start
// plus its progress, it would wipe out what the other action or the scroll had done since the last
// frame.
TEST_F(ActionsTest, RelativeMovesAndPerFrameMovementAddUp) {
    enum class Run { SideBySide, InASpawn, OneAfterTheOther };
    for (Run run : {Run::SideBySide, Run::InASpawn, Run::OneAfterTheOther}) {
        SCOPED_TRACE(testing::Message() << "run " << int(run));
        gFrame = -1;
        node->setPosition(100, 200);
        FiniteTimeAction* move = MoveBy::create(0.5f, Vec2(60, 0));
        FiniteTimeAction* jump = JumpBy::create(0.3f, Vec2(-10, 40), 25, 2);
        switch (run) {
            case Run::SideBySide:
                node->runAction(move);
                node->runAction(jump);
                break;
            case Run::InASpawn: node->runAction(Spawn::create({move, jump})); break;
            case Run::OneAfterTheOther: node->runAction(Sequence::create({move, jump})); break;
        }
        // A per-frame scroll, like the road moving everything on it down.
        const int kFrames = 60;
        // Sixty frames outlast the longest arrangement, the sequence, which takes 0.8 s or 48
        // frames. The scroll keeps going after the actions have ended.
        for (int i = 0; i < kFrames; ++i) {
            frame();
            node->setPosition(node->getPosition() + Vec2(0, -2));
        }
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        // x ends at 100 + 60 - 10 = 150, and y at 200 + 40 - 120 = 120, whichever way the two are
        // combined.
        EXPECT_NEAR(node->getPositionX(), 100.f + 60.f - 10.f, 1e-3);
        EXPECT_NEAR(node->getPositionY(), 200.f + 40.f - 2.f * kFrames, 1e-3);
    }
}

// The opposite of the relative case: a move to a fixed point overrides shifts made while it runs.
TEST_F(ActionsTest, AbsoluteMovesStillEndWhereTheyAim) {
    node->setPosition(0, 0);
    node->runAction(MoveTo::create(0.2f, Vec2(50, 60)));
    for (int i = 0; i < 20; ++i) {
        frame();
        node->setPosition(node->getPosition() + Vec2(0, -1));
    }
    // The last step set the end; only the shifts after it remain.
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-4);
    // The move ends in frame 12 and sets y to 60. The shifts of frames 12 to 19 come after that,
    // eight in all, which leaves 52.
    EXPECT_NEAR(node->getPositionY(), 60.f - 8.f, 1e-4);
}

// Drives the action by hand, without the manager, to check points on the arc. The height follows 4
// * 30 * t * (1 - t), which is 30 at the middle of the hop and 22.5 at a quarter.
TEST_F(ActionsTest, JumpRisesToItsHeightHalfWayThroughAHop) {
    node->setPosition(100, 200);
    JumpBy* jump = JumpBy::create(1.f, Vec2(40, 0), 30, 1);
    jump->startWithTarget(node);
    jump->update(0.5f);
    EXPECT_NEAR(node->getPositionX(), 120.f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 230.f, 1e-4);
    // Goes back in time on purpose: the step to an earlier point has to take the node back down
    // the arc.
    jump->update(0.25f);
    EXPECT_NEAR(node->getPositionY(), 222.5f, 1e-4);
}

// Tried from both states, as the end must match the state before the blink and not simply be
// visible.
TEST_F(ActionsTest, BlinkEndsWithTheOriginalVisibility) {
    for (bool startVisible : {false, true}) {
        SCOPED_TRACE(startVisible ? "starts visible" : "starts hidden");
        gFrame = -1;
        node->setVisible(startVisible);
        node->runAction(Blink::create(1.7f, 3));
        int shown = 0, hidden = 0;
        // The frame limit keeps a blink that never ends from hanging the test.
        while (node->getNumberOfRunningActions() > 0 && gFrame < 500) {
            frame();
            (node->isVisible() ? shown : hidden) += 1;
        }
        EXPECT_EQ(gFrame, 102);  // 1.7 s
        // Of the 103 frames counted, more than 20 must fall on each side, which rules out a blink
        // that shows only one state.
        EXPECT_GT(shown, 20);
        EXPECT_GT(hidden, 20);
        EXPECT_EQ(node->isVisible(), startVisible);
    }
}

// Forty frames are about 0.65 s of 1.7 s, so the blink is stopped while still running. Restoring
// visibility must therefore happen on stopping and not only at the natural end.
TEST_F(ActionsTest, BlinkStoppedHalfWayRestoresVisibility) {
    node->setVisible(false);
    node->runAction(Blink::create(1.7f, 3));
    bool sawVisible = false;
    for (int i = 0; i < 40; ++i) {
        frame();
        sawVisible |= node->isVisible();
    }
    // Without this, a blink that never changed anything would pass the final check too.
    EXPECT_TRUE(sawVisible);
    node->stopAllActions();
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionsTest, RemoveSelfRemovesTheNode) {
    // The parent's reference goes when the action removes the node, so the test needs its own to
    // look at the node afterwards.
    node->retain();
    node->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create()}));
    // Frames 0 to 5 are still within the 0.1 s delay; the removal belongs to frame 6.
    frames(6);
    EXPECT_EQ(node->getParent(), root);
    frame();
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

// Frames carry a null texture and are told apart by file name, so no picture is loaded. Three
// pictures of 0.1 s in two loops last 0.6 s, or 36 frames.
TEST_F(ActionsTest, AnimateShowsEachFrameAndRestoresTheOriginal) {
    Sprite* sprite = Sprite::create();
    root->addChild(sprite);
    // Its size of 10 by 10 differs from the animation's 20 by 20, so the last check shows that the
    // rectangle comes back along with the name.
    sprite->setSpriteFrame(AnimationFrame(nullptr, Rect(0, 0, 10, 10), "orig.png"));
    Animation* anim = Animation::create();
    for (const char* f : {"f0.png", "f1.png", "f2.png"}) anim->addFrame(AnimationFrame(nullptr, Rect(0, 0, 20, 20), f));
    anim->setDelayPerUnit(0.1f);
    anim->setLoops(2);
    anim->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(anim));
    std::vector<std::string> seen;
    while (sprite->getNumberOfRunningActions() > 0 && gFrame < 200) {
        frame();
        // The frame that ends the action already shows the original again, so it is left out of
        // the list.
        if (sprite->getNumberOfRunningActions() > 0) seen.push_back(sprite->getFileName());
    }
    EXPECT_EQ(gFrame, 36);  // 6 units of 0.1 s
    ASSERT_EQ(seen.size(), 36u);
    const char* expected[] = {"f0.png", "f1.png", "f2.png", "f0.png", "f1.png", "f2.png"};
    // Each picture stays for 6 frames: frames 0 to 5 show the first and frame 6 the second, and
    // frame 18 begins the second loop.
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], expected[i / 6]) << "frame " << i;
    EXPECT_EQ(sprite->getFileName(), "orig.png");
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
}

TEST_F(ActionsTest, AnimateWithoutRestoreKeepsTheLastFrame) {
    Sprite* sprite = Sprite::create();
    root->addChild(sprite);
    Animation* anim = Animation::create();
    for (const char* f : {"a.png", "b.png"}) anim->addFrame(AnimationFrame(nullptr, Rect(0, 0, 5, 5), f));
    // Two pictures of 0.05 s make 0.1 s, hence the end in frame 6.
    anim->setDelayPerUnit(0.05f);
    sprite->runAction(Animate::create(anim));
    runToEnd(sprite);
    EXPECT_EQ(gFrame, 6);
    EXPECT_EQ(sprite->getFileName(), "b.png");
}

// ---------- reverse ----------

TEST_F(ActionsTest, ReversedActionsUndoTheOriginal) {
    // The forward spawn nests a sequence beside a turn and a skew, so reversing has to work
    // through both kinds of container. Running both halves in a row must bring the node back to
    // where it began.
    node->setPosition(10, 20);
    node->setScale(2);
    FiniteTimeAction* forward = Spawn::create(
        {Sequence::create({MoveBy::create(0.1f, Vec2(5, 0)), JumpBy::create(0.1f, Vec2(0, 7), 10, 1)}),
         RotateBy::create(0.1f, 33), SkewBy::create(0.1f, 3, 4)});
    FiniteTimeAction* back = forward->reverse();
    node->runAction(Sequence::create({forward, back}));
    runToEnd(node);
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 20.f, 1e-4);
    EXPECT_NEAR(node->getRotation(), 0.f, 1e-4);
    EXPECT_NEAR(node->getSkewX(), 0.f, 1e-4);
}

// Each action is reversed from the state that it would itself leave behind, so a reverse that
// repeated the original would change nothing and fail.
TEST_F(ActionsTest, ShowAndHideReverseEachOther) {
    node->setVisible(false);
    node->runAction(Hide::create()->reverse());
    frame();
    EXPECT_TRUE(node->isVisible());
    node->runAction(Show::create()->reverse());
    frame();
    EXPECT_FALSE(node->isVisible());
}

// ---------- manager bookkeeping ----------

TEST_F(ActionsTest, RunningActionCountDropsAsActionsFinish) {
    // The three actions last 0.1, 0.2 and 0.3 s, so they leave in frames 6, 12 and 18.
    node->runAction(DelayTime::create(0.1f));
    node->runAction(MoveBy::create(0.2f, Vec2(1, 1)));
    node->runAction(Sequence::create({DelayTime::create(0.2f), DelayTime::create(0.1f)}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    std::vector<size_t> counts;
    // One entry for each frame from 0, so the index into counts is the frame number.
    for (int i = 0; i <= 19; ++i) {
        frame();
        counts.push_back(node->getNumberOfRunningActions());
    }
    EXPECT_EQ(counts[5], 3u);
    EXPECT_EQ(counts[6], 2u);
    EXPECT_EQ(counts[11], 2u);
    EXPECT_EQ(counts[12], 1u);
    EXPECT_EQ(counts[17], 1u);
    EXPECT_EQ(counts[18], 0u);
    // Asks the manager for its total as well, which must agree with the node's own count of zero.
    EXPECT_EQ(ActionManager::instance().getNumberOfRunningActions(), 0u);
}

// After frame 6, 0.1 s of the 0.2 s have passed, so the move stands halfway at x = 50. Stopping it
// leaves the node there without jumping to the end, while the scaling goes on to 3.
TEST_F(ActionsTest, StopActionByTagStopsOnlyThatAction) {
    node->setPosition(0, 0);
    Action* a = MoveBy::create(0.2f, Vec2(100, 0));
    a->setTag(1);
    Action* b = ScaleTo::create(0.2f, 3.f);
    b->setTag(2);
    node->runAction(a);
    node->runAction(b);
    frames(7);  // frames 0..6
    node->stopActionByTag(1);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    EXPECT_EQ(node->getActionByTag(2), b);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    float frozenX = node->getPositionX();
    EXPECT_NEAR(frozenX, 50.f, 1e-3);
    runToEnd(node);
    EXPECT_EQ(node->getPositionX(), frozenX);
    EXPECT_EQ(node->getScale(), 3.f);
}

// ---------- callbacks that pull the rug ----------

TEST_F(ActionsTest, CallbacksThatStopOrRemoveTheirOwnNodeAreSafe) {
    // Runs every pairing of what the callback does with the action that encloses it. The callback
    // fires from inside that action's own update, so the action and even its node can lose their
    // other owners while their code is still on the stack.
    enum class Does { RemoveNode, StopRunningAction, StopAllActions, StopAllAndRunNew, RemoveAllEverywhere };
    enum class Inside { Sequence, Repeat, Spawn, Forever, EasedSequence };
    const Does doesList[] = {Does::RemoveNode, Does::StopRunningAction, Does::StopAllActions,
                             Does::StopAllAndRunNew, Does::RemoveAllEverywhere};
    const Inside insideList[] = {Inside::Sequence, Inside::Repeat, Inside::Spawn, Inside::Forever,
                                 Inside::EasedSequence};
    for (Does does : doesList) {
        for (Inside inside : insideList) {
            SCOPED_TRACE(testing::Message() << "does " << int(does) << " inside " << int(inside));
            gFrame = -1;
            Node* n = Node::create();  // only its parent and the action manager hold it
            root->addChild(n);
            Node* other = Node::create();
            root->addChild(other);
            // Lasts until frame 60, while the test runs frames 0 to 59, so it is still running
            // when the count is checked.
            other->runAction(MoveBy::create(1.f, Vec2(1, 0)));
            int after = 0, fired = 0;
            // Filled in once the enclosing action exists. The callback captures it by reference
            // and reads it only when it fires, in frame 6.
            Action* running = nullptr;
            // The node pointer is captured by value; the counters and the two choices are read by
            // reference and stay in scope throughout the run.
            auto callback = CallFunc::create([&, n] {
                ++fired;
                switch (does) {
                    case Does::RemoveNode: n->removeFromParent(); break;
                    case Does::StopRunningAction: n->stopAction(running); break;
                    case Does::StopAllActions: n->stopAllActions(); break;
                    case Does::StopAllAndRunNew:
                        n->stopAllActions();
                        // Started in frame 6 and done 3 frames later, so the node has no action
                        // left at the final check.
                        n->runAction(DelayTime::create(0.05f));
                        break;
                    case Does::RemoveAllEverywhere: ActionManager::instance().removeAllActions(); break;
                }
            });
            Sequence* seq = Sequence::create({DelayTime::create(0.1f), callback, MoveBy::create(0.2f, Vec2(9, 9)),
                                              CallFunc::create([&] { ++after; })});
            switch (inside) {
                case Inside::Sequence: running = seq; break;
                case Inside::Repeat: running = Repeat::create(seq, 3); break;
                // The longer delay keeps the spawn running after its sequence is done, so stopping
                // has to end the other member too.
                case Inside::Spawn: running = Spawn::create({seq, DelayTime::create(1.f)}); break;
                case Inside::Forever: running = Repeat::create(seq, kRepeatForever); break;
                case Inside::EasedSequence: running = EaseBounceOut::create(seq); break;
            }
            n->runAction(running);
            frames(60);
            // Exactly one call also shows that the repeating variants begin no new round after the
            // stop.
            EXPECT_EQ(fired, 1);
            EXPECT_EQ(after, 0);
            // In this case the node may already be destroyed, so the pointer is not touched and
            // only the children are counted.
            if (does == Does::RemoveNode) {
                EXPECT_EQ(root->getChildrenCount(), 2u);  // the fixture's node and `other`
            } else {
                EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
                n->removeFromParent();
            }
            // Other nodes keep running unless everything was stopped.
            EXPECT_EQ(other->getNumberOfRunningActions(), does == Does::RemoveAllEverywhere ? 0u : 1u);
            other->removeFromParent();
            // Clears what this pairing left in the pool before the next one is built.
            AutoreleasePool::instance().drain();
        }
    }
}

// Stops and reruns one and the same action object from within its own callback. The rest of the
// first run must be dropped, and nothing of its progress may carry over into the second.
TEST_F(ActionsTest, CallbackThatRestartsItsOwnSequenceStartsOver) {
    std::vector<int> fired;
    // Declared ahead of the sequence so that the callback can refer to it; it holds the finished
    // sequence by the time the callback fires.
    Sequence* seq = nullptr;
    int restarts = 0;
    seq = Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                fired.push_back(gFrame);
                                // Only the first call restarts, so the second run can reach its
                                // end.
                                if (restarts++ == 0) {
                                    node->stopAction(seq);
                                    node->runAction(seq);
                                }
                            }),
                            DelayTime::create(0.1f)});
    node->runAction(seq);
    runToEnd(node);
    // The second run starts at time zero in frame 6 and reaches the callback 0.1 s later.
    EXPECT_EQ(fired, (std::vector<int>{6, 12}));
    // The closing delay of the second run adds 0.1 s to the callback in frame 12.
    EXPECT_EQ(gFrame, 18);
}

}  // namespace
