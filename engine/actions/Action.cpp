/*
 * Drives actions on nodes: addAction files an action under its target's element, startPending
 * gives it a first step with dt 0, and update steps those already started. Both passes go through
 * stepElements, during which callbacks may add or remove actions; a removal then just nulls the
 * slot or marks the element dead, and erasing waits for the outermost pass to end. The manager
 * holds a reference to an action while it sits in a slot, and to a target while its element
 * exists.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

// _originalTarget is kept, since removeAction uses it to find the element.
void Action::stop() { _target = nullptr; }

bool ActionInterval::initWithDuration(float d) {
    _duration = d > 0 ? d : 0;
    _elapsed = 0;
    _firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
}

void ActionInterval::advanceElapsed(float dt) {
    // The frame that starts an action is its time zero, so its dt belongs to the frame before.
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else {
        _elapsed += dt;
    }
}

void ActionInterval::step(float dt) {
    advanceElapsed(dt);
    float t = 1.f;
    // A finished action gets exactly 1 and skips the division, which also covers a duration of 0.
    // With duration 0.5 and dt 0.25, the first three steps give 0, 0.5 and 1.
    if (!isDone()) t = float(std::min(1.0, _elapsed / double(_duration)));
    update(t);
}

bool ActionInterval::isDone() const { return _elapsed + kTimeEpsilon >= double(_duration); }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    if (_done) return;
    _done = true;  // before update: the callback may restart or stop this action
    update(1.f);
}


ActionManager& ActionManager::instance() {
    static ActionManager m;
    return m;
}

ActionManager::ActionManager() {
    _order.reserve(256);
    _byTarget.reserve(256);
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

// The paused argument counts only when this call creates the element; a target that already has
// one keeps its state. The action is in its slot before startWithTarget runs, and it gets no step
// until a pending pass reaches it.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        e = new Element();
        e->target = target;
        e->paused = paused;
        e->actions.reserve(4);
        target->retain();
        _byTarget[target] = e;
        _order.push_back(e);
    }
    action->retain();
    e->actions.push_back(Slot{action, false});
    _hasPending = true;
    action->startWithTarget(target);
}

void ActionManager::stopAndRelease(Action* a) {
    a->stop();
    a->release();
}

void ActionManager::removeAllActions() {
    // Works on a copy because each removal may erase from _order.
    for (Element* e : std::vector<Element*>(_order)) removeAllActionsFromTarget(e->target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        Action* a = e->actions[i].action;
        if (!a) continue;
        // Nulled before stop(), so that a removal nested in stop() no longer finds the action here
        // and cannot release it twice.
        e->actions[i].action = nullptr;
        stopAndRelease(a);
    }
    deleteElement(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* e = find(action->getOriginalTarget());
    if (!e) return;
    for (auto& s : e->actions)
        if (s.action == action) {
            s.action = nullptr;
            stopAndRelease(action);
            break;
        }
    compact(*e);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (auto& s : e->actions)
        if (s.action && s.action->getTag() == tag) {
            Action* a = s.action;
            s.action = nullptr;
            stopAndRelease(a);
            break;
        }
    compact(*e);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        Action* a = e->actions[i].action;
        if (a && a->getTag() == tag) {
            e->actions[i].action = nullptr;
            stopAndRelease(a);
        }
    }
    compact(*e);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (auto& s : e->actions)
        if (s.action && s.action->getTag() == tag) return s.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    size_t n = 0;
    for (auto& s : e->actions)
        if (s.action) ++n;
    return n;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (Element* e : _order)
        for (auto& s : e->actions)
            if (s.action) ++n;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) {
        e->paused = false;
        // Actions run while the node was outside the scene start now.
        _hasPending = true;
    }
}

void ActionManager::compact(Element& e) {
    // A running pass indexes these vectors, so the erasing is left to the end of that pass.
    if (_updating) return;
    e.actions.erase(std::remove_if(e.actions.begin(), e.actions.end(), [](const Slot& s) { return !s.action; }),
                    e.actions.end());
    if (e.actions.empty()) deleteElement(e.target);
}

void ActionManager::deleteElement(Node* target) {
    Element* e = find(target);
    if (!e) return;
    // A stop() callback may have added a new action to this target; the element then has to stay.
    bool empty = std::none_of(e->actions.begin(), e->actions.end(), [](const Slot& s) { return s.action; });
    if (!empty) return;
    if (_updating) {
        // Freed after the pass; the target stays retained until then.
        e->dead = true;
        return;
    }
    _byTarget.erase(target);
    _order.erase(std::find(_order.begin(), _order.end(), e));
    // The target is released last, when both containers have dropped the element, because the
    // release may destroy the node.
    Node* t = e->target;
    delete e;
    t->release();
}

void ActionManager::stepElements(float dt, bool pendingOnly, bool& sawPending) {
    ++_updating;
    size_t n = _order.size();
    // Elements and slots appended during the pass lie beyond n and m and wait for a later one.
    // Access is by index because an append may reallocate the vector.
    for (size_t i = 0; i < n && i < _order.size(); ++i) {
        Element* e = _order[i];
        if (e->dead || e->paused) continue;
        size_t m = e->actions.size();
        for (size_t j = 0; j < m && j < e->actions.size(); ++j) {
            Action* a = e->actions[j].action;
            if (!a) continue;
            // update passes pendingOnly as false and steps the started slots, noting the others in
            // sawPending; startPending passes true and steps the unstarted ones.
            if (e->actions[j].started == pendingOnly) {
                if (pendingOnly) continue;
                sawPending = true;
                continue;
            }
            e->actions[j].started = true;
            // This extra reference keeps the action alive through its own step, even when that
            // step removes it from the slot.
            a->retain();
            a->step(pendingOnly ? 0.f : dt);
            // The step may have removed it (or everything on this target).
            if (j < e->actions.size() && e->actions[j].action == a && a->isDone()) {
                e->actions[j].action = nullptr;
                a->stop();
                a->release();
            }
            a->release();
            if (e->dead || e->paused) break;
        }
        if (e->actions.size() > m) sawPending = true;
    }
    if (_order.size() > n) sawPending = true;
    --_updating;
    if (_updating) return;
    // Compact after the pass: drop removed actions and finished elements.
    for (size_t i = 0; i < _order.size();) {
        Element* e = _order[i];
        e->actions.erase(std::remove_if(e->actions.begin(), e->actions.end(), [](const Slot& s) { return !s.action; }),
                         e->actions.end());
        if (e->actions.empty()) {
            _byTarget.erase(e->target);
            // The index stays put, because the next element moves into this place.
            _order.erase(_order.begin() + long(i));
            Node* t = e->target;
            delete e;
            t->release();
        } else {
            // An element marked dead can gain an action later in the same pass, since addAction
            // still finds it in _byTarget; it then lives on.
            e->dead = false;
            ++i;
        }
    }
}

void ActionManager::update(float dt) {
    bool sawPending = false;
    stepElements(dt, false, sawPending);
    if (sawPending) _hasPending = true;
}

void ActionManager::startPending() {
    // Starting actions may run callbacks that run more actions; bounded so a loop cannot hang.
    for (int round = 0; round < 32 && _hasPending; ++round) {
        // Cleared before the pass so that an addAction or resumeTarget inside it can set it again.
        // Paused elements are skipped without setting it, which is why resumeTarget does. If it is
        // still set after 32 rounds, the next call carries on.
        _hasPending = false;
        bool sawPending = false;
        stepElements(0.f, true, sawPending);
        if (sawPending) _hasPending = true;
    }
}

}  // namespace eng
