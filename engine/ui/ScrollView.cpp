/*
 * Scrolls a container node vertically inside a clipped box, driven by touches, timed scrolls or
 * the coasting after a flick. Game children live in the container, whose y runs from minY(), with
 * the top of the content in view, up to 0, with the bottom in view. Touches on the view or on its
 * child widgets feed the same press, move and release steps, and the per-frame update then records
 * the drag, advances a timed scroll or applies inertia, in that order of priority. Scrolling moves
 * the container through setInnerY, which sends the movement events, while resizing places it
 * directly and sends none.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/input/Touch.h"

namespace eng::ui {

namespace {
constexpr float kInertiaDecay = 3.f;      // per second: a flick coasts about v / 3 units
constexpr float kOverscrollDecay = 20.f;  // coasting past an end brakes hard
constexpr float kMinVelocity = 10.f;      // units per second below which coasting ends
constexpr float kBounceBackTime = 0.3f;
// Without this slack a sum just short of the duration would cost one more frame.
constexpr float kTimeEpsilon = 1e-4f;  // frame times add up with float rounding
}  // namespace

ScrollView* ScrollView::create() { return makeAutoreleased<ScrollView>(); }

ScrollView::ScrollView() { _touchEnabled = true; }

bool ScrollView::init() {
    if (!Widget::init()) return false;
    _inner = Node::create();
    _inner->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    // The base version is needed here because this class's addChild puts nodes into _inner itself.
    Widget::addChild(_inner, 0);
    return true;
}

void ScrollView::onEnter() {
    Widget::onEnter();
    scheduleUpdate();
}

void ScrollView::onExit() {
    unscheduleUpdate();
    // A drag left open would keep update in its drag branch after the view returns, blocking timed
    // scrolls and inertia.
    _dragging = false;
    _dragTaken = false;
    Widget::onExit();
}

// ---- geometry ----

float ScrollView::minY() const {
    // A view of 300 over content of 1000 gives -700. The resizing methods keep the container at
    // least as large as the view, so this stays at or below 0, as the clamps to [minY(), 0]
    // require.
    return _inner ? _contentSize.height - _inner->getContentSize().height : 0.f;
}

void ScrollView::setContentSize(const Size& s) {
    // The size can be set before init has made the container.
    if (!_inner) {
        Widget::setContentSize(s);
        return;
    }
    // Keep the part shown at the top where it is.
    float fromTop = _contentSize.height - (_inner->getPositionY() + _inner->getContentSize().height);
    // The view's size must change first, because minY() below reads it. With content 1000 and y
    // -500, growing the view from 300 to 400 moves y to -400, and 200 units stay hidden above the
    // view as before.
    Widget::setContentSize(s);
    Size inner = _inner->getContentSize();
    _inner->setContentSize(Size(std::max(inner.width, s.width), std::max(inner.height, s.height)));
    _inner->setPositionY(std::clamp(s.height - fromTop - _inner->getContentSize().height, minY(), 0.f));
}

void ScrollView::setInnerContainerSize(const Size& s) {
    // Measured before the resize so that content grows at its bottom end: at the top of a 300
    // view, going from 1000 to 1200 moves y from -700 to -900.
    float fromTop = _contentSize.height - (_inner->getPositionY() + _inner->getContentSize().height);
    _inner->setContentSize(Size(std::max(s.width, _contentSize.width), std::max(s.height, _contentSize.height)));
    _inner->setPositionY(std::clamp(_contentSize.height - fromTop - _inner->getContentSize().height, minY(), 0.f));
}

const Size& ScrollView::getInnerContainerSize() const { return _inner->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& p) {
    _inner->setPositionX(p.x);
    // The position is not clamped, so a caller can place the container past an end.
    setInnerY(p.y);
}

const Vec2& ScrollView::getInnerContainerPosition() const { return _inner->getPosition(); }

void ScrollView::setInnerY(float y) {
    float old = _inner->getPositionY();
    // An unchanged position sends no events.
    if (y == old) return;
    _inner->setPositionY(y);
    float top = minY();
    emit(EventType::CONTAINER_MOVED);
    emit(EventType::SCROLLING);
    // The end events fire on arrival only: further movement beyond the end does not repeat them
    // until the container has come back inside.
    if (y <= top && old > top) emit(EventType::SCROLL_TO_TOP);
    if (y >= 0 && old < 0) emit(EventType::SCROLL_TO_BOTTOM);
}

void ScrollView::emit(EventType type) {
    if (_eventCallback) _eventCallback(this, type);
}

// ---- children ----

void ScrollView::addChild(Node* child) { _inner->addChild(child); }
void ScrollView::addChild(Node* child, int z) { _inner->addChild(child, z); }
void ScrollView::addChild(Node* child, int z, int tag) { _inner->addChild(child, z, tag); }

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Content nodes hang under the container; other nodes, such as the container itself, go to the
    // base class.
    if (child && child->getParent() == _inner) _inner->removeChild(child, cleanup);
    else Widget::removeChild(child, cleanup);
}

void ScrollView::removeAllChildren() { _inner->removeAllChildren(); }
Node* ScrollView::getChildByTag(int tag) const { return _inner->getChildByTag(tag); }
// Callers see the content nodes, not the container between them and the view.
const std::vector<Node*>& ScrollView::getChildren() const { return _inner->getChildren(); }

// ---- scrolling ----

float ScrollView::getScrolledPercentVertical() const {
    float range = -minY();
    // Content that fits the view has no range, and returning 0 avoids dividing by zero. With
    // minY() at -700, y -350 gives 50, and an overscroll to y 35 gives 105.
    if (range <= 0) return 0.f;
    return (_inner->getPositionY() - minY()) / range * 100.f;
}

void ScrollView::jumpToTop() { jumpToPercentVertical(0); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }

void ScrollView::jumpToPercentVertical(float percent) {
    // Running motion is stopped first, or the next update would move the container away again.
    stopAutoScroll();
    _inertiaVelocity = 0;
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    // 0 percent is the top: with minY() at -700, 25 percent gives -525.
    setInnerY(minY() * (1.f - p));
}

void ScrollView::scrollToTop(float seconds, bool attenuated) { scrollToPercentVertical(0, seconds, attenuated); }
void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    scrollToPercentVertical(100, seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    float p = std::clamp(percent, 0.f, 100.f) / 100.f;
    _inertiaVelocity = 0;
    startAutoScroll(minY() * (1.f - p), seconds, attenuated);
}

void ScrollView::startAutoScroll(float targetY, float seconds, bool attenuated) {
    // Without a duration the move happens at once, yet listeners still get the end event.
    if (seconds <= 0) {
        _auto.active = false;
        setInnerY(targetY);
        emit(EventType::AUTOSCROLL_ENDED);
        return;
    }
    _auto.active = true;
    _auto.attenuated = attenuated;
    _auto.from = _inner->getPositionY();
    _auto.to = targetY;
    _auto.duration = seconds;
    _auto.elapsed = 0;
}

// Stops where it is, without AUTOSCROLL_ENDED.
void ScrollView::stopAutoScroll() { _auto.active = false; }

void ScrollView::startBounceBack() {
    float y = _inner->getPositionY();
    float target = std::clamp(y, minY(), 0.f);
    if (target == y) return;
    // A target above y means the container had sunk below minY(), past the top of the content.
    // Nothing is sent when y is within range.
    emit(target > y ? EventType::BOUNCE_TOP : EventType::BOUNCE_BOTTOM);
    startAutoScroll(target, kBounceBackTime, true);
}

void ScrollView::update(float dt) {
    if (dt <= 0) return;
    // While a finger is down, time only fills the ring of recent frames. A finger held still
    // stores zeros, so an earlier swipe fades out of the release velocity.
    if (_dragging) {
        // Remember this frame's drag for the release velocity.
        _frameDrag[_frameSlot] = _pendingDrag;
        _frameTime[_frameSlot] = dt;
        _frameSlot = (_frameSlot + 1) % kVelocityFrames;
        _pendingDrag = 0;
        return;
    }
    if (_auto.active) {
        _auto.elapsed += dt;
        float t = _auto.elapsed >= _auto.duration - kTimeEpsilon ? 1.f : _auto.elapsed / _auto.duration;
        // Attenuated scrolls start fast and slow down: half the time covers 1 - 0.5^3 = 0.875 of
        // the way.
        float eased = _auto.attenuated ? 1.f - (1.f - t) * (1.f - t) * (1.f - t) : t;
        if (t >= 1.f) {
            // Cleared before the events so that a new scroll started by a listener is not switched
            // off here.
            _auto.active = false;
            setInnerY(_auto.to);
            emit(EventType::AUTOSCROLL_ENDED);
        } else {
            setInnerY(_auto.from + (_auto.to - _auto.from) * eased);
        }
        return;
    }
    if (_inertiaVelocity != 0) {
        float y = _inner->getPositionY() + _inertiaVelocity * dt;
        bool outside = y < minY() || y > 0;
        if (outside && !_bounceEnabled) {
            // Without bounce the coasting ends exactly at the limit.
            setInnerY(std::clamp(y, minY(), 0.f));
            _inertiaVelocity = 0;
            emit(EventType::SCROLLING_ENDED);
            return;
        }
        setInnerY(y);
        // The exponential makes the loss depend on elapsed time, not on frame count. After 0.1 s a
        // speed of 900 falls to about 667 inside the range and about 122 outside it.
        _inertiaVelocity *= std::exp(-(outside ? kOverscrollDecay : kInertiaDecay) * dt);
        if (std::fabs(_inertiaVelocity) < kMinVelocity) {
            _inertiaVelocity = 0;
            // Coasting that ends past a limit still has to return, so the bounce takes over from
            // here.
            if (outside) startBounceBack();
            else emit(EventType::SCROLLING_ENDED);
        }
    }
}

// ---- touches ----

void ScrollView::handlePress() {
    stopAutoScroll();
    _inertiaVelocity = 0;
    _dragging = true;
    _moved = false;
    _pendingDrag = 0;
    // Cleared slots add neither distance nor time. The slot index can stay where it was, because
    // release sums the whole ring.
    std::fill(std::begin(_frameDrag), std::end(_frameDrag), 0.f);
    std::fill(std::begin(_frameTime), std::end(_frameTime), 0.f);
}

void ScrollView::handleMove(Touch* touch) {
    if (_direction == Direction::NONE) return;
    // Converting both points into the view's own space gives the movement in its units, even when
    // a parent is scaled.
    float dy = convertToNodeSpace(touch->getLocation()).y - convertToNodeSpace(touch->getPreviousLocation()).y;
    if (dy == 0) return;
    if (!_moved) {
        _moved = true;
        emit(EventType::SCROLLING_BEGAN);
    }
    float y = _inner->getPositionY();
    float target = y + dy;
    if (_bounceEnabled) {
        // Past an end the content follows the finger at half speed.
        if (target < minY() || target > 0) target = y + dy * 0.5f;
    } else {
        target = std::clamp(target, minY(), 0.f);
    }
    // Records the distance the content really moved, after halving or clamping, so the flick
    // continues at the content's speed.
    _pendingDrag += target - y;
    setInnerY(target);
}

void ScrollView::handleRelease() {
    if (!_dragging) return;
    _dragging = false;
    _dragTaken = false;
    // Movement since the last update is not in the ring yet and is added here. Frames of 8 and 12
    // units at 0.02 s each give 20 / 0.04 = 500 units per second.
    float distance = _pendingDrag, time = 0;
    for (int i = 0; i < kVelocityFrames; ++i) {
        distance += _frameDrag[i];
        time += _frameTime[i];
    }
    float y = _inner->getPositionY();
    // Returning from past an end comes before any flick.
    if (y < minY() || y > 0) {
        // time is 0 when no update ran between press and release, and the check prevents that
        // division. A tap that moved nothing sends no SCROLLING_ENDED.
        startBounceBack();
    } else if (_inertiaEnabled && time > 0 && std::fabs(distance / time) >= kMinVelocity) {
        _inertiaVelocity = distance / time;
    } else if (_moved) {
        emit(EventType::SCROLLING_ENDED);
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    handlePress();
    // A touch on the view itself scrolls from its first movement, with no threshold.
    _dragTaken = true;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    handleMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    handleRelease();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    handleRelease();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // A view that cannot scroll hands the touch to the base class instead of taking it.
    if (!_touchEnabled || !_enabled || _direction == Direction::NONE) {
        Widget::interceptTouchEvent(type, sender, touch);
        return;
    }
    // Listeners run below and may drop the last outside reference; this one keeps the view alive
    // until the end.
    retain();
    switch (type) {
        case TouchEventType::BEGAN:
            handlePress();
            // The child keeps the touch until the finger has gone farther than kDragThreshold from
            // where it began. Its press is then cancelled and the view scrolls, starting with this
            // event's movement; the distance covered before is not made up.
            _dragTaken = false;
            break;
        case TouchEventType::MOVED:
            if (!_dragTaken &&
                touch->getLocation().distance(sender->getTouchBeganPosition()) > kDragThreshold) {
                _dragTaken = true;
                sender->cancelTouch();
            }
            if (_dragTaken) handleMove(touch);
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED: handleRelease(); break;
    }
    // The view's own listener hears touches on its children as well.
    dispatchTouchEvent(type);
    release();
}

// ---- drawing ----

void ScrollView::visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty) {
    // Leaving here, before the scissor is pushed, keeps push and pop paired.
    if (!_visible) return;
    if (!_clippingEnabled) {
        Widget::visit(renderer, parentTransform, parentDirty);
        return;
    }
    // Layers may be scaled: clip to the view's box as it lands in the world.
    Affine world = parentTransform * getNodeToParentTransform();
    renderer.pushScissor(transformRect(Rect(0, 0, _contentSize.width, _contentSize.height), world));
    // The base visit gets the parent's transform, not world, which already includes the view's
    // own.
    Widget::visit(renderer, parentTransform, parentDirty);
    renderer.popScissor();
}

}  // namespace eng::ui
