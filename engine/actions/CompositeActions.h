// Actions made of actions: one after another, side by side, and repeated.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Types.h"

namespace eng {

// Runs actions one after another. Time is absolute: what is left of a frame after one action
// ends goes to the next, so chained delays add up exactly, and instant actions in a row all
// fire in the frame that reaches them. Time only moves forward (it is clamped to the end).
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    // The reversed actions in reverse order.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float t) override;

private:
    void updateAt(double time);

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<double> _starts;  // start time of each action
    double _total = 0;
    size_t _index = 0;           // first action not yet finished
    bool _current = false;       // _actions[_index] has been started
    unsigned _generation = 0;    // bumped by start/stop, so a callback that stops us is noticed
};

// Runs actions side by side; it lasts as long as its longest action, and each shorter one ends
// (final state, then stop) at its own time.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float t) override;

private:
    void updateAt(double time);

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<char> _running;  // started and not yet stopped
    double _total = 0;
    bool _started = false;
    unsigned _generation = 0;
};

// Runs an action a counted number of times back to back, each cycle starting exactly where the
// last one ended. With the count kRepeatForever it runs until stopped (and an action of zero
// length then runs once per frame); any other count of a zero-length action runs all its
// cycles in the frame the repeat starts.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return _inner; }
    unsigned getTimes() const { return _times; }

private:
    void updateAt(double time);

    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 0;
    double _cycle = 0;       // duration of one cycle
    double _total = 0;
    uint64_t _completed = 0;  // finished cycles
    bool _current = false;    // the running cycle has been started
    unsigned _generation = 0;
};

}  // namespace eng
