/*
 * Turns raw touches into highlight changes and callback events while the widget is running with
 * touch enabled. After a hit test claims a touch, each step goes to the nearest enclosing widget
 * first, then to this widget's own callback. If an ancestor calls cancelTouch, _touchTaken
 * silences the callback until the touch ends, while the ancestor goes on hearing it.
 */
#include "engine/ui/Widget.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"

namespace eng::ui {

Widget* Widget::create() { return makeAutoreleased<Widget>(); }

Widget::Widget() = default;

Widget::~Widget() {
    if (_listener && _listener->isRegistered()) EventDispatcher::instance().removeEventListener(_listener);
}

void Widget::setTouchEnabled(bool on) {
    if (on == _touchEnabled) return;
    _touchEnabled = on;
    // Off stage only the flag changes; onEnter registers the listener later.
    if (!_running) return;
    if (on) registerListener();
    else unregisterListener();
}

void Widget::setEnabled(bool on) {
    if (on == _enabled) return;
    _enabled = on;
    // Cleared directly rather than through setHighlighted, so onPressStateChanged runs once, with
    // both flags final.
    if (!on) _highlighted = false;
    onPressStateChanged();
}

void Widget::setHighlighted(bool on) {
    if (on == _highlighted) return;
    _highlighted = on;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool on) {
    _swallowTouches = on;
    if (_listener) _listener->setSwallowTouches(on);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Affine toWorld = getNodeToWorldTransform();
    // A widget scaled to nothing (popping in from scale 0) covers no point.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return false;
    // The point is tested in the node's own space, so scale and rotation need no special case: at
    // scale 2 with the origin at (100, 100), world (150, 120) becomes (25, 10).
    Vec2 p = toWorld.inverse().apply(worldPoint);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(p);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* n = _parent; n; n = n->getParent()) {
        auto* w = dynamic_cast<Widget*>(n);
        // The qualified call skips overrides of hitTest, so an ancestor clips by its plain content
        // box.
        if (w && w->isClippingChildren() && !w->Widget::hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::isAncestorsVisible() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void Widget::onEnter() {
    Node::onEnter();
    if (_touchEnabled) registerListener();
}

void Widget::onExit() {
    unregisterListener();
    _touchTaken = false;
    setHighlighted(false);
    Node::onExit();
}

void Widget::registerListener() {
    if (_listener && _listener->isRegistered()) return;
    if (!_listener) {
        _listener = EventListenerTouchOneByOne::create();
        // The lambdas hold a bare this, so the destructor must unregister the listener. They call
        // virtual handlers, so subclass overrides are reached.
        _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    // Applied at each registration because setSwallowTouches cannot reach a listener that does not
    // exist yet.
    _listener->setSwallowTouches(_swallowTouches);
    EventDispatcher::instance().addEventListenerWithSceneGraphPriority(_listener, this);
}

void Widget::unregisterListener() {
    if (_listener && _listener->isRegistered()) EventDispatcher::instance().removeEventListener(_listener);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    Vec2 p = touch->getLocation();
    if (!_enabled || !_touchEnabled || !isAncestorsVisible() || !hitTest(p) ||
        !isClippingParentContainsPoint(p))
        return false;
    _touchTaken = false;
    _touchBeganPosition = p;
    setHighlighted(true);
    retain();  // a callback may remove this widget
    propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    dispatchTouchEvent(TouchEventType::BEGAN);
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    retain();
    if (!_touchTaken) setHighlighted(hitTest(touch->getLocation()));
    // The ancestor first: it may take this move over as a drag (and keeps hearing it).
    propagateTouchEvent(TouchEventType::MOVED, this, touch);
    // Checked again because the propagation above may have led to cancelTouch, which has already
    // sent CANCELED.
    if (!_touchTaken) dispatchTouchEvent(TouchEventType::MOVED);
    release();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    retain();
    propagateTouchEvent(TouchEventType::ENDED, this, touch);
    if (!_touchTaken) {
        // Read before the highlight is cleared. The last move decides, not the lifting point: a
        // finger that slid off the widget ends as CANCELED.
        bool inside = _highlighted;
        setHighlighted(false);
        dispatchTouchEvent(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
    }
    _touchTaken = false;
    release();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    retain();
    propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    if (!_touchTaken) {
        setHighlighted(false);
        dispatchTouchEvent(TouchEventType::CANCELED);
    }
    _touchTaken = false;
    release();
}

void Widget::cancelTouch() {
    // A repeated call does nothing, so the callback hears one CANCELED per takeover.
    if (_touchTaken) return;
    _touchTaken = true;
    setHighlighted(false);
    dispatchTouchEvent(TouchEventType::CANCELED);
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    if (_touchCallback) {
        // Copy: the callback may replace itself.
        TouchCallback cb = _touchCallback;
        cb(this, type);
    }
}

// Plain nodes are skipped and the walk stops at the first widget, whose interceptTouchEvent
// decides whether the touch goes further up.
void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!_propagateTouchEvents) return;
    for (Node* n = _parent; n; n = n->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(n)) {
            w->interceptTouchEvent(type, sender, touch);
            return;
        }
    }
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Relays with the original sender, so a scroll view several widgets up still knows which one
    // to cancel. A widget with propagation off ends the chain here.
    propagateTouchEvent(type, sender, touch);
}

}  // namespace eng::ui
