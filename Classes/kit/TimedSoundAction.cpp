/*
 * Ties a sound effect to an interval action: starting the action plays the file and stores the
 * effect's id, and stopping the action stops that id.
 */
#include "Classes/kit/TimedSoundAction.h"

#include "Classes/kit/GameKit.h"
#include "engine/audio/AudioEngine.h"

TimedSoundAction* TimedSoundAction::create(const std::string& fileName, double duration) {
    return eng::makeAutoreleased<TimedSoundAction>(fileName, duration);
}

bool TimedSoundAction::init(const std::string& fileName, double duration) {
    if (!initWithDuration(static_cast<float>(duration))) return false;
    _fileName = fileName;
    return true;
}

void TimedSoundAction::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    _effectId = GameKit::playEffect(_fileName);
}

void TimedSoundAction::stop() {
    eng::ActionInterval::stop();
    // Harmless when the effect has already ended by itself.
    eng::AudioEngine::stopEffect(_effectId);
}

TimedSoundAction* TimedSoundAction::clone() const { return create(_fileName, getDuration()); }

// The sound is not played backwards; the reverse is the same action as a clone, with the same file
// and duration.
TimedSoundAction* TimedSoundAction::reverse() const { return create(_fileName, getDuration()); }
