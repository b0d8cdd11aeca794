// The objects on screen in a rise-and-pop game (balloons, rockets), oldest first. A tap looks
// at these newest first, so overlapping objects give the latest one and the cost of a tap
// stays the same however long the child plays. An object leaves the list when it is popped
// or when its rise ends, and leaves the scene once it has shrunk or risen out of sight.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"

namespace eng {
class FiniteTimeAction;
class Sprite;
}  // namespace eng

class RisingTargets {
public:
    static constexpr uint8_t kPopped = 240;   // opacity of a popped object
    static constexpr float kHighestTap = 1100;  // an object whose y is above this is out of reach
    static constexpr float kShrinkTime = 0.1f;

    RisingTargets() { live.reserve(64); }  // no allocation while the usual dozen come and go

    void add(eng::Sprite* object) { live.push_back(object); }
    // For `object` to run: moves to `target` in `seconds`, then leaves the list and the scene.
    eng::FiniteTimeAction* rise(eng::Sprite* object, float seconds, const eng::Vec2& target);
    // The newest object whose bounding box holds `point` (layer space), whose y is at most
    // kHighestTap and that is not popped; null when there is none.
    eng::Sprite* newestAt(const eng::Vec2& point) const;
    // Marks the object popped, takes it off the list, shrinks it to 0 and removes it.
    void pop(eng::Sprite* object);

    size_t size() const { return live.size(); }

private:
    void forget(const eng::Sprite* object);

    std::vector<eng::Sprite*> live;  // not owned: the scene graph holds them
};
