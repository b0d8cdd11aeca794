/*
 * Keeps the scene tree: a node holds a reference to its children and passes transforms, opacity,
 * colour and enter or exit calls down to them. Geometry setters only mark the node dirty;
 * getNodeToParentTransform rebuilds the local matrix when asked, and visit multiplies it into the
 * world matrix while drawing. Opacity and colour are instead pushed down the tree at the moment
 * they change. Actions, timers and listeners live in shared managers under the node's pointer, and
 * _running decides whether new actions and timers start paused.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Touch.h"

namespace eng {

namespace {
// Shared by all nodes and only counted up, so among siblings of equal z order the one added later
// has the larger number.
uint64_t nextArrival = 1;
}

Node* Node::create() { return makeAutoreleased<Node>(); }

Node::Node() { _children.reserve(4); }

// A child may outlive this node through another reference, so its parent pointer is cleared before
// the release. The managers know the node by its address, so its entries must go before that
// address becomes invalid.
Node::~Node() {
    for (Node* c : _children) {
        c->_parent = nullptr;
        c->release();
    }
    _children.clear();
    ActionManager::instance().removeAllActionsFromTarget(this);
    Scheduler::instance().unscheduleAllForTarget(this);
    EventDispatcher::instance().removeEventListenersForTarget(this);
    setPhysicsBody(nullptr);
}

bool Node::init() { return true; }

// ---- geometry ----

void Node::setPosition(const Vec2& p) {
    _position = p;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& a) {
    _anchorPoint = a;
    markTransformDirty();
}

// The anchor is a fraction of the content size: (0.5, 0.5) on a 200 x 100 node gives (100, 50).
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

// The anchor in points follows the size, so a resize changes the matrix even though the position
// stays.
void Node::setContentSize(const Size& s) {
    _contentSize = s;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchor = ignore;
    markTransformDirty();
}

void Node::setScale(float s) { setScale(s, s); }
void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}
void Node::setScaleX(float sx) {
    _scaleX = sx;
    markTransformDirty();
}
void Node::setScaleY(float sy) {
    _scaleY = sy;
    markTransformDirty();
}
void Node::setRotation(float degrees) {
    _rotationX = _rotationY = degrees;
    markTransformDirty();
}
void Node::setRotationSkewX(float degrees) {
    _rotationX = degrees;
    markTransformDirty();
}
void Node::setRotationSkewY(float degrees) {
    _rotationY = degrees;
    markTransformDirty();
}
void Node::setSkewX(float degrees) {
    _skewX = degrees;
    markTransformDirty();
}
void Node::setSkewY(float degrees) {
    _skewY = degrees;
    markTransformDirty();
}

// ---- appearance ----

void Node::setOpacity(uint8_t o) {
    _opacity = o;
    // 255 is the neutral factor, used when there is no parent or the parent does not cascade.
    uint8_t parentOpacity = (_parent && _parent->_cascadeOpacity) ? _parent->_displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Adding 127 rounds to the nearest value: 128 under a parent at 127 gives 16383 / 255 = 64,
    // where plain division would give 63. A parent at 255 leaves the opacity unchanged.
    _displayedOpacity = uint8_t((unsigned(_opacity) * parentOpacity + 127) / 255);
    if (_cascadeOpacity)
        for (Node* c : _children) c->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setColor(const Color3B& c) {
    _color = c;
    Color3B parentColor = (_parent && _parent->_cascadeColor) ? _parent->_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& p) {
    _displayedColor = Color3B(uint8_t((unsigned(_color.r) * p.r + 127) / 255),
                              uint8_t((unsigned(_color.g) * p.g + 127) / 255),
                              uint8_t((unsigned(_color.b) * p.b + 127) / 255));
    if (_cascadeColor)
        for (Node* c : _children) c->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeOpacityEnabled(bool on) {
    _cascadeOpacity = on;
    // Switching off hands the children the neutral 255 at once; otherwise they would keep the
    // dimming they last inherited.
    uint8_t childParent = on ? _displayedOpacity : 255;
    for (Node* c : _children) c->updateDisplayedOpacity(childParent);
}

void Node::setCascadeColorEnabled(bool on) {
    _cascadeColor = on;
    Color3B childParent = on ? _displayedColor : Color3B::WHITE;
    for (Node* c : _children) c->updateDisplayedColor(childParent);
}

// ---- tree ----

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }
void Node::addChild(Node* child, int z) { insertChild(child, z); }
void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    child->_tag = tag;
    insertChild(child, z);
}

void Node::insertChild(Node* child, int z) {
    // A child that still has a parent is ignored, not moved: it has to be removed from the old
    // parent first.
    if (!child || child == this || child->_parent) return;
    // This reference belongs to the child list; detachChild or the destructor gives it back.
    child->retain();
    child->_parent = this;
    child->_localZOrder = z;
    child->_arrivalOrder = nextArrival++;
    child->markTransformDirty();
    _children.push_back(child);
    // Sorting waits for the next visit, so adding many children costs one sort.
    _reorderChildDirty = true;
    child->updateDisplayedOpacity(_cascadeOpacity ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColor ? _displayedColor : Color3B::WHITE);
    // A child joining a running node is entered at once, after it is linked and coloured, so its
    // onEnter can already use its parent and scene.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keep the child alive while it is told it leaves.
    child->retain();
    // The exit calls come while _parent is still set, so a handler can still reach the parent and
    // the scene.
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, actions and timers stay registered, paused by onExit if the node was
    // running, and go on when it is added again.
    if (cleanup) child->cleanup();
    // onExit or cleanup may have changed the list; find the child again.
    if (index >= _children.size() || _children[index] != child) {
        auto it = std::find(_children.begin(), _children.end(), child);
        index = it == _children.end() ? _children.size() : size_t(it - _children.begin());
    }
    // An index equal to the size means a handler already removed the child, so the list's
    // reference must not be released a second time.
    if (index < _children.size()) {
        _children.erase(_children.begin() + long(index));
        child->_parent = nullptr;
        child->release();
    }
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(child, size_t(it - _children.begin()), cleanup);
}

// The parent may hold the last reference, so the node may be gone when this returns.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Taking the last child avoids shifting the others, and reading the list anew each round copes
// with handlers that change it.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!_children.empty()) detachChild(_children.back(), _children.size() - 1, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

// With duplicate tags the first in list order wins, and that order can change when the children
// are sorted.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : _children)
        if (c->_tag == tag) return c;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (_localZOrder == z) return;
    _localZOrder = z;
    // The arrival number stays, so among siblings of the same new z order the node is placed by
    // when it was added.
    if (_parent) _parent->_reorderChildDirty = true;
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty) return;
    // Insertion sort: stable, allocation-free, and fast on nearly sorted lists.
    for (size_t i = 1; i < _children.size(); ++i) {
        // For z orders 0, 2, -1 the last one moves past 2 and then 0, giving -1, 0, 2.
        Node* n = _children[i];
        size_t j = i;
        while (j > 0 && (_children[j - 1]->_localZOrder > n->_localZOrder ||
                         (_children[j - 1]->_localZOrder == n->_localZOrder &&
                          _children[j - 1]->_arrivalOrder > n->_arrivalOrder))) {
            _children[j] = _children[j - 1];
            --j;
        }
        _children[j] = n;
    }
    _reorderChildDirty = false;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    // Null when the topmost node is not a Scene, as in a subtree that is not attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---- lifecycle ----

void Node::onEnter() {
    // Set before the children enter, so an action one of them starts on this node then is not
    // added paused.
    _running = true;
    // Children may be added or removed by their own onEnter; walk a stable index.
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->onEnter();
    resumeActionsAndCallbacks();
}

void Node::onEnterTransitionDidFinish() {
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->onExitTransitionDidStart();
}

void Node::onExit() {
    pauseActionsAndCallbacks();
    // Cleared before the children exit, so a child added to this node meanwhile is not entered.
    _running = false;
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->onExit();
}

// Drops the actions, timers and listeners of the whole subtree, but leaves the children attached.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    EventDispatcher::instance().removeEventListenersForTarget(this);
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->cleanup();
}

// ---- transforms ----

const Affine& Node::getNodeToParentTransform() const {
    if (!_transformDirty) return _transform;
    Vec2 ap = getAnchorPointInPoints();
    float rx = _rotationX * kDegToRad, ry = _rotationY * kDegToRad;
    // Clockwise rotation: the x axis turns by rotation Y, the y axis by rotation X.
    float xAxisX = std::cos(ry), xAxisY = -std::sin(ry);
    // At 90 degrees the x axis becomes (0, -1) and the y axis (1, 0), a quarter turn clockwise
    // with y pointing up.
    float yAxisX = std::sin(rx), yAxisY = std::cos(rx);
    float tanX = std::tan(_skewX * kDegToRad), tanY = std::tan(_skewY * kDegToRad);
    // M = T(position [+ anchor]) * R * K * S * T(-anchor), K = skew [1 tanX; tanY 1].
    Affine rot{xAxisX, xAxisY, yAxisX, yAxisY, 0, 0};
    Affine skew{1, tanY, tanX, 1, 0, 0};
    Affine scale{_scaleX, 0, 0, _scaleY, 0, 0};
    // The rightmost factor applies first, so scale, skew and rotation work about the anchor. A 100
    // x 50 node with a middle anchor, scale 2 and position (300, 200) gets the offset (-100, -50),
    // then (200, 150), which puts its anchor exactly on the position.
    Affine m = rot * skew * scale * Affine::translation(-ap.x, -ap.y);
    Vec2 t = _position;
    // At scale 1 and unturned, the node's origin then lands on the position, while scaling still
    // works about the anchor.
    if (_ignoreAnchor) t += ap;
    m.tx += t.x;
    m.ty += t.y;
    _transform = m;
    _transformDirty = false;
    return _transform;
}

// Multiplied afresh up to the root, because _worldTransform is only brought up to date by visit
// and may be stale between frames.
Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Measured from the anchor: on a 100 x 50 node with a middle anchor, the node point (60, 30)
// becomes (10, 5).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Rect Node::getBoundingBox() const {
    return transformRect(Rect(0, 0, _contentSize.width, _contentSize.height), getNodeToParentTransform());
}

// ---- drawing ----

void Node::visit(Renderer& renderer, const Affine& parentTransform, bool parentDirty) {
    if (!_visible) return;
    // Read before getNodeToParentTransform clears _transformDirty. That flag alone is not enough,
    // as a getBoundingBox call between frames clears it too, while _worldDirty stays. The result
    // goes down to the children, whose world matrices depend on this one.
    bool dirty = parentDirty || _worldDirty || _transformDirty;
    if (dirty) {
        _worldTransform = parentTransform * getNodeToParentTransform();
        _worldDirty = false;
    }
    // The loops below need sorted children: those with negative z are drawn behind this node, the
    // rest in front of it.
    sortAllChildren();
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, _worldTransform, dirty);
    // Set after the children behind have been visited, since their visits name themselves as the
    // source.
    renderer.setDrawSource(this);
    draw(renderer, _worldTransform);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, _worldTransform, dirty);
}

void Node::visitAlone(Renderer& renderer) {
    // Drawn as if it had no parent: only its own transform applies.
    _worldDirty = true;
    visit(renderer, Affine::IDENTITY, true);
    // The matrices now leave out the parents, so the next ordinary visit must rebuild them even if
    // nothing moved.
    _worldDirty = true;
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that is not running the action is added paused, and onEnter resumes it.
    ActionManager::instance().addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { ActionManager::instance().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { ActionManager::instance().removeAction(action); }
void Node::stopActionByTag(int tag) { ActionManager::instance().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { ActionManager::instance().removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return ActionManager::instance().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
    return ActionManager::instance().getNumberOfRunningActionsInTarget(this);
}

void Node::pauseActionsAndCallbacks() {
    ActionManager::instance().pauseTarget(this);
    Scheduler::instance().pauseTarget(this);
}

void Node::resumeActionsAndCallbacks() {
    ActionManager::instance().resumeTarget(this);
    Scheduler::instance().resumeTarget(this);
}

// ---- scheduler ----

void Node::scheduleUpdate() {
    // The callback holds a bare pointer to the node, so it must be unscheduled before the node
    // dies; the destructor sees to that.
    Scheduler::instance().scheduleUpdate(this, [this](float dt) { update(dt); }, !_running);
}

void Node::unscheduleUpdate() { Scheduler::instance().unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    Scheduler::instance().schedule(std::move(fn), this, key, interval, repeat, delay, !_running);
}

void Node::scheduleOnce(std::function<void(float)> fn, const std::string& key, float delay) {
    Scheduler::instance().schedule(std::move(fn), this, key, 0, 0, delay, !_running);
}

void Node::unschedule(const std::string& key) { Scheduler::instance().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return Scheduler::instance().isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { Scheduler::instance().unscheduleAllForTarget(this); }

}  // namespace eng
