// What a listener is told along with a touch or key.
#pragma once

namespace eng {

class Node;

class Event {
public:
    enum class Type { TOUCH, KEYBOARD };
    explicit Event(Type t) : _type(t) {}
    Type getType() const { return _type; }
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* n) { _currentTarget = n; }
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

private:
    Type _type;
    Node* _currentTarget = nullptr;
    bool _stopped = false;
};

}  // namespace eng
