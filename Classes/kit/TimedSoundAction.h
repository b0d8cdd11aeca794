// A sound effect inside a timed action: it starts when a sequence reaches the action and is
// cut off when the action's duration ends or the action is stopped.
#pragma once
#include <string>

#include "engine/Actions.h"

class TimedSoundAction : public eng::ActionInterval {
public:
    static TimedSoundAction* create(const std::string& fileName, double duration);
    bool init(const std::string& fileName, double duration);

    void startWithTarget(eng::Node* target) override;
    void stop() override;
    void update(float t) override { (void)t; }
    TimedSoundAction* clone() const override;
    TimedSoundAction* reverse() const override;

    const std::string& getFileName() const { return _fileName; }
    unsigned getID() const { return _effectId; }

private:
    std::string _fileName;
    unsigned _effectId = 0;
};
