/*
 * Plays one inner action a set number of times on a single timeline. Both step() and update() turn
 * their input into a time in seconds and hand it to updateAt(), which starts, advances and stops
 * the inner action cycle by cycle. The count of finished cycles only grows during a run, so time
 * must not go backwards until startWithTarget() resets it.
 */
#include "engine/actions/Repeat.h"

namespace eng {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return makeAutoreleased<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    action->retain();
    _inner = action;
    _times = times;
    _cycle = double(action->getDuration());
    _total = _cycle * double(times);
    return initWithDuration(float(_total));
}

Repeat::~Repeat() {
    if (_inner) _inner->release();
}

Repeat* Repeat::clone() const { return create(_inner->clone(), _times); }
Repeat* Repeat::reverse() const { return create(_inner->reverse(), _times); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A changed generation tells an updateAt() still on the call stack that its run is over.
    ++_generation;
    _completed = 0;
    _current = false;
}

void Repeat::stop() {
    ++_generation;
    // The flag is cleared before the inner stop, so a nested stop() does not stop the inner action
    // twice.
    if (_current) {
        _current = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::step(float dt) {
    advanceElapsed(dt);
    // Once done, the exact total is passed, so the last cycle gets its final update in this step.
    updateAt(isDone() ? _total : _elapsed);
}

bool Repeat::isDone() const { return _elapsed + kTimeEpsilon >= _total; }

void Repeat::update(float t) { updateAt(t >= 1.f ? _total : double(t) * _total); }

void Repeat::updateAt(double time) {
    const unsigned gen = _generation;
    while (_completed < _times) {
        // Cycle starts are multiples of the cycle length, so the phase never drifts.
        const double start = double(_completed) * _cycle;
        if (!_current) {
            _current = true;
            _inner->startWithTarget(_target);
        }
        // A long frame can finish several cycles. With a cycle of 2, one cycle finished and time
        // 4.5, the second ends here, then the third gets (4.5 - 4) / 2 = 0.25.
        if (time + kTimeEpsilon >= start + _cycle) {
            _inner->update(1.f);
            // The inner update may have stopped or restarted this repeat; its state then belongs
            // to that call and must not be touched.
            if (gen != _generation) return;
            _current = false;
            _inner->stop();
            if (gen != _generation) return;
            ++_completed;
            continue;
        }
        if (_cycle > 0) _inner->update(float((time - start) / _cycle));
        return;
    }
}

}  // namespace eng
