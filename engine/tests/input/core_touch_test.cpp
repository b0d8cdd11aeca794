// Touch dispatch: order, claiming, swallowing and the enabled flags (no GL needed).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/input/Touch.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

// The tests build a small node tree under a running scene, hang listeners on it and feed touches
// straight to the dispatcher. Each listener writes to the one shared log, so comparing the log
// with an expected list checks both who heard a touch and in what order. Tests that check twice
// clear the log in between.
class CoreTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetEngine();
        scene = Scene::create();
        Director::getInstance()->replaceScene(scene);
        // The new scene has to be the running one before a test sends touches, since listeners on
        // nodes of a scene that is not running hear nothing. One pass of the main loop makes the
        // switch, and the assertion after it stops the test early if it did not happen.
        Director::getInstance()->mainLoop(1.f / 60);
        ASSERT_EQ(Director::getInstance()->getRunningScene(), scene);
    }
    void TearDown() override { test::resetEngine(); }

    Node* addNode(Node* parent, const std::string& name, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }
    // A listener that logs "name:phase" and claims the touch when `claim` is set.
    EventListenerTouchOneByOne* listen(Node* n, bool claim, bool swallow = false, const std::string& tag = "") {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // A tag tells apart two listeners on the same node, which would otherwise log the same
        // name. The handlers capture the name by value, so they can still log it after this
        // function has returned.
        std::string name = tag.empty() ? n->getName() : tag;
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }
    void down(float x = 100, float y = 100) {
        // Starting from a fresh Touch keeps the positions of an earlier touch in the same test out
        // of this one.
        touch = Touch();
        touch.setTouchInfo(0, x, y);
        EventDispatcher::instance().dispatchTouchBegan(&touch);
    }
    void move(float x = 110, float y = 110) {
        // The same Touch object and id 0 are used from began to ended, so the dispatcher can tie
        // the later phases to the listeners that claimed it.
        touch.setTouchInfo(0, x, y);
        EventDispatcher::instance().dispatchTouchMoved(&touch);
    }
    void up() { EventDispatcher::instance().dispatchTouchEnded(&touch); }

    Scene* scene = nullptr;
    Touch touch;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(CoreTouchTest, TopmostNodeHearsFirstInReverseDrawingOrder) {
    // Drawing order: back(-1), a, a.child(1) above a, b (tie with a, added later), front(2).
    Node* a = addNode(scene, "a");
    Node* back = addNode(scene, "back", -1);
    Node* b = addNode(scene, "b");
    Node* front = addNode(scene, "front", 2);
    Node* aChild = addNode(a, "a.child", 1);
    // A negative z draws this node behind its parent, but it still belongs to a's subtree. It is
    // therefore heard after `a` and before `back`, although both have z -1.
    Node* aUnder = addNode(a, "a.under", -1);
    for (Node* n : {a, back, b, front, aChild, aUnder}) listen(n, false);
    down();
    EXPECT_EQ(log, (Log{"front:began", "b:began", "a.child:began", "a:began", "a.under:began", "back:began"}));

    // A z change re-sorts: `a` goes to the top, its subtree with it.
    log.clear();
    a->setLocalZOrder(5);
    down();
    EXPECT_EQ(log, (Log{"a.child:began", "a:began", "a.under:began", "front:began", "b:began", "back:began"}));
}

TEST_F(CoreTouchTest, EqualZKeepsInsertionOrderAndLaterListenersOnOneNodeComeFirst) {
    Node* n1 = addNode(scene, "n1", 3);
    Node* n2 = addNode(scene, "n2", 3);
    Node* n3 = addNode(scene, "n3", 3);
    // Listeners are added in the order n3, n1, n2 while the nodes were added n1, n2, n3. The
    // expected log starts with n3, so a tie in z is settled by the order of the children and not
    // by the order of registration.
    listen(n3, false);
    listen(n1, false);
    listen(n2, false);
    listen(n2, false, false, "n2.second");
    down();
    EXPECT_EQ(log, (Log{"n3:began", "n2.second:began", "n2:began", "n1:began"}));
}

TEST_F(CoreTouchTest, SwallowedClaimHidesTheTouchFromEveryoneBelow) {
    Node* low = addNode(scene, "low");
    Node* mid = addNode(scene, "mid");
    Node* top = addNode(scene, "top");
    listen(low, true, true);
    listen(mid, true, true);
    listen(top, false, true);  // swallows only what it claims
    down();
    move();
    up();
    // `top` returns false, so its swallow flag has no effect and the touch goes on to `mid`. `mid`
    // claims and swallows it, so `low` gets no began and, having claimed nothing, no later phase
    // either.
    EXPECT_EQ(log, (Log{"top:began", "mid:began", "mid:moved", "mid:ended"}));
}

TEST_F(CoreTouchTest, ClaimWithoutSwallowingLetsLowerListenersClaimToo) {
    Node* low = addNode(scene, "low");
    Node* top = addNode(scene, "top");
    listen(low, true);
    listen(top, true);
    down();
    move();
    up();
    // Moves and ends go to the claimers in the same top-down order as the began.
    EXPECT_EQ(log, (Log{"top:began", "low:began", "top:moved", "low:moved", "top:ended", "low:ended"}));
    // The touch is over: a later move reaches no one.
    log.clear();
    move();
    up();
    EXPECT_TRUE(log.empty());
}

TEST_F(CoreTouchTest, ListenerThatDidNotClaimHearsNoMoveOrEnd) {
    Node* n = addNode(scene, "n");
    listen(n, false);
    down();
    move();
    up();
    EXPECT_EQ(log, Log{"n:began"});
}

TEST_F(CoreTouchTest, DisabledListenerAndDisabledDispatcherHearNothing) {
    Node* low = addNode(scene, "low");
    Node* top = addNode(scene, "top");
    listen(low, true);
    EventListenerTouchOneByOne* topListener = listen(top, true, true);
    topListener->setEnabled(false);
    down();
    up();
    // The disabled listener would have claimed and swallowed the touch. Skipping it leaves the
    // touch to `low`, for the end as well as the began.
    EXPECT_EQ(log, (Log{"low:began", "low:ended"}));

    log.clear();
    topListener->setEnabled(true);
    EventDispatcher::instance().setEnabled(false);
    down();
    up();
    EXPECT_TRUE(log.empty());
    EventDispatcher::instance().setEnabled(true);
    down();
    up();
    EXPECT_EQ(log, (Log{"top:began", "top:ended"}));
}

TEST_F(CoreTouchTest, ClaimerDisabledMidTouchStillHearsTheEndButNoMoves) {
    Node* n = addNode(scene, "n");
    EventListenerTouchOneByOne* l = listen(n, true, true);
    down();
    // The claim was made while the listener was enabled. Disabling it silences the move but not
    // the end, so a handler that started something on the press still gets its chance to finish
    // it.
    l->setEnabled(false);
    move();
    up();
    EXPECT_EQ(log, (Log{"n:began", "n:ended"}));
}

TEST_F(CoreTouchTest, NodesOutsideTheRunningSceneHearNothing) {
    // Three nodes are out of reach in different ways: one entered by hand with no parent, one in a
    // scene that is not running, and one taken out of the running scene with its listener kept.
    // Their listeners all claim and swallow, so if one did hear the touch its name would show in
    // the log. The node `on` proves that the touch was really dispatched.
    Node* loose = Node::create();
    loose->setName("loose");
    loose->retain();
    loose->onEnter();  // running, but in no scene
    listen(loose, true, true);
    Scene* other = Scene::create();
    other->retain();
    addNode(other, "offstage");
    listen(other->getChildren()[0], true, true);
    Node* removed = addNode(scene, "removed");
    listen(removed, true, true);
    removed->removeFromParentAndCleanup(false);  // keeps its listener, leaves the scene
    Node* on = addNode(scene, "on");
    listen(on, true);
    down();
    up();
    EXPECT_EQ(log, (Log{"on:began", "on:ended"}));
    // No parent will send this node its exit, so the test balances its own onEnter before giving
    // up its reference.
    loose->onExit();
    loose->release();
    other->release();
}

TEST_F(CoreTouchTest, ListenerRemovingALowerNodeDuringBeganIsSafe) {
    Node* low = addNode(scene, "low");
    Node* top = addNode(scene, "top");
    listen(low, true);
    auto* l = EventListenerTouchOneByOne::create();
    // The removal and the drain happen while the dispatcher is still handing out this began. `low`
    // comes next in order and would claim the touch, so its absence from the log shows that the
    // dispatcher does not call a listener that went away during the walk.
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("top:began");
        low->removeFromParent();  // the node and its listener go now
        AutoreleasePool::instance().drain();
        return false;
    };
    EventDispatcher::instance().addEventListenerWithSceneGraphPriority(l, top);
    down();
    up();
    EXPECT_EQ(log, Log{"top:began"});
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(CoreTouchTest, ClaimerRemovedMidTouchHearsNothingMore) {
    Node* n = addNode(scene, "n");
    listen(n, true, true);
    down();
    n->removeFromParent();
    // Draining the pool here drops the references it holds on the node before the move arrives, so
    // the dispatcher has to cope with a claim whose node has been removed.
    AutoreleasePool::instance().drain();
    move();
    up();
    EXPECT_EQ(log, Log{"n:began"});
}

TEST_F(CoreTouchTest, TouchLocationIsInDesignUnitsWithTheOriginBottomLeft) {
    Vec2 seen;
    Node* n = addNode(scene, "n");
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        seen = t->getLocation();
        return false;
    };
    EventDispatcher::instance().addEventListenerWithSceneGraphPriority(l, n);
    down(100, 36);  // view pixels, origin top-left, on the 640 x 1136 design
    EXPECT_FLOAT_EQ(seen.x, 100);
    // The y axis is flipped: 1136 - 36 = 1100. The x value passes through unchanged.
    EXPECT_FLOAT_EQ(seen.y, 1100);
}

TEST_F(CoreTouchTest, OverlayShownAgainStillHearsTouchesAndRunsItsTimers) {
    // A host dialog is one node shown and hidden many times in a run.
    Node* overlay = Node::create();
    // The test's own reference keeps the overlay alive while it is hidden between two showings.
    overlay->retain();
    int ticks = 0;
    overlay->schedule([&](float) { ++ticks; }, "tick", 0);
    listen(overlay, true, true, "overlay");
    listen(addNode(scene, "scene"), true);
    Director* d = Director::getInstance();
    // Three rounds are needed because a listener or timer lost when the overlay is hidden would be
    // missed only from the second showing on.
    for (int showing = 1; showing <= 3; ++showing) {
        log.clear();
        d->setOverlay(overlay);
        int before = ticks;
        d->mainLoop(1.f / 60);
        EXPECT_EQ(ticks, before + 1) << "showing " << showing;
        down();
        up();
        EXPECT_EQ(log, (Log{"overlay:began", "overlay:ended"})) << "showing " << showing;
        d->setOverlay(nullptr);
        log.clear();
        before = ticks;
        d->mainLoop(1.f / 60);
        EXPECT_EQ(ticks, before);  // hidden: paused
        down();
        up();
        EXPECT_EQ(log, (Log{"scene:began", "scene:ended"}));
    }
    overlay->release();
}

}  // namespace
