// Scene replacement from callbacks, self-removal inside a running scene and the fade
// transition, all through the director's loop (no GL needed; run under valgrind too).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Trace.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"
#include "engine/input/Touch.h"
#include "engine/scene/TransitionFade.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

// A scene that reports its lifecycle into a shared log.
class TrackedScene : public Scene {
public:
    // The name and log are filled in after construction, so _log is null until then and the
    // destructor has to test it. The scene is autoreleased: unless something retains it, it goes
    // at the next drain of the pool.
    static TrackedScene* create(const std::string& name, std::vector<std::string>* log) {
        auto* s = makeAutoreleased<TrackedScene>();
        s->_id = name;
        s->_log = log;
        return s;
    }
    ~TrackedScene() override {
        if (_log) _log->push_back(_id + ":deleted");
    }
    void onEnter() override {
        // The base class runs first on the way in and last on the way out, so each entry is
        // written while the scene is still fully entered.
        Scene::onEnter();
        _log->push_back(_id + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        _log->push_back(_id + ":entered");
    }
    void onExitTransitionDidStart() override {
        _log->push_back(_id + ":leaving");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        _log->push_back(_id + ":exit");
        Scene::onExit();
    }

private:
    std::string _id;
    // Not owned; it points at the fixture's log, which must outlive the scene.
    std::vector<std::string>* _log = nullptr;
};

using Log = std::vector<std::string>;

class CoreSceneTest : public ::testing::Test {
protected:
    void SetUp() override { test::resetEngine(); }
    // TearDown runs before the fixture's members are destroyed, so a scene deleted during this
    // reset can still write to the log.
    void TearDown() override { test::resetEngine(); }
    Director* dir() { return Director::getInstance(); }
    // A fixed step of 1/60 s makes the timing repeatable: 0.1 s is six frames and 0.5 s is thirty.
    void frame() { dir()->mainLoop(1.f / 60); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // A scene full of busy nodes: timers, repeating actions, a listener.
    TrackedScene* busyScene(const std::string& name) {
        TrackedScene* s = TrackedScene::create(name, &log);
        for (int i = 0; i < 5; ++i) {
            Node* n = Node::create();
            s->addChild(n);
            n->runAction(Repeat::create(RotateBy::create(0.5f, 90), kRepeatForever));
            // An interval of 0 fires in every frame. The raw pointer is sound because the timer
            // belongs to the node it moves.
            n->schedule([n](float) { n->setPositionX(n->getPositionX() + 1); }, "drift", 0.f);
            auto* l = EventListenerTouchOneByOne::create();
            l->onTouchBegan = [](Touch*, Event*) { return true; };
            // One listener for each of the five nodes, which gives the tests a count to check once
            // a scene is gone.
            EventDispatcher::instance().addEventListenerWithSceneGraphPriority(l, n);
        }
        return s;
    }
    Log log;
};

TEST_F(CoreSceneTest, ReplacingTheSceneFromOneOfItsTimersIsSafe) {
    TrackedScene* a = busyScene("a");
    Node* trigger = Node::create();
    a->addChild(trigger);
    int calls = 0;
    trigger->schedule(
        [&, trigger](float) {
            ++calls;
            // The replacement is only noted here. Were the scene deleted at once, the trigger
            // would be destroyed inside its own timer and the next statement would touch freed
            // memory.
            dir()->replaceScene(busyScene("b"));
            // The old scene stays whole until the next frame begins.
            trigger->setPositionY(5);
        },
        "go", 0.1f);
    dir()->replaceScene(a);
    // The timer is due in the sixth frame, so the switch must still be pending when that frame
    // ends.
    frames(6);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(dir()->hasPendingScene());
    frames(3);
    EXPECT_EQ(calls, 1);
    // The old scene is deleted before the new one enters, so the two are not live together without
    // a transition.
    EXPECT_EQ(log, (Log{"a:enter", "a:entered", "a:leaving", "a:exit", "a:deleted", "b:enter", "b:entered"}));
    // These are the new scene's five listeners; the old scene's five went with its nodes.
    EXPECT_EQ(EventDispatcher::instance().listenerCount(), 5u);
}

TEST_F(CoreSceneTest, ReplacingTheSceneFromAnActionCallbackIsSafe) {
    TrackedScene* a = busyScene("a");
    Node* n = Node::create();
    a->addChild(n);
    int after = 0;
    // Both callbacks have no duration and run one after the other once the delay ends, so the
    // second shows that the sequence survived the replacement made by the first.
    n->runAction(Sequence::create({DelayTime::create(0.1f),
                                   CallFunc::create([&] { dir()->replaceScene(busyScene("b")); }),
                                   CallFunc::create([&] { ++after; })}));
    dir()->replaceScene(a);
    frames(20);
    EXPECT_EQ(after, 1);  // the rest of the sequence ran in the same frame, before the switch
    EXPECT_EQ(log, (Log{"a:enter", "a:entered", "a:leaving", "a:exit", "a:deleted", "b:enter", "b:entered"}));
}

TEST_F(CoreSceneTest, ReplacingTwiceInOneFrameRunsOnlyTheLastScene) {
    dir()->replaceScene(TrackedScene::create("a", &log));
    frame();
    dir()->replaceScene(TrackedScene::create("b", &log));
    // This overwrites the pending b, which is then held by the autorelease pool alone. That is why
    // its deletion is logged last, after c has entered.
    dir()->replaceScene(TrackedScene::create("c", &log));
    frames(2);
        // b never enters; it goes when the pool drains at the end of that frame.
    EXPECT_EQ(log, (Log{"a:enter", "a:entered", "a:leaving", "a:exit", "a:deleted", "c:enter", "c:entered", "b:deleted"}));
}

TEST_F(CoreSceneTest, NodeRemovingItselfThroughItsOwnActionInARunningScene) {
    Scene* s = Scene::create();
    Node* parent = Node::create();
    s->addChild(parent);
    Node* self = Node::create();
    parent->addChild(self);
    Node* grandchild = Node::create();
    self->addChild(grandchild);
    grandchild->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(1, 0)), kRepeatForever));
    // The -1 marks a callback that did not run, so the check for more than 0 covers both that and
    // a timer that did not fire.
    int timerCalls = 0, atRemoval = -1;
    grandchild->schedule([&](float) { ++timerCalls; }, "t", 0.f);
    self->runAction(Sequence::create(
        {DelayTime::create(0.1f), CallFunc::create([&] { atRemoval = timerCalls; }), RemoveSelf::create()}));
    dir()->replaceScene(s);
    // Removal comes after about six frames, which leaves more than twenty in which a surviving
    // timer would raise the count.
    frames(30);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Removal with cleanup stopped the subtree's timers in the same frame.
    EXPECT_GT(atRemoval, 0);
    EXPECT_EQ(timerCalls, atRemoval);
}

TEST_F(CoreSceneTest, FadeKeepsBothScenesLiveTurnsInputOffAndEndsOnTheNewScene) {
    TrackedScene* a = TrackedScene::create("a", &log);
    Node* mover = Node::create();
    a->addChild(mover);
    mover->runAction(Repeat::create(MoveBy::create(1.f, Vec2(60, 0)), kRepeatForever));
    int bTouches = 0;
    dir()->replaceScene(a);
    frame();
    // Drops the entries from a's own start, so the counts below cover the fade alone.
    log.clear();

    TrackedScene* b = TrackedScene::create("b", &log);
    Node* target = Node::create();
    b->addChild(target);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        ++bTouches;
        return true;
    };
    EventDispatcher::instance().addEventListenerWithSceneGraphPriority(l, target);
    dir()->replaceScene(TransitionFade::create(0.5f, b, Color3B::WHITE));
    // The switch happens at the start of this frame, after which the transition itself is the
    // running scene and holds both others.
    frame();
    ASSERT_NE(dynamic_cast<TransitionFade*>(dir()->getRunningScene()), nullptr);

    // During the fade: both scenes run, the old one keeps moving, input is off.
    float x0 = mover->getPositionX();
    // Ten frames are about 0.17 s, well inside the 0.5 s fade; the mover covers about 10 units in
    // that time.
    frames(10);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    EXPECT_GT(mover->getPositionX(), x0);
    EXPECT_FALSE(EventDispatcher::instance().isEnabled());
    Touch t;
    t.setTouchInfo(0, 100, 100);
    // Dispatched by hand, so it is the disabled dispatcher that must drop the touch. The same
    // touch is sent again after the fade and then has to arrive.
    EventDispatcher::instance().dispatchTouchBegan(&t);
    EXPECT_EQ(bTouches, 0);

    // Fifty frames in all are about 0.83 s, enough for the fade to end and hand over to b.
    frames(40);
    EXPECT_EQ(dir()->getRunningScene(), b);
    EXPECT_TRUE(b->isRunning());
    EXPECT_TRUE(EventDispatcher::instance().isEnabled());
    EventDispatcher::instance().dispatchTouchBegan(&t);
    EXPECT_EQ(bTouches, 1);
    // The old scene left exactly once and is gone; the new one entered once and finished entering.
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:exit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:deleted"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:enter"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:entered"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:leaving"), 1);
    // Gives the index of the first match, or the log's size if there is none; the counts above
    // have already shown that the entries are there once.
    auto pos = [&](const char* e) { return std::find(log.begin(), log.end(), e) - log.begin(); };
    EXPECT_LT(pos("a:leaving"), pos("b:enter"));
    EXPECT_LT(pos("b:enter"), pos("a:exit"));
    // The old scene has fully left before the new one is told that the transition is over.
    EXPECT_LT(pos("a:exit"), pos("b:entered"));
}

// Given a maker, the old scene ends (and is deleted) before the new one is built, so the two
// never hold their pictures at once; the new scene still starts when the fade starts.
TEST_F(CoreSceneTest, FadeWithAMakerEndsTheOldSceneBeforeBuildingTheNewOne) {
    dir()->replaceScene(busyScene("a"));
    frame();
    int made = 0;
    Scene* built = nullptr;
    dir()->replaceScene(TransitionFade::create(
        0.5f,
        [&]() -> Scene* {
            ++made;
            log.push_back("b:made");
            return built = TrackedScene::create("b", &log);
        },
        Color3B::WHITE));
    EXPECT_EQ(made, 0);  // nothing is built before the fade starts
    frame();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(log, (Log{"a:enter", "a:entered", "a:leaving", "a:exit", "a:deleted", "b:made", "b:enter"}));
    EXPECT_FALSE(EventDispatcher::instance().isEnabled());
    EXPECT_EQ(EventDispatcher::instance().listenerCount(), 0u);  // the old scene's listeners went with it
    frames(40);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(log.back(), "b:entered");
    EXPECT_TRUE(EventDispatcher::instance().isEnabled());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(dir()->getRunningScene(), built);
}

TEST_F(CoreSceneTest, SceneBuiltLaterIsMadeAfterTheOldOneIsGone) {
    dir()->replaceScene(busyScene("a"));
    frame();
    dir()->replaceSceneBuiltLater([&]() -> Scene* {
        log.push_back("b:made");
        return TrackedScene::create("b", &log);
    });
    EXPECT_TRUE(dir()->hasPendingScene());
    frame();
    EXPECT_FALSE(dir()->hasPendingScene());
    EXPECT_EQ(log, (Log{"a:enter", "a:entered", "a:leaving", "a:exit", "a:deleted", "b:made", "b:enter", "b:entered"}));
    // A plain replace in the same frame wins over a pending maker, and the other way round.
    dir()->replaceSceneBuiltLater([&]() -> Scene* { return TrackedScene::create("never", &log); });
    dir()->replaceScene(TrackedScene::create("c", &log));
    frames(2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "never:enter"), 0);
    EXPECT_EQ(log.back(), "c:entered");
}

// A closed gate (a browser page whose asset files are still arriving) holds every scene still
// to be built, through either path, while the running scene goes on; a scene built already
// passes; opening the gate builds the held one once.
TEST_F(CoreSceneTest, SceneGateHoldsScenesStillToBeBuilt) {
    bool open = false;
    dir()->setSceneGate([&] { return open; });
    dir()->replaceScene(busyScene("a"));
    frame();
    ASSERT_EQ(log.back(), "a:entered");
    int made = 0;
    auto maker = [&]() -> Scene* {
        ++made;
        return TrackedScene::create("b", &log);
    };
    struct Path {
        const char* name;
        std::function<void()> replace;
    } paths[] = {
        {"built later", [&] { dir()->replaceSceneBuiltLater(maker); }},
        {"fade with a maker", [&] { dir()->replaceScene(TransitionFade::create(0.2f, maker, Color3B::WHITE)); }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        open = false;
        made = 0;
        p.replace();
        frames(30);
        EXPECT_EQ(made, 0);
        EXPECT_TRUE(dir()->hasPendingScene());
        EXPECT_TRUE(dir()->getRunningScene()->isRunning());
        EXPECT_EQ(std::count(log.begin(), log.end(), "a:exit"), 0);
        open = true;
        frames(30);
        EXPECT_EQ(made, 1);
        EXPECT_FALSE(dir()->hasPendingScene());
        EXPECT_EQ(std::count(log.begin(), log.end(), "a:exit"), 1);
        EXPECT_EQ(log.back(), "b:entered");
        // Back to a running "a" for the next path.
        dir()->replaceScene(busyScene("a"));
        frame();
        log.clear();
    }
    // A scene built by its caller is not held.
    open = false;
    dir()->replaceScene(TrackedScene::create("c", &log));
    frame();
    EXPECT_EQ(log.back(), "c:entered");
    dir()->setSceneGate(nullptr);
}

TEST_F(CoreSceneTest, MakerGivingNoSceneIsReportedAndAnEmptySceneShown) {
    std::vector<std::string> errors;
    Trace::setSink([&](std::string_view kind, std::string_view detail) {
        if (kind == "error") errors.emplace_back(detail);
    });
    dir()->replaceScene(TrackedScene::create("a", &log));
    frame();
    dir()->replaceScene(TransitionFade::create(0.2f, []() -> Scene* { return nullptr; }));
    frames(30);
    ASSERT_NE(dir()->getRunningScene(), nullptr);
    EXPECT_EQ(dynamic_cast<TransitionFade*>(dir()->getRunningScene()), nullptr);
    EXPECT_TRUE(EventDispatcher::instance().isEnabled());
    dir()->replaceSceneBuiltLater([]() -> Scene* { return nullptr; });
    frame();
    ASSERT_NE(dir()->getRunningScene(), nullptr);
    Trace::resetSink();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("gave no scene"), std::string::npos);
    EXPECT_NE(errors[1].find("gave no scene"), std::string::npos);
    EXPECT_EQ(TransitionFade::create(0.2f, TransitionFade::SceneMaker()), nullptr);
}

TEST_F(CoreSceneTest, SceneReplacedDuringAFadeEndsBothFadingScenes) {
    dir()->replaceScene(busyScene("a"));
    frame();
    dir()->replaceScene(TransitionFade::create(1.f, busyScene("b")));
    frames(10);
    // The fade is about a sixth done, so its normal ending does not run. Cutting it short must
    // still turn input back on and let go of both scenes it holds.
    dir()->replaceScene(TrackedScene::create("c", &log));
    frames(3);
    EXPECT_TRUE(EventDispatcher::instance().isEnabled());
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:exit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:exit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:deleted"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b:deleted"), 1);
    // The new scene has no listeners, so a remaining one would belong to a or b, which had five
    // each.
    EXPECT_EQ(EventDispatcher::instance().listenerCount(), 0u);
    EXPECT_EQ(log.back(), "c:entered");
}

}  // namespace
