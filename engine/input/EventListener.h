// Base of touch and keyboard listeners. A listener with scene-graph priority belongs to a node:
// it hears events only while that node is in the running scene, topmost nodes first.
#pragma once
#include <cstdint>

#include "engine/core/Ref.h"

namespace eng {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD };
    Type getType() const { return _type; }
    void setEnabled(bool e) { _enabled = e; }
    bool isEnabled() const { return _enabled; }
    Node* getAssociatedNode() const { return _node; }
    void setAssociatedNode(Node* n) { _node = n; }
    bool isRegistered() const { return _registered; }
    void setRegistered(bool r) { _registered = r; }
    uint64_t getRegistrationOrder() const { return _order; }
    void setRegistrationOrder(uint64_t o) { _order = o; }

protected:
    explicit EventListener(Type t) : _type(t) {}
    Type _type;
    bool _enabled = true;
    bool _registered = false;
    Node* _node = nullptr;
    uint64_t _order = 0;
};

}  // namespace eng
