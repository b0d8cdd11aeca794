/*
 * Loops one inner action without end, driven by step() alone. Elapsed time keeps growing, and the
 * number of finished cycles gives the start of the running one. Within a step, each cycle that has
 * run out gets its final update and a stop before the next begins. startWithTarget() and stop()
 * change the generation, which makes a step still in progress give up.
 */
#include "engine/actions/RepeatForever.h"

namespace eng {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) { return makeAutoreleased<RepeatForever>(action); }

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) return false;
    action->retain();
    _inner = action;
    return initWithDuration(action->getDuration());
}

RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }
RepeatForever* RepeatForever::reverse() const { return create(_inner->reverse()); }

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_generation;
    _completed = 0;
    _current = false;
}

void RepeatForever::stop() {
    ++_generation;
    // Stops the inner action only if a cycle is open, clearing the flag first so a nested call
    // cannot repeat it.
    if (_current) {
        _current = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    advanceElapsed(dt);
    const unsigned gen = _generation;
    const double cycle = double(_inner->getDuration());
    for (;;) {
        if (!_current) {
            _current = true;
            _inner->startWithTarget(_target);
        }
        const double start = double(_completed) * cycle;
        // With a cycle of 0.5, one cycle finished and 1.2 elapsed, the second ends here and the
        // third gets (1.2 - 1.0) / 0.5 = 0.4.
        if (_elapsed + kTimeEpsilon >= start + cycle) {
            _inner->update(1.f);
            if (gen != _generation) return;
            _current = false;
            _inner->stop();
            if (gen != _generation) return;
            ++_completed;
            // Without this return the loop would never leave, since a zero-length cycle is over as
            // soon as it starts.
            if (cycle <= 0) return;  // zero-length cycles: one per frame
            continue;
        }
        _inner->update(float((_elapsed - start) / cycle));
        return;
    }
}

}  // namespace eng
