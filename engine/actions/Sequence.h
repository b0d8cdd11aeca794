// Runs actions one after another. Time is absolute: what is left of a frame after one action
// ends goes to the next, so chained delays add up exactly, and instant actions in a row all
// fire in the frame that reaches them. Time only moves forward (it is clamped to the end).
#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace eng {

class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    Sequence* clone() const override;
    // The reversed actions in reverse order.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float t) override;
    const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

private:
    void updateAt(double time);

    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<double> _starts;              // start time of each action
    double _total = 0;
    size_t _index = 0;           // first action not yet finished
    bool _current = false;       // _actions[_index] has been started
    unsigned _generation = 0;    // bumped by start/stop, so a callback that stops us is noticed
};

}  // namespace eng
