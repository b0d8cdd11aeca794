// Plays a frame animation on a sprite: one frame per delay unit, looped as the animation says.
// With restore-original set, the sprite gets its picture from before the animation back when
// the action ends or is stopped. On a node that is not a sprite it does nothing.
#pragma once
#include <optional>

#include "engine/actions/Action.h"
#include "engine/scene/Animation.h"

namespace eng {

class Sprite;

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    Animate* clone() const override;
    // The same frames backwards.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return _animation; }

private:
    RefPtr<Animation> _animation;
    Sprite* _sprite = nullptr;
    std::optional<AnimationFrame> _original;
    long long _shown = -1;  // frame unit last shown
};

}  // namespace eng
