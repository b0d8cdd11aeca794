// A node that answers touches: its own one-by-one listener (swallowing by default), a hit test
// with its content box that respects the visible area of enclosing clipping scroll views, and
// a callback told BEGAN, MOVED, ENDED or CANCELED. Touches it claims are also passed up to the
// nearest enclosing widget (a scroll view), which may take the touch over as a drag; the widget
// then hears CANCELED instead of ENDED.
#pragma once
#include <functional>

#include "engine/scene/Node.h"

namespace eng {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace eng

namespace eng::ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    Widget();
    ~Widget() override;

    // Widgets hear touches only when touch is enabled (buttons and scroll views turn it on).
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setEnabled(bool on);
    bool isEnabled() const { return _enabled; }
    void setHighlighted(bool on);
    bool isHighlighted() const { return _highlighted; }
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return _swallowTouches; }
    void setPropagateTouchEvents(bool on) { _propagateTouchEvents = on; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }
    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }

    // True when the world point lies in the content box and inside every clipping ancestor.
    virtual bool hitTest(const Vec2& worldPoint) const;
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }

    // A touch claimed by `sender` (a descendant) passes by; scroll views override this.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // An ancestor took over the current touch: tells CANCELED now and ignores the rest of it.
    void cancelTouch();

    void onEnter() override;
    void onExit() override;

protected:
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onPressStateChanged() {}
    // Scroll views with clipping on hide what lies outside their box, for touches too.
    virtual bool isClippingChildren() const { return false; }
    void dispatchTouchEvent(TouchEventType type);
    void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    bool isAncestorsVisible() const;
    void registerListener();
    void unregisterListener();

    bool _touchEnabled = false;
    bool _enabled = true;
    bool _highlighted = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _touchTaken = false;  // the current touch was taken over by an ancestor
    Vec2 _touchBeganPosition;
    TouchCallback _touchCallback;
    RefPtr<EventListenerTouchOneByOne> _listener;
};

}  // namespace eng::ui
