// Scheduled calls of nodes, frame by frame through the director's loop (no GL needed).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/core/Scheduler.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

// Timers are put on nodes, the director is stepped frame by frame, and the frame numbers at which
// callbacks ran are compared with hand-worked ones. The fixture enters a root node by hand, since
// timers outside a running tree stand still, and hangs `node` under it. frame() raises the counter
// before it runs the loop, so a callback from record() logs the frame it runs in. At 60 frames a
// second, 0.1 s is 6 frames.
constexpr float kDt = 1.f / 60;

class CoreSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine();
        root = Node::create();
        // No parent holds root, so this reference keeps it alive through the drain below. TearDown
        // gives it back last, after onExit() and cleanup().
        root->retain();
        root->onEnter();  // calls of nodes outside a running tree wait paused
        node = Node::create();
        root->addChild(node);
        AutoreleasePool::instance().drain();
    }
    void TearDown() override {
        root->onExit();
        root->cleanup();
        root->release();
        test::resetEngine();
    }
    // Frames are numbered from 1: the first update after scheduling is frame 1.
    void frame(float dt = kDt) {
        ++frameNo;
        Director::getInstance()->mainLoop(dt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The callback refers to `out` and to the fixture without copying them, so the vector must
    // outlive every frame in which the timer can still fire.
    std::function<void(float)> record(std::vector<int>& out) {
        return [this, &out](float) { out.push_back(frameNo); };
    }

    Node* root = nullptr;
    Node* node = nullptr;
    int frameNo = 0;
};

TEST_F(CoreSchedulerTest, OnceAfterOneAndAHalfSecondsFiresOnFrameNinety) {
    std::vector<int> calls;
    node->scheduleOnce(record(calls), "once", 1.5f);
    EXPECT_TRUE(node->isScheduled("once"));
    frames(89);
    EXPECT_TRUE(calls.empty());
    // 1.5 s is 90 frames. The first 89 must be silent; running on to frame 289 shows that there is
    // no second call.
    frames(200);
    EXPECT_EQ(calls, std::vector<int>{90});
    EXPECT_FALSE(node->isScheduled("once"));
}

TEST_F(CoreSchedulerTest, IntervalRepeatAndFirstDelayGiveTheExpectedFrames) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> expected;
    };
    // `repeat` counts the calls after the first, so repeat 2 gives three. In the first row 1.0 s
    // is 60 frames and 0.5 s is 30: 60, 90, 120.
    const Case cases[] = {
        // The first call after the delay, then `repeat` more at the interval.
        {0.5f, 2, 1.0f, {60, 90, 120}},
        // No delay: the first call waits one interval.
        {0.25f, 3, 0.f, {15, 30, 45, 60}},
        // Interval 0 is every frame.
        {0.f, 4, 0.1f, {6, 7, 8, 9, 10}},
        {0.f, 2, 0.f, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << " repeat " << c.repeat << " delay "
                                        << c.delay);
        // Expected frames count from the moment of scheduling, so the counter restarts for each
        // case. The key can be reused because the previous timer has run out by then.
        frameNo = 0;
        std::vector<int> calls;
        node->schedule(record(calls), "timer", c.interval, c.repeat, c.delay);
        frames(300);
        EXPECT_EQ(calls, c.expected);
        EXPECT_FALSE(node->isScheduled("timer"));
    }
}

TEST_F(CoreSchedulerTest, ForeverTimerKeepsItsPhaseOverManyCalls) {
    std::vector<int> calls;
    node->schedule(record(calls), "tick", 0.1f);
    frames(600);
    ASSERT_EQ(calls.size(), 100u);
    // Call i belongs on frame 6 * (i + 1), the hundredth on 600. Rounding error carried from call
    // to call would shift a later one.
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i], int(6 * (i + 1))) << i;
}

TEST_F(CoreSchedulerTest, LongFrameDeliversEveryDueCall) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "tick", 0.1f);
    // 0.1, 0.2 and 0.3 s all fall due inside this one update. The 0.05 s left over is kept, so the
    // next 0.05 s completes the fourth interval.
    frame(0.35f);
    EXPECT_EQ(calls, 3);
    frame(0.05f);
    EXPECT_EQ(calls, 4);
}

TEST_F(CoreSchedulerTest, UnschedulingItselfInsideTheCallbackStopsIt) {
    std::vector<int> calls;
    node->schedule(
        [&](float) {
            calls.push_back(frameNo);
            if (calls.size() == 2) node->unschedule("self");
        },
        "self", 0.1f);
    frames(120);
    EXPECT_EQ(calls, (std::vector<int>{6, 12}));
    EXPECT_FALSE(node->isScheduled("self"));
}

TEST_F(CoreSchedulerTest, ReschedulingItselfInsideTheCallbackReplacesIt) {
    std::vector<int> calls;
    bool rescheduled = false;
    std::function<void(float)> fn;
    // The lambda reaches `fn` by reference to schedule itself again, so `fn` is declared first.
    // The flag stops the call on frame 18 from replacing the timer once more.
    fn = [&](float) {
        calls.push_back(frameNo);
        if (!rescheduled) {
            rescheduled = true;
            // Same key: replaces the running timer; the new one counts from the next update.
            node->schedule(fn, "self", 0.2f, 1, 0.f);
        }
    };
    node->schedule(fn, "self", 0.1f);
    frames(120);
    // The new timer starts after frame 6 with 12-frame intervals: 18, then 30. Repeat 1 ends it
    // there.
    EXPECT_EQ(calls, (std::vector<int>{6, 18, 30}));
    EXPECT_FALSE(node->isScheduled("self"));
}

TEST_F(CoreSchedulerTest, UnschedulingAnotherTimerDueInTheSameFrameStopsItAtOnce) {
    Node* other = Node::create();
    root->addChild(other);
    std::vector<int> first, second, earlier;
    // `earlier` runs before the one that unschedules it in the same frame; `second` after it.
    other->schedule(record(earlier), "earlier", 0.1f);
    node->schedule(
        [&](float) {
            first.push_back(frameNo);
            other->unschedule("earlier");
            other->unschedule("second");
        },
        "first", 0.1f, 0, 0.f);
    // Scheduled last, so its turn on frame 6 comes after `first`, although it shares a node with
    // `earlier`. Being due already must not save it from the unschedule.
    other->schedule(record(second), "second", 0.1f);
    frames(60);
    EXPECT_EQ(first, std::vector<int>{6});
    EXPECT_EQ(earlier, std::vector<int>{6});
    EXPECT_TRUE(second.empty());
    EXPECT_FALSE(other->isScheduled("earlier"));
    EXPECT_FALSE(other->isScheduled("second"));
}

TEST_F(CoreSchedulerTest, SchedulingFromInsideACallbackStartsWithTheNextUpdate) {
    struct Probe : Node {
        static Probe* create() { return makeAutoreleased<Probe>(); }
        void update(float) override { updates.push_back(*frameNo); }
        std::vector<int> updates;
        int* frameNo = nullptr;
    };
    Probe* probe = Probe::create();
    probe->frameNo = &frameNo;
    root->addChild(probe);
    std::vector<int> everyFrame, delayed;
    node->scheduleOnce(
        [&](float) {
            // The starter runs on frame 6, so these begin on 7. Interval 0 with repeat 2 gives 7,
            // 8, 9, and 0.05 s is three frames, 7 to 9.
            node->schedule(record(everyFrame), "every", 0.f, 2, 0.f);
            node->scheduleOnce(record(delayed), "later", 0.05f);
            probe->scheduleUpdate();
        },
        "starter", 0.1f);
    frames(30);
    EXPECT_EQ(everyFrame, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(delayed, std::vector<int>{9});
    ASSERT_FALSE(probe->updates.empty());
    EXPECT_EQ(probe->updates.front(), 7);
    // One update on each frame from 7 to 30 makes 24.
    EXPECT_EQ(probe->updates.size(), 24u);
}

TEST_F(CoreSchedulerTest, CallsOfANodeOutsideARunningTreeWaitUntilItEnters) {
    Node* loose = Node::create();
    loose->retain();
    std::vector<int> calls;
    loose->schedule(record(calls), "tick", 0.1f);
    frames(30);
    EXPECT_TRUE(calls.empty());
    root->addChild(loose);  // enters: the timer starts counting
    frames(6);
    // The 30 frames spent outside the tree do not count: 30 + 6 = 36. Had they counted, the call
    // would have come on frame 31.
    EXPECT_EQ(calls, std::vector<int>{36});
    loose->removeFromParentAndCleanup(false);  // leaves without cleanup: paused, kept
    frames(30);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(loose->isScheduled("tick"));
    loose->release();
}

TEST_F(CoreSchedulerTest, NodeThatFreesItselfInItsOwnCallbackIsNotCalledAgain) {
    // Only the parent holds the node: removing it from the callback destroys it mid-call.
    Node* doomed = Node::create();
    root->addChild(doomed);
    AutoreleasePool::instance().drain();
    int calls = 0, afterCalls = 0;
    doomed->schedule(
        [&, doomed](float) {
            ++calls;
            doomed->removeFromParent();
        },
        "bye", 0.1f);
    // This timer follows the one whose node dies on frame 6. Ten calls in 60 frames show that the
    // removal makes the scheduler neither skip nor repeat it.
    node->schedule([&](float) { ++afterCalls; }, "after", 0.1f);
    frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(afterCalls, 10);
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(CoreSchedulerTest, DestroyedNodeLeavesNoTimerBehind) {
    int calls = 0;
    {
        Node* gone = Node::create();
        root->addChild(gone);
        gone->schedule([&](float) { ++calls; }, "tick", 0.1f);
        gone->scheduleUpdate();
        gone->removeFromParent();  // cleanup on removal
        // Drops the reference left from create(), so the node is destroyed before any frame runs.
        // An entry still registered would then call into a dead node.
        AutoreleasePool::instance().drain();
    }
    frames(30);
    EXPECT_EQ(calls, 0);
}

}  // namespace
