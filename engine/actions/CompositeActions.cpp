/*
 * Combines actions into one: Sequence plays its children in turn, Spawn plays them together, and
 * Repeat plays one child over and over. step() and update() both turn their input into a time for
 * updateAt, which starts, updates and stops the children without calling their step(). Each
 * composite raises _generation in startWithTarget and stop, and updateAt returns when a child's
 * update or stop has changed it, because the run it was working on is over.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>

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
            continue;
        }
        _actions.emplace_back(a);
        // Each start is the sum of the durations before it: 1, 0 and 2 give starts 0, 1 and 1 and
        // a total of 3.
        _starts.push_back(_total);
        _total += double(a->getDuration());
    }
    return initWithDuration(float(_total));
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
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) copies.push_back((*it)->reverse());
    return create(copies);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_generation;
    _index = 0;
    // No child starts here; updateAt starts each one when its turn comes, so it sees the target as
    // the earlier children left it.
    _current = false;
}

void Sequence::stop() {
    ++_generation;
    // Only a started child is stopped, and the flag drops first so that a nested stop() does not
    // stop it twice.
    if (_current && _index < _actions.size()) {
        _current = false;
        _actions[_index]->stop();
    }
    ActionInterval::stop();
}

void Sequence::step(float dt) {
    advanceElapsed(dt);
    // Within the tolerance of the end the full total is passed, so the last child gets its
    // update(1).
    updateAt(isDone() ? _total : _elapsed);
}

// Tested against the double total, since the base class's duration is that sum rounded to float.
bool Sequence::isDone() const { return _elapsed + kTimeEpsilon >= _total; }

void Sequence::update(float t) { updateAt(t >= 1.f ? _total : double(t) * _total); }

void Sequence::updateAt(double time) {
    if (time > _total) time = _total;
    const unsigned gen = _generation;
    // With durations 1 and 2 and time 1.5, the first child gets update(1) and stop(), then the
    // second starts and gets (1.5 - 1) / 2 = 0.25. _index does not move back here, so an earlier
    // time cannot revive a finished child.
    while (_index < _actions.size()) {
        FiniteTimeAction* a = _actions[_index];
        const double start = _starts[_index];
        const double duration = double(a->getDuration());
        if (!_current) {
            _current = true;
            a->startWithTarget(_target);
        }
        if (time + kTimeEpsilon >= start + duration) {
            // Finished within this frame: its end state, then on to the next with the rest.
            a->update(1.f);
            // The update may have stopped or restarted this sequence; going on would overwrite the
            // newer _index and _current.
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

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return makeAutoreleased<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    _actions.reserve(actions.size());
    _total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            log("Spawn: a null action in the list is skipped");
            continue;
        }
        _actions.emplace_back(a);
        _total = std::max(_total, double(a->getDuration()));
    }
    _running.assign(_actions.size(), 0);
    return initWithDuration(float(_total));
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    for (FiniteTimeAction* a : _actions) copies.push_back(a->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(_actions.size());
    for (FiniteTimeAction* a : _actions) copies.push_back(a->reverse());
    return create(copies);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_generation;
    _started = false;
    std::fill(_running.begin(), _running.end(), 0);
}

void Spawn::stop() {
    ++_generation;
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_running[i]) continue;
        _running[i] = 0;
        _actions[i]->stop();
    }
    ActionInterval::stop();
}

void Spawn::step(float dt) {
    advanceElapsed(dt);
    updateAt(isDone() ? _total : _elapsed);
}

bool Spawn::isDone() const { return _elapsed + kTimeEpsilon >= _total; }

void Spawn::update(float t) { updateAt(t >= 1.f ? _total : double(t) * _total); }

void Spawn::updateAt(double time) {
    const unsigned gen = _generation;
    if (!_started) {
        _started = true;
        // The children are started before the first of them is updated, so no child's update
        // alters what another reads at its start.
        for (size_t i = 0; i < _actions.size(); ++i) {
            _running[i] = 1;
            _actions[i]->startWithTarget(_target);
        }
    }
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_running[i]) continue;
        FiniteTimeAction* a = _actions[i];
        const double duration = double(a->getDuration());
        // With durations 1 and 3 and time 2, the first child gets update(1) and stop() once and is
        // skipped from then on; the second gets 2 / 3.
        if (time + kTimeEpsilon >= duration) {
            a->update(1.f);
            if (gen != _generation) return;
            // Cleared before stop(), so that a nested Spawn::stop() passes over this child.
            _running[i] = 0;
            a->stop();
            if (gen != _generation) return;
        } else if (duration > 0) {
            a->update(float(time / duration));
            if (gen != _generation) return;
        }
    }
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return makeAutoreleased<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    _inner = action;
    _times = times;
    _cycle = double(action->getDuration());
    _total = _cycle * double(times);
    return initWithDuration(float(_total));
}

// The inner action is cloned too, because it holds the state of its own run.
Repeat* Repeat::clone() const { return create(_inner->clone(), _times); }
Repeat* Repeat::reverse() const { return create(_inner->reverse(), _times); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_generation;
    _completed = 0;
    _current = false;
}

void Repeat::stop() {
    ++_generation;
    if (_current) {
        _current = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::step(float dt) {
    advanceElapsed(dt);
    updateAt(isDone() ? _total : _elapsed);
}

// A forever repeat has no end, so step() keeps passing the elapsed time.
bool Repeat::isDone() const { return _times != kRepeatForever && _elapsed + kTimeEpsilon >= _total; }

void Repeat::update(float t) { updateAt(t >= 1.f ? _total : double(t) * _total); }

void Repeat::updateAt(double time) {
    const unsigned gen = _generation;
    // From a fresh start with a cycle of 0.5 and time 1.2, two cycles finish in this call and the
    // third gets (1.2 - 1.0) / 0.5 = 0.4.
    while (_completed < _times) {
        // Cycle starts are multiples of the cycle length, so the phase never drifts.
        const double start = double(_completed) * _cycle;
        if (!_current) {
            _current = true;
            _inner->startWithTarget(_target);
        }
        if (time + kTimeEpsilon >= start + _cycle) {
            _inner->update(1.f);
            if (gen != _generation) return;
            _current = false;
            _inner->stop();
            if (gen != _generation) return;
            ++_completed;
            // A cycle of zero length passes the finish test at once, so without this return the
            // loop would run on up to _times. A finite repeat of zero length does run its cycles
            // in one call.
            if (_cycle <= 0 && _times == kRepeatForever) return;  // one empty cycle per frame
            continue;
        }
        if (_cycle > 0) _inner->update(float((time - start) / _cycle));
        return;
    }
}

}  // namespace eng
