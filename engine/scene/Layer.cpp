/*
 * Makes a window-sized node placed by its lower-left corner but scaled about its middle.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"

namespace eng {

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

bool Layer::init() {
    _ignoreAnchor = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
