// Base classes of timed actions and the manager that runs them. An action runs on a target
// node; the action manager steps it every frame. The first step after an action starts counts
// as time zero; every later step adds the frame's dt. update(t) takes the progress 0..1 and
// may be called with any t.
#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    virtual Action* clone() const = 0;
    virtual Action* reverse() const = 0;
    virtual void startWithTarget(Node* target);
    // Called when the action ends, is stopped, or its node leaves the scene.
    virtual void stop();
    virtual bool isDone() const { return true; }
    virtual void step(float dt) { (void)dt; }
    virtual void update(float t) { (void)t; }
    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTarget(Node* t) { _target = t; }
    int getTag() const { return _tag; }
    void setTag(int t) { _tag = t; }

protected:
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = -1;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float _duration = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return _elapsed; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;
    // Times closer than this to a duration count as reaching it (float frame steps).
    static constexpr double kTimeEpsilon = 1e-5;

protected:
    // Applies the first-tick rule and adds dt; shared by step() overrides of containers.
    void advanceElapsed(float dt);
    double _elapsed = 0;
    bool _firstTick = true;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    bool _done = false;
};

// Runs the actions of all nodes. Safe against callbacks that remove their own node, stop other
// actions, start new ones or replace the scene while actions are being stepped.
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
