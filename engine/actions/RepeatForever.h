// Runs an action again and again until stopped; each cycle starts exactly where the last one
// ended, so the phase holds over any number of cycles. It is run on a node directly, not inside
// a sequence or spawn (it never ends). An action of zero length runs once per frame.
#pragma once
#include <cstdint>

#include "engine/actions/Action.h"

namespace eng {

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    ~RepeatForever() override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void update(float t) override { (void)t; }
    FiniteTimeAction* getInnerAction() const { return _inner; }

private:
    FiniteTimeAction* _inner = nullptr;  // retained
    uint64_t _completed = 0;
    bool _current = false;
    unsigned _generation = 0;
};

}  // namespace eng
