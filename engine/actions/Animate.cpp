/*
 * Maps progress to a frame unit, counted across all loops, and sets the sprite's frame when that
 * unit changes. startWithTarget finds the sprite and may save its current picture, update shows
 * the frames, and stop puts a saved picture back before it lets go of the sprite.
 */
#include "engine/actions/Animate.h"

#include <cmath>

#include "engine/scene/Sprite.h"

namespace eng {

Animate* Animate::create(Animation* animation) { return makeAutoreleased<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    _animation = animation;
    return initWithDuration(animation->getDuration());
}

Animate* Animate::clone() const { return create(_animation); }

Animate* Animate::reverse() const {
    Animation* backwards = Animation::create();
    const auto& frames = _animation->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) backwards->addFrame(*it);
    backwards->setDelayPerUnit(_animation->getDelayPerUnit());
    backwards->setLoops(_animation->getLoops());
    backwards->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(backwards);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    // No unit equals -1, so the first update sets a frame even when it is unit 0.
    _shown = -1;
    _original.reset();
    if (_sprite && _animation->getRestoreOriginalFrame())
        _original.emplace(_sprite->getTexture(), _sprite->getTextureRect(), _sprite->getFileName());
}

void Animate::stop() {
    if (_sprite && _original) _sprite->setSpriteFrame(*_original);
    _original.reset();
    _sprite = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    const auto& frames = _animation->getFrames();
    if (!_sprite || frames.empty()) return;
    const long long units = (long long)frames.size() * (long long)_animation->getLoops();
    if (units <= 0) return;
    // Progress 1 or a zero delay shows the last unit.
    long long unit = units - 1;
    const double delay = double(_animation->getDelayPerUnit());
    if (t < 1.f && delay > 0) {
        // A frame boundary reached within the timing tolerance counts as reached.
        double time = double(t) * double(_duration);
        // With 4 frames, 2 loops, delay 0.1 and duration 0.8, t = 0.625 is time 0.5, hence unit 5
        // and, by the modulo below, frame 1.
        unit = (long long)std::floor((time + kTimeEpsilon) / delay);
        if (unit < 0) unit = 0;
        if (unit > units - 1) unit = units - 1;
    }
    if (unit == _shown) return;
    _shown = unit;
    _sprite->setSpriteFrame(frames[size_t(unit % (long long)frames.size())]);
}

}  // namespace eng
