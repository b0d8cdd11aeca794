/*
 * Keeps rockets rising from below the screen and bursts one when it is touched. init builds the
 * scene and launches the first rocket; from then on GeneratCracker re-arms itself through a
 * delayed action on Phone_Body. Rockets holds the flying sprites: a launch adds to it, a touch
 * asks it for the newest rocket under the finger, and burst hands that rocket back for removal.
 */
#include "Classes/games/Fire_Crackers/Fire_Crackers.h"

#include <cmath>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/HitDetectHelper.h"
#include "Classes/kit/Pictures.h"
#include "Classes/shell/Setting_panel.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"

const eng::Vec2 Fire_Crackers::kFusePoint(32, 108);
const eng::Color3B Fire_Crackers::kSparkColours[kSparkCount] = {
    {229, 16, 29}, {247, 97, 29}, {248, 210, 55}, {1, 183, 51},    {164, 14, 137},
    {1, 146, 36},  {156, 37, 244}, {81, 197, 198}, {255, 255, 255},
};

namespace {
const eng::Vec2 kCentre(320, 568);
}

eng::Scene* Fire_Crackers::createScene() { return eng::createLayerScene<Fire_Crackers>(); }

bool Fire_Crackers::init() {
    if (!GameFrame::init()) return false;

    Pictures::add(this, "Crackers_bg.png", kCentre, 0);
    FrameLayout layout;
    layout.screenZ = FrameLayout::kNone;  // the night sky takes its place
    layout.topBarZ = 3;
    layout.frameZ = 3;
    layout.backZ = 3;
    layout.bodyZ = 3;
    layout.panelZ = FrameLayout::kNone;  // added after the touch listener
    buildFrame(layout);

    // Uses Phone_Body for its timer, so it has to follow buildFrame.
    GeneratCracker();
    registerListeners();
    Panel = Setting_panel::create();
    addChild(Panel, 3);
    fitToScreen();
    return true;
}

void Fire_Crackers::GeneratCracker() {
    const int k = int(GameRandom::mod(kRocketCount));
    eng::Sprite* rocket = eng::Sprite::create(Pictures::numbered("Crackers_%d.png", k + 1));
    const float x = 100 + 530 * GameRandom::between(0, 1);
    const float y = -200 - 20 * GameRandom::between(0, 1);
    rocket->setPosition(eng::Vec2(x, y));
    rocket->setTag(Next_Tag);
    // k runs from 0 to 8, so a launch starts between 254 and 246, clear of the 240 that marks a
    // burst rocket.
    rocket->setOpacity(uint8_t(254 - k));
    rocket->setAnchorPoint(eng::Vec2(0.5f, 0.1f));
    addChild(rocket, 0);

    // Endless; it goes with its rocket.
    eng::ParticleSystem* fuse = eng::ParticleSystem::create("Crecker_fiar.plist");
    fuse->setPosition(kFusePoint);
    fuse->setPositionType(eng::ParticleSystem::PositionType::GROUPED);
    rocket->addChild(fuse);

    const float targetX = 100 + 700 * GameRandom::between(0, 1);
    const float angle = std::atan2(kTargetY - y, targetX - x);
    eng::log("angle....%f", angle);
    // atan2 counts anticlockwise from the x axis, rotation clockwise from upright: a vertical path
    // (90 degrees) gives 0, and one from (100, -200) to (800, 1250), about 64.2 degrees, gives
    // 25.8.
    rocket->setRotation(90 - angle * 57.29578f);

    const float flight = 2.9f + 0.6f * GameRandom::between(0, 1);
    rocket->runAction(Rockets.rise(rocket, flight, eng::Vec2(targetX, kTargetY)));
    Rockets.add(rocket);
    ++Next_Tag;

    const float wait = 0.4f + 0.5f * GameRandom::between(0, 1);
    // The timer sits on the phone body because burst stops the rocket's own actions, which would
    // break the chain of launches.
    Phone_Body->runAction(
        eng::Sequence::create({eng::DelayTime::create(wait), eng::CallFunc::create([this] { GeneratCracker(); })}));
}

bool Fire_Crackers::onTopBar(eng::Touch* touch) const {
    const eng::Vec2 world = eng::Director::getInstance()->convertToGL(touch->getLocationInView());
    return HitDetectHelper::hitTest(Top_Bar, Top_Bar->convertToNodeSpace(world));
}

bool Fire_Crackers::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    // Still true, so that onTouchEnded follows and can serve the back button.
    if (onTopBar(touch)) return true;
    if (eng::Sprite* rocket = Rockets.newestAt(touchPoint)) burst(rocket);
    return true;
}

void Fire_Crackers::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    tapBackButton();
}

// The flight is stopped first, so that its ending cannot run on a rocket being removed. The sparks
// join the layer, not the rocket, and so outlast it.
void Fire_Crackers::burst(eng::Sprite* rocket) {
    // The mask gives 0 to 3, hence files 1 to 4; sound and sparks are drawn separately and need
    // not share a number.
    GameKit::playEffect(Pictures::numbered("Crackers_%d.mp3", int(eng::Random::next() & 3) + 1));
    rocket->stopAllActions();

    eng::ParticleSystem* sparks =
        eng::ParticleSystem::create(Pictures::numbered("Cracker_Bls_%d.plist", int(eng::Random::next() & 3) + 1));
    sparks->setPosition(touchPoint);
    addChild(sparks, 0);
    // The jump is back at its start after 0.12 s while the move goes on, so the sparks end 30
    // below the touch.
    sparks->runAction(eng::Spawn::create({eng::MoveBy::create(0.2f, eng::Vec2(0, -30)),
                                          eng::JumpBy::create(0.12f, eng::Vec2(0, 0), 50, 1)}));

    const eng::Color4F colour(kSparkColours[GameRandom::mod(kSparkCount)], 1.f);
    sparks->setStartColor(colour);
    sparks->setEndColor(colour);

    Rockets.pop(rocket);
}
