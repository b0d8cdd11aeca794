// Runs the actions of all nodes. Safe against callbacks that remove their own node, stop other
// actions, start new ones or replace the scene while actions are being stepped.
#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    static ActionManager& instance();
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // Steps every started action by dt.
    void update(float dt);
    // Gives actions run since the last call their first (time zero) step, so an action's time
    // starts in the frame it was run, whatever ran it.
    void startPending();

private:
    ActionManager();
    struct Slot {
        Action* action;  // null once removed; compacted after the pass
        bool started;
    };
    struct Element {
        Node* target = nullptr;
        std::vector<Slot> actions;
        bool paused = false;
        bool dead = false;
    };
    void stepElements(float dt, bool pendingOnly, bool& sawPending);
    Element* find(const Node* target) const;
    void compact(Element& e);
    void deleteElement(Node* target);
    void stopAndRelease(Action* a);

    std::unordered_map<const Node*, Element*> _byTarget;
    std::vector<Element*> _order;  // stable stepping order
    int _updating = 0;
    bool _hasPending = false;
};

}  // namespace eng
