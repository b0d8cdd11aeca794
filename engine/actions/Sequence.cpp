/*
 * Plays a list of actions one after another on a single timeline. init() retains the actions and
 * records when each begins; step() and update() both reduce to a time in seconds for updateAt().
 * That method starts, advances and stops the action at the current index, and moves on when its
 * time is up. The index only goes forward during a run, so time must not go backwards until
 * startWithTarget() resets it.
 */
#include "engine/actions/Sequence.h"

#include "engine/core/Trace.h"

namespace eng {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return makeAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    _actions.reserve(actions.size());
    _starts.reserve(actions.size());
    _total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            log("Sequence: a null action in the list is skipped");
            // Skipping both pushes keeps the two lists in step: the same index names an action and
            // its start time.
            continue;
        }
        a->retain();
        _actions.push_back(a);
        // Durations 1, 0 and 2 give starts 0, 1 and 1 and a total of 3.
        _starts.push_back(_total);
        _total += double(a->getDuration());
    }
    return initWithDuration(float(_total));
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : _actions) a->release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    for (FiniteTimeAction* a : _actions) copies.push_back(a->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    // Mirrors the whole run: the order is turned round and each action is reversed as well.
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) copies.push_back((*it)->reverse());
    return create(copies);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Makes an updateAt() still running from before this start return without touching the new
    // index.
    ++_generation;
    _index = 0;
    _current = false;
}

void Sequence::stop() {
    ++_generation;
    // Only an action that was started and has not ended gets a stop; the flag goes first so a
    // nested stop() cannot repeat it.
    if (_current && _index < _actions.size()) {
        _current = false;
        _actions[_index]->stop();
    }
    ActionInterval::stop();
}

void Sequence::step(float dt) {
    advanceElapsed(dt);
    // When done, the exact total is used, so the last action gets its final update in this step.
    // An empty sequence is done at once.
    updateAt(isDone() ? _total : _elapsed);
}

bool Sequence::isDone() const { return _elapsed + kTimeEpsilon >= _total; }

void Sequence::update(float t) { updateAt(t >= 1.f ? _total : double(t) * _total); }

void Sequence::updateAt(double time) {
    if (time > _total) time = _total;
    const unsigned gen = _generation;
    while (_index < _actions.size()) {
        FiniteTimeAction* a = _actions[_index];
        const double start = _starts[_index];
        const double duration = double(a->getDuration());
        // Actions start only when reached, so each reads the node as the one before it left it.
        if (!_current) {
            _current = true;
            a->startWithTarget(_target);
        }
        // With durations 1 and 2, time 1.5 ends the first here, and the second then gets (1.5 - 1)
        // / 2 = 0.25. Zero-length actions also finish here, in list order.
        if (time + kTimeEpsilon >= start + duration) {
            // Finished within this frame: its end state, then on to the next with the rest.
            a->update(1.f);
            // The action's update may have stopped or restarted this sequence, so the index and
            // flag no longer belong to this loop.
            if (gen != _generation) return;
            _current = false;
            a->stop();
            if (gen != _generation) return;
            ++_index;
            continue;
        }
        if (duration > 0) a->update(float((time - start) / duration));  // else not reached yet
        return;
    }
}

}  // namespace eng
