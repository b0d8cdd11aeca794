/*
 * Presses, drags and releases a simulated finger on buttons and scrolling lists, then checks the
 * events they report, the pictures shown and the scroll position; two further tests draw clipped
 * nodes off screen and read the pixels back. Touches go through the event dispatcher rather than
 * straight to a widget, so hit testing and the hand-over from button to list are covered too. A
 * gesture is one press, any moves, then a release, on a single shared touch object. Touch calls
 * act at once, while timed scrolls, bouncing and coasting advance only when a test steps frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "support/TestEnv.h"

using namespace eng;
using eng::ui::Button;
using eng::ui::ScrollView;
using eng::ui::Widget;
using Type = Widget::TouchEventType;

namespace {

// Used to flip y, since the tests count from the bottom and the host from the top: design y 310 is
// reported as 1136 - 310 = 826. It equals the design height, so one unit is one view pixel.
constexpr float kViewH = 1136;

// Gives a test a freshly reset engine with a running scene and one layer to hang widgets on.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::ensureGL());
        // The reset comes before the scene is made because it ends whatever scene is running.
        test::resetEngine();
        FileUtils::instance().setAssetRoot(TEST_FIXTURE_DIR);
        scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        Director::getInstance()->runWithScene(scene);
        test::frame();
    }
    void TearDown() override {
        Trace::resetSink();
        test::resetEngine();
    }
    // Design coordinates (origin bottom-left) to the view pixels a host reports.
    void down(float x, float y) {
        // A press starts from a blank touch so that no position from the previous gesture leaks
        // into this one. Moves and the release then reuse the object, which is why they must
        // follow a press.
        touch = Touch();
        touch.setTouchInfo(1, x, kViewH - y);
        EventDispatcher::instance().dispatchTouchBegan(&touch);
    }
    void move(float x, float y) {
        touch.setTouchInfo(1, x, kViewH - y);
        EventDispatcher::instance().dispatchTouchMoved(&touch);
    }
    void up(float x, float y) {
        touch.setTouchInfo(1, x, kViewH - y);
        EventDispatcher::instance().dispatchTouchEnded(&touch);
    }
    // Records a widget's touch events.
    static void record(Widget* w, std::vector<Type>& out) {
        // The listener keeps a reference to the vector, so the vector must outlive the last touch
        // sent to the widget.
        w->addTouchEventListener([&out](Ref*, Type t) { out.push_back(t); });
    }
    // A 620 x 961 list with a 620 x 1730 inner area, like the game picker's.
    ScrollView* makeList() {
        // The content is 1730 - 961 = 769 units taller than the view, so the inner container's y
        // runs from -769 (top, 0 percent) to 0 (bottom, 100 percent). Bounce and inertia are left
        // as the list is created; tests that depend on another setting change it themselves.
        ScrollView* list = ScrollView::create();
        list->setDirection(ScrollView::Direction::VERTICAL);
        list->setContentSize(Size(620, 961));
        list->setInnerContainerSize(Size(620, 1730));
        list->setPosition(15, 15);
        list->setClippingEnabled(true);
        list->setScrollBarEnabled(false);
        layer->addChild(list);
        return list;
    }
    // Neither pointer is retained here: the nodes belong to the running scene and are not to be
    // used after the engine reset in TearDown.
    Scene* scene = nullptr;
    Layer* layer = nullptr;
    Touch touch;
};

TEST_F(UiTest, ButtonTapShowsPressedPictureAndReportsBeganThenEnded) {
    Button* b = Button::create("ui_btn_normal.png", "ui_btn_pressed.png", "ui_btn_disabled.png");
    b->setPosition(200, 300);
    layer->addChild(b);
    test::frame();
    EXPECT_EQ(b->getContentSize(), Size(100, 60));
    EXPECT_EQ(b->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(b->getChildrenCount(), 0u);  // pictures are not children
    std::vector<Type> events;
    record(b, events);

    down(210, 310);
    EXPECT_EQ(b->getDescriptionText(), "ui_btn_pressed.png");
    EXPECT_FLOAT_EQ(b->getCurrentPicture()->getScale(), 1.1f);  // built-in press zoom
    // Still inside the button, whose box spans x 150 to 250 and y 270 to 330, so the release
    // counts as a tap.
    move(215, 312);
    up(215, 312);
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::ENDED}));
    EXPECT_EQ(b->getDescriptionText(), "ui_btn_normal.png");
    EXPECT_FLOAT_EQ(b->getCurrentPicture()->getScale(), 1.f);

    b->setPressedActionEnabled(false);
    down(200, 300);
    EXPECT_FLOAT_EQ(b->getCurrentPicture()->getScale(), 1.f);
    up(200, 300);

    // The two taps above have filled the vector; without clearing it, the emptiness check below
    // could not tell a miss from a hit.
    events.clear();
    down(260, 300);  // outside the 100 x 60 box
    up(260, 300);
    EXPECT_TRUE(events.empty());
}

TEST_F(UiTest, ButtonReleasedAwayFromItIsCanceled) {
    Button* b = Button::create("ui_btn_normal.png");
    b->setPosition(200, 300);
    layer->addChild(b);
    test::frame();
    std::vector<Type> events;
    record(b, events);
    down(200, 300);
    EXPECT_EQ(b->getDescriptionText(), "ui_btn_normal.png");  // no pressed picture: normal stays
    // 150 units past the button's right edge at x 250. The button that took the press still hears
    // the move, and the place of release decides between ENDED and CANCELED.
    move(400, 300);
    up(400, 300);
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::CANCELED}));
}

TEST_F(UiTest, DisabledButtonIgnoresTouchesAndShowsItsDisabledPicture) {
    Button* b = Button::create("ui_btn_normal.png", "ui_btn_pressed.png", "ui_btn_disabled.png");
    b->setPosition(200, 300);
    layer->addChild(b);
    test::frame();
    std::vector<Type> events;
    record(b, events);
    // The picture changes within the call: no frame is stepped before the check.
    b->setEnabled(false);
    EXPECT_EQ(b->getDescriptionText(), "ui_btn_disabled.png");
    down(200, 300);
    up(200, 300);
    EXPECT_TRUE(events.empty());
    b->setEnabled(true);
    EXPECT_EQ(b->getDescriptionText(), "ui_btn_normal.png");
}

TEST_F(UiTest, ButtonAtScaleZeroCannotBeHit) {
    Button* b = Button::create("ui_btn_normal.png");
    b->setPosition(200, 300);
    b->setScale(0);
    layer->addChild(b);
    test::frame();
    std::vector<Type> events;
    record(b, events);
    // A zero scale has no inverse, so a touch cannot be mapped back into the button's own space,
    // and a careless mapping could put every point inside the box. Hence one point on the button's
    // position and one far from it.
    for (Vec2 p : {Vec2(200, 300), Vec2(10, 10)}) {
        down(p.x, p.y);
        up(p.x, p.y);
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(UiTest, ButtonOpacityReachesItsPicture) {
    // Games mark a button's state with an opacity a step below 255 and fade buttons in: what the
    // button is given reaches the picture shown, whichever it is, and a fading parent's too.
    Button* b = Button::create("ui_btn_normal.png", "ui_btn_pressed.png");
    b->setPosition(200, 300);
    layer->addChild(b);
    b->setOpacity(254);
    EXPECT_EQ(b->getCurrentPicture()->getDisplayedOpacity(), 254);
    down(210, 310);
    ASSERT_EQ(b->getDescriptionText(), "ui_btn_pressed.png");
    EXPECT_EQ(b->getCurrentPicture()->getDisplayedOpacity(), 254);  // the pressed picture too
    up(210, 310);
    // The parent's opacity is passed down only with cascading on. The displayed value is the
    // product over 255: 254 * 128 / 255 = 127.5, just under, giving 127.
    layer->setCascadeOpacityEnabled(true);
    layer->setOpacity(128);
    EXPECT_EQ(b->getCurrentPicture()->getDisplayedOpacity(), 127);  // 254 of 128, rounded
    layer->setOpacity(255);
    b->setOpacity(255);
    EXPECT_EQ(b->getCurrentPicture()->getDisplayedOpacity(), 255);
}

TEST_F(UiTest, ListStartsAtTopAndTimedScrollsEndOnTheirLastFrame) {
    ScrollView* list = makeList();
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0.f);
    EXPECT_FLOAT_EQ(list->getInnerContainer()->getPositionY(), 961.f - 1730.f);

    list->scrollToBottom(0.9f, true);  // 54 frames
    test::frames(53);
    EXPECT_LT(list->getScrolledPercentVertical(), 100.f);
    EXPECT_GT(list->getScrolledPercentVertical(), 90.f);  // attenuated: nearly there
    // Fifty-four float steps of 1/60 s need not add up to exactly 0.9, yet the scroll must land on
    // 100 percent in this frame and not one later.
    test::frame();
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 100.f);
    EXPECT_FALSE(list->isAutoScrolling());

    // 0.2 s is 12 frames, going back from 100 to 50 percent. With false the speed is even, so
    // after 6 frames it stands at 100 - 25 = 75.
    list->scrollToPercentVertical(50, 0.2f, false);
    test::frames(6);
    EXPECT_NEAR(list->getScrolledPercentVertical(), 75.f, 0.5f);  // constant speed: halfway
    test::frames(6);
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 50.f);

    list->jumpToTop();
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0.f);
    list->jumpToPercentVertical(30);
    EXPECT_NEAR(list->getScrolledPercentVertical(), 30.f, 1e-3);
}

TEST_F(UiTest, ScrollEventsTellTopAndBottom) {
    ScrollView* list = makeList();
    std::vector<ScrollView::EventType> events;
    list->addEventListener([&](Ref*, ScrollView::EventType t) {
        // Other scroll events are dropped, so the test fixes only the order in which the two ends
        // are reported.
        if (t == ScrollView::EventType::SCROLL_TO_TOP || t == ScrollView::EventType::SCROLL_TO_BOTTOM)
            events.push_back(t);
    });
    // The list starts at the top, so it goes to the bottom first to make the return a real
    // arrival.
    list->jumpToBottom();
    list->jumpToTop();
    EXPECT_EQ(events, (std::vector<ScrollView::EventType>{ScrollView::EventType::SCROLL_TO_BOTTOM,
                                                          ScrollView::EventType::SCROLL_TO_TOP}));
}

// Adds a list with one button near its top, both recording their touches. The vectors are members,
// so they outlive the test body along with the listeners that refer to them.
struct ListWithButton : UiTest {
    void SetUp() override {
        UiTest::SetUp();
        list = makeList();
        // Without inertia the content stays where the finger left it, so drag distances can be
        // checked exactly.
        list->setInertiaScrollEnabled(false);
        button = Button::create("ui_btn_normal.png", "ui_btn_pressed.png");
        button->setPosition(100, 1630);  // inner space: near the top, visible at start
        list->addChild(button);
        record(button, buttonEvents);
        record(list, listEvents);
        test::frame();
        // The button's centre in the world: list at (15, 15), inner at y = 961 - 1730.
        at = button->convertToWorldSpace(Vec2(50, 30));
    }
    ScrollView* list = nullptr;
    Button* button = nullptr;
    std::vector<Type> buttonEvents, listEvents;
    // Taken once during set-up; it does not follow the button when the list scrolls.
    Vec2 at;
};

TEST_F(ListWithButton, ChildrenLiveInTheInnerContainer) {
    EXPECT_EQ(button->getParent(), list->getInnerContainer());
    // The list answers for its inner container here: the one child counted is the button, not the
    // container itself.
    EXPECT_EQ(list->getChildrenCount(), 1u);
    button->setTag(101);
    EXPECT_EQ(list->getChildByTag(101), button);
    EXPECT_NEAR(at.x, 115, 1e-3);
    EXPECT_NEAR(at.y, 15 + 961 - 1730 + 1630, 1e-3);
}

TEST_F(ListWithButton, ShortTapIsAButtonTap) {
    down(at.x, at.y);
    // Only 5 units from the press (3 across, 4 up), too short for the list to treat it as a drag.
    move(at.x + 3, at.y + 4);
    up(at.x + 3, at.y + 4);
    EXPECT_EQ(buttonEvents, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::ENDED}));
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0.f);
    // The list's own listener hears the touch too.
    EXPECT_EQ(listEvents, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::ENDED}));
}

TEST_F(ListWithButton, DragFromAButtonScrollsAndCancelsTheButton) {
    down(at.x, at.y);
    move(at.x, at.y + 5);
    EXPECT_TRUE(button->isHighlighted());
    // The button gets CANCELED instead of a second MOVED, and hears nothing of the later moves or
    // the release.
    move(at.x, at.y + 40);  // beyond the threshold: the list takes over
    EXPECT_FALSE(button->isHighlighted());
    move(at.x, at.y + 140);
    up(at.x, at.y + 140);
    EXPECT_EQ(buttonEvents, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::CANCELED}));
    // Content followed the finger from the take-over move on: 35 + 100 units up.
    float moved = list->getInnerContainer()->getPositionY() - (961.f - 1730.f);
    // A move shifts the content by the distance from the previous touch point. The first 5 units,
    // made before the take-over, are not caught up, so 140 units of finger travel give 40 - 5 +
    // 100 = 135.
    EXPECT_NEAR(moved, 135.f, 1e-3);
    EXPECT_NEAR(list->getScrolledPercentVertical(), 135.f / (1730.f - 961.f) * 100.f, 1e-3);
}

TEST_F(ListWithButton, OnlyTheVisiblePartOfAButtonCanBeTouched) {
    // Inner y 769 puts this button's centre on the list's bottom edge (world y 15).
    Button* edge = Button::create("ui_btn_normal.png");
    edge->setPosition(300, 769);
    list->addChild(edge);
    std::vector<Type> events;
    record(edge, events);
    test::frame();
    Vec2 centre = edge->convertToWorldSpace(Vec2(50, 30));
    ASSERT_NEAR(centre.y, 15, 1e-3);
    // The button covers world y -15 to 45 and the list starts at 15: y 5 hits only the hidden
    // half, while y 30 below hits both.
    down(centre.x, 5);  // on the button, but below the visible area
    up(centre.x, 5);
    EXPECT_TRUE(events.empty());
    down(centre.x, 30);
    up(centre.x, 30);
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
}

TEST_F(UiTest, DragPastTheTopBouncesBack) {
    ScrollView* list = makeList();
    list->setBounceEnabled(true);
    test::frame();
    down(300, 500);
    // Frames are stepped between the moves so the drag is spread over time, as with a real finger.
    // At the top already, a downward drag can only pull the content past its end.
    move(300, 450);
    test::frame();
    move(300, 300);  // pulls the content down past its top
    test::frame();
    EXPECT_LT(list->getInnerContainer()->getPositionY(), 961.f - 1730.f - 50.f);
    up(300, 300);
    // Half a second for the content to travel back; it must then rest exactly at the top, not
    // merely near it.
    test::frames(30);
    EXPECT_FLOAT_EQ(list->getInnerContainer()->getPositionY(), 961.f - 1730.f);
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0.f);
}

TEST_F(UiTest, WithoutBounceADragStopsAtTheEnds) {
    ScrollView* list = makeList();
    down(300, 500);
    // The same downward pull at the top, but bounce is not switched on, so the content must not
    // leave its end at all.
    move(300, 200);
    up(300, 200);
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), 0.f);
}

TEST_F(UiTest, FlickCoastsAfterReleaseAndStops) {
    ScrollView* list = makeList();
    test::frame();
    down(300, 300);
    for (int i = 1; i <= 4; ++i) {
        // 20 units per frame is 1200 units a second. The finger moves up, so the content heads for
        // the bottom and the percentage grows.
        move(300, 300 + 20.f * i);
        test::frame();
    }
    up(300, 380);
    float atRelease = list->getScrolledPercentVertical();
    test::frames(10);
    float later = list->getScrolledPercentVertical();
    EXPECT_GT(later, atRelease);
    // Five seconds is ample for the coasting to die out; the ten frames after it prove the list
    // has really stopped.
    test::frames(300);
    float settled = list->getScrolledPercentVertical();
    test::frames(10);
    EXPECT_FLOAT_EQ(list->getScrolledPercentVertical(), settled);
    EXPECT_LE(settled, 100.f);
}

TEST_F(UiTest, ClippingHidesChildrenOutsideTheView) {
    // A 200 x 200 view at (100, 100); a 50 x 50 white block half outside its left edge.
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(200, 200));
    view->setInnerContainerSize(Size(200, 200));
    view->setPosition(100, 100);
    Sprite* block = Sprite::create("ui_block.png");
    block->setPosition(0, 100);  // spans x -25..25 in the view
    view->addChild(block);
    // This tree is never put in the scene: it is drawn directly, and without a retain it may be
    // used only until the pool is drained.
    Node* root = Node::create();
    root->setScale(0.5f);  // scaled layers must clip in world space
    root->addChild(view);

    auto render = [&](bool clip) {
        view->setClippingEnabled(clip);
        // The target matches the design size, so a world unit is one pixel, and it is cleared to
        // alpha 0, so any alpha read back comes from the block.
        RenderTexture* rt = RenderTexture::create(640, 1136);
        rt->beginWithClear(0, 0, 0, 0);
        root->visitAlone(Renderer::instance());
        rt->end();
        std::vector<unsigned char> px(640 * 1136 * 4);
        EXPECT_TRUE(rt->readPixels(0, 0, 640, 1136, px.data()));
        return px;
    };
    // World: root scale 0.5 about its origin, so the block spans x 37.5..62.5, y 87.5..112.5
    // and the view's left edge is at x 50.
    auto alphaAt = [](const std::vector<unsigned char>& px, int x, int y) { return px[(size_t(y) * 640 + x) * 4 + 3]; };
    // Drawn unclipped first to prove that the block does reach x 44; only then does an alpha of 0
    // there show clipping. The two samples lie 6 pixels either side of the view's edge at x 50.
    std::vector<unsigned char> open = render(false);
    EXPECT_EQ(alphaAt(open, 44, 100), 255);
    EXPECT_EQ(alphaAt(open, 56, 100), 255);
    std::vector<unsigned char> clipped = render(true);
    EXPECT_EQ(alphaAt(clipped, 44, 100), 0);
    EXPECT_EQ(alphaAt(clipped, 56, 100), 255);
}

TEST_F(UiTest, AClippingNodeShowsItsChildrenOnlyInsideItsRectangle) {
    // The same block half across the left edge of a 200 x 200 clip at (100, 100), in a layer
    // scaled by 0.5 and inside a moved clipping node.
    ClippingNode* clip = ClippingNode::create(Rect(100, 100, 200, 200));
    Sprite* block = Sprite::create("ui_block.png");
    block->setPosition(100, 200);  // spans x 75..125
    clip->addChild(block);
    Node* root = Node::create();
    root->setScale(0.5f);
    root->addChild(clip);
    // Draws the tree anew on every call, so a changed clip rectangle shows in the next sample.
    auto alphaAt = [&](int x, int y) {
        RenderTexture* rt = RenderTexture::create(640, 1136);
        rt->beginWithClear(0, 0, 0, 0);
        root->visitAlone(Renderer::instance());
        rt->end();
        std::vector<unsigned char> px(640 * 1136 * 4);
        EXPECT_TRUE(rt->readPixels(0, 0, 640, 1136, px.data()));
        return px[(size_t(y) * 640 + x) * 4 + 3];
    };
    // World: the block spans x 37.5..62.5 at y 100, the clip's left edge is at x 50.
    EXPECT_EQ(alphaAt(44, 100), 0);
    EXPECT_EQ(alphaAt(56, 100), 255);
    // The wider rectangle covers world x 0 to 320 after scaling, so the part of the block hidden
    // before must now appear.
    clip->setClipRect(Rect(0, 0, 640, 1136));
    EXPECT_EQ(alphaAt(44, 100), 255);
}

}  // namespace
