/*
 * Keeps the registered listeners and passes touches and keys to those whose node is running in the
 * current scene or the overlay. A touch is offered at its start in sorted order; listeners that
 * accept it are recorded as claims, and its later moves, end or cancel go to those claims alone.
 * Keys go to listeners in order of registration. Callbacks may add or remove listeners, so each
 * dispatch works on its own list, holds a reference to every entry and checks its state again
 * before calling it.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/input/Event.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/input/Touch.h"

namespace eng {

namespace {
// Numbers every node of a tree in drawing order (children below z 0 first, then the node).
void numberTree(Node* n, uint32_t& counter) {
    // Children must be in z order first, since the loop below stops at the first one that is not
    // negative. With children at z -1 and 0, the first gets 1, the node 2 and the second 3.
    n->sortAllChildren();
    const auto& ch = n->getChildren();
    size_t i = 0;
    for (; i < ch.size() && ch[i]->getLocalZOrder() < 0; ++i) numberTree(ch[i], counter);
    n->setTraversalOrder(counter++);
    for (; i < ch.size(); ++i) numberTree(ch[i], counter);
}
bool isInTree(const Node* n, const Node* root) {
    for (; n; n = n->getParent())
        if (n == root) return true;
    return false;
}
}  // namespace

EventDispatcher& EventDispatcher::instance() {
    static EventDispatcher d;
    return d;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->isRegistered()) return;
    // The list holds this reference until removeEventListener. The node is kept as a plain
    // pointer, so its listeners must be removed before it is destroyed.
    listener->retain();
    listener->setAssociatedNode(node);
    listener->setRegistered(true);
    listener->setRegistrationOrder(_nextOrder++);
    _listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it == _listeners.end()) return;
    _listeners.erase(it);
    // Claims hold plain pointers, so they must go along with the registration.
    _claims.erase(std::remove_if(_claims.begin(), _claims.end(),
                                 [&](const Claim& c) { return c.listener == listener; }),
                  _claims.end());
    listener->setRegistered(false);
    listener->setAssociatedNode(nullptr);
    // Comes last, because it may destroy the listener.
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    for (size_t i = 0; i < _listeners.size();) {
        if (_listeners[i]->getAssociatedNode() == node) {
            // Removal moves the next listener into slot i, so i advances only when nothing was
            // removed.
            removeEventListener(_listeners[i]);
        } else {
            ++i;
        }
    }
    if (recursive)
        for (Node* c : node->getChildren()) removeEventListenersForTarget(c, true);
}

void EventDispatcher::removeAllEventListeners() {
    while (!_listeners.empty()) removeEventListener(_listeners.back());
}

bool EventDispatcher::isLive(EventListener* l) const {
    if (!l->isRegistered() || !l->isEnabled()) return false;
    Node* n = l->getAssociatedNode();
    if (!n || !n->isRunning()) return false;
    Director* d = Director::getInstance();
    return isInTree(n, d->getRunningScene()) || (d->getOverlay() && isInTree(n, d->getOverlay()));
}

void EventDispatcher::sortedTouchListeners(std::vector<EventListenerTouchOneByOne*>& out) {
    out.clear();
    Director* d = Director::getInstance();
    // One counter runs through the scene and then the overlay, so overlay nodes get the higher
    // numbers and are asked first. Numbers are made afresh for each touch start, which takes in
    // changes to the tree.
    uint32_t counter = 1;
    if (d->getRunningScene()) numberTree(d->getRunningScene(), counter);
    if (d->getOverlay()) numberTree(d->getOverlay(), counter);
    for (EventListener* l : _listeners)
        if (l->getType() == EventListener::Type::TOUCH_ONE_BY_ONE && isLive(l))
            out.push_back(static_cast<EventListenerTouchOneByOne*>(l));
    // Topmost first; several listeners on one node: the later registered first.
    std::stable_sort(out.begin(), out.end(), [](EventListener* a, EventListener* b) {
        uint32_t oa = a->getAssociatedNode()->getTraversalOrder(), ob = b->getAssociatedNode()->getTraversalOrder();
        if (oa != ob) return oa > ob;
        return a->getRegistrationOrder() > b->getRegistrationOrder();
    });
}

void EventDispatcher::dispatchTouchBegan(Touch* touch) {
    if (!_enabled) return;
    std::vector<EventListenerTouchOneByOne*> order;
    sortedTouchListeners(order);
    for (auto* l : order) l->retain();
    ++_dispatching;
    for (auto* l : order) {
        // An earlier callback may have removed or disabled this listener or taken its node out of
        // the tree.
        if (!isLive(l) || !l->onTouchBegan) continue;
        Event ev(Event::Type::TOUCH);
        ev.setCurrentTarget(l->getAssociatedNode());
        if (l->onTouchBegan(touch, &ev)) {
            // A listener that removed itself in its callback gets no claim, which would outlast
            // the reference held here. The claim keeps the touch pointer too, so the touch must
            // live until the claim is dropped.
            if (l->isRegistered()) _claims.push_back(Claim{touch->getId(), l, touch});
            // Swallowing counts only for a listener that accepted the touch; one that returned
            // false lets it go on to those below.
            if (l->isSwallowTouches()) break;
        }
        if (ev.isStopped()) break;
    }
    --_dispatching;
    for (auto* l : order) l->release();
}

// Phase 0 is a move, 1 an end and 2 a cancel. `_enabled` is not consulted, so a claimed touch can
// still finish while new input is off.
void EventDispatcher::dispatchToClaimers(Touch* touch, int phase) {
    std::vector<EventListenerTouchOneByOne*> claimers;
    for (auto& c : _claims)
        if (c.touchId == touch->getId()) claimers.push_back(c.listener);
    // An end or cancel drops the claims before the callbacks run, so a callback that calls
    // cancelAllTouches does not have this touch delivered twice.
    if (phase != 0)
        _claims.erase(std::remove_if(_claims.begin(), _claims.end(),
                                     [&](const Claim& c) { return c.touchId == touch->getId(); }),
                      _claims.end());
    for (auto* l : claimers) l->retain();
    for (auto* l : claimers) {
        // A callback earlier in this loop may have removed this listener, which also cleared its
        // node.
        if (!l->isRegistered()) continue;
        Event ev(Event::Type::TOUCH);
        ev.setCurrentTarget(l->getAssociatedNode());
        // Disabled listeners still hear the end of a touch they claimed, so nothing sticks.
        if (phase == 0 && l->onTouchMoved && l->isEnabled()) l->onTouchMoved(touch, &ev);
        if (phase == 1 && l->onTouchEnded) l->onTouchEnded(touch, &ev);
        if (phase == 2 && l->onTouchCancelled) l->onTouchCancelled(touch, &ev);
    }
    for (auto* l : claimers) l->release();
}

void EventDispatcher::dispatchTouchMoved(Touch* touch) { dispatchToClaimers(touch, 0); }
void EventDispatcher::dispatchTouchEnded(Touch* touch) { dispatchToClaimers(touch, 1); }
void EventDispatcher::dispatchTouchCancelled(Touch* touch) { dispatchToClaimers(touch, 2); }

// Each pass drops the claims of the front touch before its callbacks run, so the list shrinks and
// the front is read anew.
void EventDispatcher::cancelAllTouches() {
    while (!_claims.empty()) dispatchTouchCancelled(_claims.front().touch);
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    // Input is off during a fade, and the scene it leads to runs only from the next frame.
    if (!_enabled || Director::getInstance()->isInTransition()) {
        // Only the release is noted, and as a flag, so several back keys in one fade count as one.
        // Other keys are dropped.
        if (code == KeyCode::KEY_BACK && !pressed) _heldBack = true;
        return;
    }
    std::vector<EventListenerKeyboard*> order;
    for (EventListener* l : _listeners)
        if (l->getType() == EventListener::Type::KEYBOARD && isLive(l))
            order.push_back(static_cast<EventListenerKeyboard*>(l));
    for (auto* l : order) l->retain();
    for (auto* l : order) {
        if (!isLive(l)) continue;
        Event ev(Event::Type::KEYBOARD);
        ev.setCurrentTarget(l->getAssociatedNode());
        if (pressed && l->onKeyPressed) l->onKeyPressed(code, &ev);
        if (!pressed && l->onKeyReleased) l->onKeyReleased(code, &ev);
        if (ev.isStopped()) break;
    }
    for (auto* l : order) l->release();
}

void EventDispatcher::deliverHeldKeys() {
    if (!_heldBack || !_enabled || Director::getInstance()->isInTransition()) return;
    // Cleared before the calls, since dispatchKey may set it again. The one flag is then played
    // back as a full press and release.
    _heldBack = false;
    dispatchKey(KeyCode::KEY_BACK, true);
    dispatchKey(KeyCode::KEY_BACK, false);
}

}  // namespace eng
