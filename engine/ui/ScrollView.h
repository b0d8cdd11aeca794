// A vertically scrolling view: its content size is the visible area, its children live in an
// inner container (anchor (0, 0)) that moves up and down. Percent 0 shows the top of the inner
// container (where it starts), 100 the bottom. Drags scroll with inertia and optional bounce;
// timed scrolls run from the view's per-frame update. A touch claimed by a widget inside the
// view becomes a drag of the view once it moves more than kDragThreshold: that widget then
// hears CANCELED and the view scrolls.
#pragma once
#include <functional>

#include "engine/ui/Widget.h"

namespace eng::ui {

class ScrollView : public Widget {
public:
    enum class Direction { NONE, VERTICAL };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED,
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;
    // Design units a touch on a child may move before the view takes it over as a drag.
    static constexpr float kDragThreshold = 10.f;

    static ScrollView* create();
    ScrollView();
    bool init() override;

    void setDirection(Direction d) { _direction = d; }
    Direction getDirection() const { return _direction; }
    // The visible area. The inner container is never smaller than it.
    void setContentSize(const Size& s) override;
    void setInnerContainerSize(const Size& s);
    const Size& getInnerContainerSize() const;
    Node* getInnerContainer() const { return _inner; }
    void setInnerContainerPosition(const Vec2& p);
    const Vec2& getInnerContainerPosition() const;

    // Children go to the inner container; these lookups search it too.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return getChildren().size(); }

    void setClippingEnabled(bool on) { _clippingEnabled = on; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    // No scroll bar is drawn; the flag is kept for callers that ask.
    void setScrollBarEnabled(bool on) { _scrollBarEnabled = on; }
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }
    void setBounceEnabled(bool on) { _bounceEnabled = on; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool on) { _inertiaEnabled = on; }
    bool isInertiaScrollEnabled() const { return _inertiaEnabled; }

    // Timed scrolls; `attenuated` slows down towards the end, otherwise the speed is constant.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void jumpToTop();
    void jumpToBottom();
    void jumpToPercentVertical(float percent);
    // 0 = top, 100 = bottom (0 when the content does not scroll).
    float getScrolledPercentVertical() const;
    bool isAutoScrolling() const { return _auto.active; }
    bool isDragging() const { return _dragging; }
    void stopAutoScroll();

    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void update(float dt) override;
    void visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty) override;
    void onEnter() override;
    void onExit() override;
    const char* getDescriptionType() const override { return "ScrollView"; }

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    bool isClippingChildren() const override { return _clippingEnabled; }

private:
    float minY() const;  // inner y that shows the top
    void setInnerY(float y);
    void startAutoScroll(float targetY, float seconds, bool attenuated);
    void startBounceBack();
    void handlePress();
    void handleMove(Touch* touch);
    void handleRelease();
    void emit(EventType type);

    struct AutoScroll {
        bool active = false;
        bool attenuated = false;
        float from = 0, to = 0, duration = 0, elapsed = 0;
    };
    static constexpr int kVelocityFrames = 4;

    Node* _inner = nullptr;
    Direction _direction = Direction::VERTICAL;
    bool _clippingEnabled = false;
    bool _scrollBarEnabled = true;
    bool _bounceEnabled = false;
    bool _inertiaEnabled = true;
    bool _dragging = false;  // a finger is down on the view or on a child it watches
    bool _dragTaken = false;  // the current touch scrolls the view
    bool _moved = false;
    AutoScroll _auto;
    float _inertiaVelocity = 0;  // units per second, 0 when not coasting
    // Drag distance of the last few frames, for the release velocity.
    float _frameDrag[kVelocityFrames] = {};
    float _frameTime[kVelocityFrames] = {};
    int _frameSlot = 0;
    float _pendingDrag = 0;
    EventCallback _eventCallback;
};

}  // namespace eng::ui
