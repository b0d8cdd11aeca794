/*
 * Runs three lists once per frame: system hooks first, then per-target updates, then timers.
 * Callbacks may schedule or unschedule while a pass is running, so removal marks an entry and the
 * erasing waits for the sweep at the end of update(); outside a pass the unschedule calls sweep at
 * once. Updates and timers added during a pass are marked fresh and sit out the rest of it.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace eng {

namespace {
// Lets a timer fire when rounding leaves its elapsed time a hair short of the due time.
constexpr double kEpsilon = 1e-5;
}

Scheduler& Scheduler::instance() {
    static Scheduler s;
    return s;
}

Scheduler::Scheduler() {
    _system.reserve(8);
    _updates.reserve(64);
    _timers.reserve(256);
}

void Scheduler::addSystemUpdate(void (*fn)(float, void*), void* ctx) {
    for (auto& e : _system)
        if (e.ctx == ctx) return;
    _system.push_back(SystemEntry{fn, ctx});
}

void Scheduler::removeSystemUpdate(void* ctx) {
    for (auto& e : _system)
        if (e.ctx == ctx) e.fn = nullptr;
    _needsSweep = true;
    if (!_updating) sweep();
}

void Scheduler::scheduleUpdate(void* target, std::function<void(float)> fn, bool paused) {
    // One live update per target: a second request is dropped, its callback and paused flag
    // included. A dead entry doesn't count, so a target can unschedule and schedule again within
    // one pass.
    for (auto& u : _updates)
        if (u->target == target && !u->dead) return;
    _updates.push_back(std::make_unique<UpdateEntry>(UpdateEntry{target, std::move(fn), paused, false, _updating}));
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& u : _updates)
        if (u->target == target) u->dead = true;
    _needsSweep = true;
    if (!_updating) sweep();
}

void Scheduler::schedule(Callback fn, void* target, const std::string& key, float interval, unsigned repeat,
                         float delay, bool paused) {
    // Rescheduling replaces the old entry; the old one may be the call running right now.
    for (auto& t : _timers)
        if (!t->dead && t->target == target && t->key == key) t->dead = true;
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = std::max(0.0, double(interval));
    t->delay = std::max(0.0, double(delay));
    t->elapsed = 0;
    t->repeat = repeat;
    t->timesExecuted = 0;
    // The delay replaces the first interval: delay 2 with interval 0.5 fires at 2, 2.5, 3.
    t->useDelay = delay > 0;
    t->paused = paused;
    t->dead = false;
    t->fresh = _updating;
    _timers.push_back(std::move(t));
    _needsSweep = true;
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto& t : _timers)
        if (t->target == target && t->key == key) t->dead = true;
    _needsSweep = true;
    if (!_updating) sweep();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto& t : _timers)
        if (t->target == target) t->dead = true;
    for (auto& u : _updates)
        if (u->target == target) u->dead = true;
    _needsSweep = true;
    if (!_updating) sweep();
}

void Scheduler::unscheduleAll() {
    for (auto& t : _timers) t->dead = true;
    for (auto& u : _updates) u->dead = true;
    _needsSweep = true;
    if (!_updating) sweep();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    // Looks at timers alone; updates from scheduleUpdate() are not reported.
    for (auto& t : _timers)
        if (!t->dead && t->target == target && t->key == key) return true;
    return false;
}

// Changes the entries present now; later ones follow their own paused argument. A paused timer
// gathers no time, so it resumes with the elapsed part it had.
void Scheduler::pauseTarget(void* target) {
    for (auto& t : _timers)
        if (t->target == target) t->paused = true;
    for (auto& u : _updates)
        if (u->target == target) u->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    for (auto& t : _timers)
        if (t->target == target) t->paused = false;
    for (auto& u : _updates)
        if (u->target == target) u->paused = false;
}

void Scheduler::sweep() {
    if (!_needsSweep) return;
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const auto& t) { return t->dead; }),
                  _timers.end());
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const auto& u) { return u->dead; }),
                   _updates.end());
    _system.erase(std::remove_if(_system.begin(), _system.end(), [](const SystemEntry& e) { return !e.fn; }),
                  _system.end());
    _needsSweep = false;
}

void Scheduler::update(float dt) {
    _updating = true;
    for (size_t i = 0; i < _system.size(); ++i)
        if (_system[i].fn) _system[i].fn(dt, _system[i].ctx);

    size_t n = _updates.size();
    for (size_t i = 0; i < n && i < _updates.size(); ++i) {
        // The entry is allocated on its own, so this pointer survives the vector growing inside
        // the callback.
        UpdateEntry* u = _updates[i].get();
        if (u->dead || u->paused || u->fresh) continue;
        u->fn(dt);
    }

    // Taken after the updates ran, so it can include timers they added; the fresh flag holds those
    // back.
    n = _timers.size();
    for (size_t i = 0; i < n && i < _timers.size(); ++i) {
        Timer* t = _timers[i].get();
        if (t->dead || t->paused || t->fresh) continue;
        t->elapsed += double(dt);
        // Several calls may fall into one long frame.
        for (int guard = 0; guard < 1000 && !t->dead; ++guard) {
            double due = t->useDelay ? t->delay : t->interval;
            if (t->elapsed + kEpsilon < due) break;
            // Subtracting instead of zeroing carries the remainder over: interval 0.5 and dt 1.2
            // give two calls and leave 0.2.
            t->elapsed -= due;
            if (t->useDelay) t->useDelay = false;
            ++t->timesExecuted;
            // repeat counts the calls after the first: repeat 0 fires once, repeat 2 three times.
            bool last = t->repeat != kRepeatForever && t->timesExecuted > t->repeat;
            // Marked before the call, so the callback already finds the timer unscheduled and can
            // schedule the same key anew.
            if (last) t->dead = true;
            if (last) _needsSweep = true;
            // Timers are only marked dead during the pass, so the callable stays alive.
            t->fn(dt);
            if (t->interval <= 0 && !t->dead) break;  // every-frame timers run once per frame
        }
    }
    for (auto& u : _updates) u->fresh = false;
    for (auto& t : _timers) t->fresh = false;
    _updating = false;
    sweep();
}

}  // namespace eng
