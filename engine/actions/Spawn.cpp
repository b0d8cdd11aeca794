/*
 * Drives a group of actions from one shared clock. Both step and update turn their input into a
 * time and hand it to updateAt, which starts the children on its first call, gives each its own
 * progress and stops it once its duration is reached. _running marks the children that still need
 * a stop, and _generation tells updateAt that a child's callback has stopped or restarted the
 * group.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/core/Trace.h"

namespace eng {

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
        // One retain per list entry, matched by one release in the destructor.
        a->retain();
        _actions.push_back(a);
        _total = std::max(_total, double(a->getDuration()));
    }
    // Sized after nulls are dropped, so both vectors share the same indexes.
    _running.assign(_actions.size(), 0);
    return initWithDuration(float(_total));
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : _actions) a->release();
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
        // Cleared before the call, so a nested stop does not stop this child twice.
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
        for (size_t i = 0; i < _actions.size(); ++i) {
            _running[i] = 1;
            _actions[i]->startWithTarget(_target);
        }
    }
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_running[i]) continue;
        FiniteTimeAction* a = _actions[i];
        const double duration = double(a->getDuration());
        // With durations 1 and 2, update(0.5) gives time 1: the first child gets 1 and is stopped,
        // the second gets 0.5.
        if (time + kTimeEpsilon >= duration) {
            a->update(1.f);
            // The child's callback may have stopped or restarted the group; going on would act on
            // outdated state.
            if (gen != _generation) return;
            _running[i] = 0;
            a->stop();
            if (gen != _generation) return;
        } else if (duration > 0) {
            a->update(float(time / duration));
            if (gen != _generation) return;
        }
    }
}

}  // namespace eng
