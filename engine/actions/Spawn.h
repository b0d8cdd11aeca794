// Runs actions side by side; it lasts as long as its longest action, and each shorter one ends
// (final state, then stop) at its own time.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace eng {

class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    void update(float t) override;
    const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

private:
    void updateAt(double time);

    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<char> _running;               // started and not yet stopped
    double _total = 0;
    bool _started = false;
    unsigned _generation = 0;
};

}  // namespace eng
