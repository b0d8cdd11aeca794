// Runs an action a counted number of times back to back, each cycle starting exactly where the
// last one ended. The count goes up to 4294967295, which in practice runs until stopped.
// An action of zero length runs all its cycles in the frame the repeat starts.
#pragma once
#include <cstdint>

#include "engine/actions/Action.h"

namespace eng {

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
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

    FiniteTimeAction* _inner = nullptr;  // retained
    unsigned _times = 0;
    double _cycle = 0;       // duration of one cycle
    double _total = 0;
    uint64_t _completed = 0;  // finished cycles
    bool _current = false;    // the running cycle has been started
    unsigned _generation = 0;
};

}  // namespace eng
