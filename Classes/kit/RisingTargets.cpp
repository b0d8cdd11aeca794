/*
 * Keeps the tappable objects in order of age and drops each from the list before its action
 * removes it from the scene. That order matters because the list holds plain pointers that do not
 * keep a sprite alive.
 */
#include "Classes/kit/RisingTargets.h"

#include <algorithm>

#include "engine/Actions.h"
#include "engine/scene/Sprite.h"

eng::FiniteTimeAction* RisingTargets::rise(eng::Sprite* object, float seconds, const eng::Vec2& target) {
    return eng::Sequence::create({eng::MoveTo::create(seconds, target),
                                  eng::CallFunc::create([this, object] { forget(object); }), eng::RemoveSelf::create()});
}

eng::Sprite* RisingTargets::newestAt(const eng::Vec2& point) const {
    // Walks from the back, where add puts new objects, so the newest match wins.
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        eng::Sprite* object = *it;
        if (object->getPositionY() <= kHighestTap && object->getOpacity() != kPopped &&
            object->getBoundingBox().containsPoint(point))
            return object;
    }
    return nullptr;
}

void RisingTargets::pop(eng::Sprite* object) {
    object->setOpacity(kPopped);
    forget(object);
    // Removed once shrunk: a popped object left at scale 0 would stay in the scene for good.
    object->runAction(eng::Sequence::create({eng::ScaleTo::create(kShrinkTime, 0), eng::RemoveSelf::create()}));
}

void RisingTargets::forget(const eng::Sprite* object) {
    // Finding nothing is normal: a rise can end during the shrink of an object that pop already
    // dropped.
    auto it = std::find(live.begin(), live.end(), object);
    if (it != live.end()) live.erase(it);
}
