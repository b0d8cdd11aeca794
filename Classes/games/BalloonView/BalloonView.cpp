/*
 * Runs an endless balloon scene. init draws the sky, frame and two starting balloons, then calls
 * GeneratBallon, which makes a balloon and re-arms itself through a delayed action on Phone_Body.
 * makeBalloon hands each balloon to Balloons, which supplies its rise and later finds it under a
 * tap for pop. A balloon's colour number travels in its opacity, so pop can pick the burst colour
 * from the sprite alone.
 */
#include "Classes/games/BalloonView/BalloonView.h"

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/Pictures.h"
#include "Classes/shell/Setting_panel.h"
#include "engine/Actions.h"
#include "engine/core/Trace.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"

const eng::Color3B BalloonView::kColours[kColourCount] = {
    {52, 52, 52},  {202, 15, 24}, {162, 57, 148}, {0, 131, 204},   {211, 71, 30},  {187, 37, 79},
    {18, 157, 106}, {247, 179, 48}, {255, 159, 108}, {138, 39, 213}, {75, 156, 60}, {118, 39, 15},
};

namespace {
const eng::Vec2 kCentre(320, 568);

eng::FiniteTimeAction* swayBySkew() {
    return eng::Sequence::create({eng::SkewTo::create(0.2f, -5, -5), eng::SkewTo::create(0.2f, 0, 0),
                                  eng::SkewTo::create(0.2f, 5, -5), eng::SkewTo::create(0.2f, 0, 0)});
}

// The four turns add up to zero (-6 + 6 + 6 - 6), so repeating this relative action forever does
// not make the balloon drift round.
eng::FiniteTimeAction* swayByRotation() {
    return eng::Sequence::create({eng::RotateBy::create(0.25f, -6), eng::RotateBy::create(0.25f, 6),
                                  eng::RotateBy::create(0.25f, 6), eng::RotateBy::create(0.25f, -6)});
}
}  // namespace

eng::Scene* BalloonView::createScene() { return eng::createLayerScene<BalloonView>(); }

bool BalloonView::init() {
    if (!GameFrame::init()) return false;

    Pictures::add(this, "Baloon_background.png", kCentre, 0);
    FrameLayout layout;
    layout.screenZ = FrameLayout::kNone;  // the sky takes its place
    layout.topBarZ = 3;
    layout.frameZ = 3;
    layout.backZ = 3;
    layout.bodyZ = FrameLayout::kNone;  // added after the balloons
    layout.panelZ = FrameLayout::kNone;
    buildFrame(layout);

    makeBalloon(Sway::Skew);
    makeBalloon(Sway::Skew);
    // Loaded once at start, off screen; it finishes and removes itself.
    eng::ParticleSystem* warmUp = eng::ParticleSystem::create("Balloon_blast.plist");
    warmUp->setPosition(eng::Vec2(-200, -5000));
    addChild(warmUp, 0);

    addPhoneBody(kBodyZ);
    Panel = Setting_panel::create();
    addChild(Panel, 3);

    // Needs the phone body added above, because the timer for the next balloon runs on it.
    GeneratBallon();
    registerListeners();
    fitToScreen();
    return true;
}

eng::Sprite* BalloonView::makeBalloon(Sway sway) {
    const int k = int(GameRandom::mod(kColourCount));
    eng::Sprite* balloon = eng::Sprite::create(Pictures::numbered("Baloon%d.png", k + 1));
    const float x = 100 + 530 * GameRandom::between(0, 1);
    const float y = -200 - 20 * GameRandom::between(0, 1);
    balloon->setPosition(eng::Vec2(x, y));
    balloon->setTag(Next_Tag);
    // With k = 3 the picture is Baloon4.png and the opacity 251; pop gets the number back as 255 -
    // 251 = 4 and reads kColours[3].
    balloon->setOpacity(uint8_t(254 - k));
    balloon->setAnchorPoint(eng::Vec2(0.5f, 0.1f));
    addChild(balloon, 0);

    eng::Sprite* thread = eng::Sprite::create("Baloon_thread.png");
    thread->setAnchorPoint(eng::Vec2(1, 0));
    const eng::Size size = balloon->getContentSize();
    // The string's bottom right corner is placed here: a string 100 high starts at y -90 and ends
    // at 10, tucked behind the balloon's lower edge.
    thread->setPosition(eng::Vec2(size.width / 2 + 2, -40 - thread->getContentSize().height / 2));
    balloon->addChild(thread, -1);

    balloon->runAction(
        eng::Repeat::create(sway == Sway::Skew ? swayBySkew() : swayByRotation(), eng::kRepeatForever));
    const float riseTime = 4.7f + 1.3f * GameRandom::between(0, 1);
    balloon->runAction(Balloons.rise(balloon, riseTime, eng::Vec2(x, kRiseTop)));
    Balloons.add(balloon);
    ++Next_Tag;
    return balloon;
}

void BalloonView::GeneratBallon() {
    makeBalloon(Sway::Rotate);
    const float wait = 0.4f + 0.7f * GameRandom::between(0, 1);
    Phone_Body->runAction(
        eng::Sequence::create({eng::DelayTime::create(wait), eng::CallFunc::create([this] { GeneratBallon(); })}));
}

void BalloonView::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    // The back button is tried first and the top bar swallows what is left, so a balloon hidden
    // under the bar cannot be popped.
    if (tapBackButton() || onTopBar(touchPoint)) return;
    if (eng::Sprite* balloon = Balloons.newestAt(touchPoint)) pop(balloon);
}

void BalloonView::pop(eng::Sprite* balloon) {
    GameKit::playEffect("Ballon.mp3");
    // Ends the sway and the rise. This has to precede Balloons.pop, or it would also cancel the
    // shrinking started there.
    balloon->stopAllActions();

    eng::ParticleSystem* burst = eng::ParticleSystem::create("Balloon_blast.plist");
    burst->setPosition(eng::Vec2(balloon->getPositionX() + 2, balloon->getPositionY()));
    addChild(burst, 0);
    burst->runAction(eng::JumpBy::create(0.12f, eng::Vec2(0, 0), 50, 1));

    // Read before Balloons.pop changes the opacity to 240, which would give colour 15 and index
    // 14, past the twelve entries.
    const int opacity = balloon->getOpacity();
    const int colourNo = 255 - opacity;
    eng::log("ColorNo....%d Oppp%d", colourNo, opacity);
    const eng::Color4F colour(kColours[colourNo - 1], 1.f);
    burst->setStartColor(colour);
    burst->setEndColor(colour);

    Balloons.pop(balloon);
}
