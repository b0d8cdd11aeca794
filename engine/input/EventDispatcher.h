// Delivers touches and keys to listeners. Touch listeners are asked topmost first (reverse
// drawing order of their nodes); listeners of nodes outside the running scene hear nothing.
#pragma once
#include <cstdint>
#include <cstddef>
#include <vector>

#include "engine/input/KeyCode.h"

namespace eng {

class EventListener;
class EventListenerTouchOneByOne;
class Node;
class Touch;

class EventDispatcher {
public:
    static EventDispatcher& instance();
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    // Off during scene transitions and while a host dialog is open.
    void setEnabled(bool e) { _enabled = e; }
    bool isEnabled() const { return _enabled; }

    void dispatchTouchBegan(Touch* touch);
    void dispatchTouchMoved(Touch* touch);
    void dispatchTouchEnded(Touch* touch);
    void dispatchTouchCancelled(Touch* touch);
    // During a fade a back key is kept, not lost: deliverHeldKeys() gives it to the scene the
    // fade leads to once that scene runs.
    void dispatchKey(KeyCode code, bool pressed);
    void deliverHeldKeys();
    void dropHeldKeys() { _heldBack = false; }
    // Cancels every claimed touch (scene change, host dialog).
    void cancelAllTouches();
    size_t listenerCount() const { return _listeners.size(); }

private:
    EventDispatcher() = default;
    struct Claim {
        int touchId;
        EventListenerTouchOneByOne* listener;
        Touch* touch;
    };
    void sortedTouchListeners(std::vector<EventListenerTouchOneByOne*>& out);
    bool isLive(EventListener* l) const;
    void dispatchToClaimers(Touch* touch, int phase);
    std::vector<EventListener*> _listeners;
    std::vector<Claim> _claims;
    uint64_t _nextOrder = 1;
    bool _enabled = true;
    bool _heldBack = false;
    int _dispatching = 0;
};

}  // namespace eng
