// Blinks a node a number of times; at the end (or when stopped) the node gets back the
// visibility it had when the blink started.
#pragma once
#include "engine/actions/Action.h"

namespace eng {

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);
    bool init(float duration, unsigned times);
    Blink* clone() const override;
    Blink* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    unsigned _times = 1;
    bool _originalVisible = true;
};

}  // namespace eng
