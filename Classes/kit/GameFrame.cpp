/*
 * Holds the phone-shaped frame of a scene and runs its shared input lock, back navigation and win
 * sequence. Init loads the casing picture, then buildFrame creates the sprites that later calls
 * rely on; a sprite left out stays null and the helpers test for that. Phone_Body doubles as a
 * clock: its running actions are the input lock, and the celebration's FullScreen call waits on it
 * too. A win goes from ViewDone to celebrate, which starts parallel timelines on the glow, the dim
 * sheet, the body and the scheduler.
 */
#include "Classes/kit/GameFrame.h"

#include <cstdio>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/Pictures.h"
#include "Classes/kit/PlayTime.h"
#include "Classes/shell/AppDelegate.h"
#include "Classes/shell/GameGlobals.h"
#include "Classes/shell/LevelScreen.h"
#include "Classes/shell/Loading_Screen.h"
#include "Classes/shell/Setting_panel.h"
#include "engine/audio/AudioEngine.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/TransitionFade.h"

namespace {
const eng::Vec2 kCentre(320, 568);
const eng::Vec2 kBackButtonPos(82.77f, 1032.21f);

// Maps kNone to a null pointer, so the member it is assigned to also tells later code whether the
// sprite exists.
eng::Sprite* addFrameSprite(eng::Node* layer, const char* file, const eng::Vec2& pos, int z) {
    return z == FrameLayout::kNone ? nullptr : Pictures::add(layer, file, pos, z);
}
}  // namespace

// Reads Selected_Phone at each call: if it changed between init and addPhoneBody, the picture
// loaded first would not be the one shown.
std::string GameFrame::phoneBodyFile() { return Pictures::numbered("Main_Phone_%d.png", Selected_Phone); }

bool GameFrame::init() {
    // The casing is the largest picture of every frame. Loaded first, its decode is over
    // before the scene's other pictures hold their memory: that coexistence was the peak of a
    // scene change.
    eng::TextureCache::instance().addImage(phoneBodyFile());
    return eng::Layer::init();
}

namespace {
constexpr float kPlayTick = 1.f;
}

void GameFrame::onExit() {
    if (countsAsPlay) PlayTime::keep();  // a game ends: its play time is worth keeping
    TouchLayer::onExit();
}

void GameFrame::buildFrame(const FrameLayout& layout) {
    // Once a second of the scene shown (the callback is handed the last frame's length).
    schedule(
        [this](float) {
            // The flag is read at each tick, so a scene may set it before or after buildFrame.
            if (countsAsPlay) PlayTime::count(kPlayTick, isLocked());
        },
        "play time", kPlayTick);
    Phone_Screen = addFrameSprite(this, "Phone_SCREEN.png", kCentre, layout.screenZ);
    Top_Bar = addFrameSprite(this, "Phone_Top_blue.png", layout.topBarPos, layout.topBarZ);
    Phone_Frame = addFrameSprite(this, "Phone_Frame.png", layout.framePos, layout.frameZ);
    Back_Btn = addFrameSprite(this, "Phone_Top_Back.png", kBackButtonPos, layout.backZ);
    if (layout.bodyZ != FrameLayout::kNone) addPhoneBody(layout.bodyZ);
    if (layout.panelZ != FrameLayout::kNone) {
        Panel = Setting_panel::create();
        addChild(Panel, layout.panelZ);
    }
}

// Phone_Body must exist before the first lockInput or celebrate; until then a lock request does
// nothing and isLocked is false.
eng::Sprite* GameFrame::addPhoneBody(int z) {
    Phone_Body = Pictures::add(this, phoneBodyFile(), kCentre, z);
    return Phone_Body;
}

void GameFrame::onKeyReleased(eng::KeyCode keyCode, eng::Event*) {
    if (keyCode == eng::KeyCode::KEY_BACK) goBackToLoading();
}

void GameFrame::goBackToLoading() {
    // Stopping comes before the tap sound, which would otherwise be cut off with the rest.
    eng::AudioEngine::stopAllEffects();
    GameKit::playEffect("Btn_tap.mp3");
    eng::Director::getInstance()->replaceScene(Loading_Screen::createScene());
}

bool GameFrame::isLocked() const { return Phone_Body && Phone_Body->getNumberOfRunningActions() > 0; }

// Delays run side by side and do not add up: a 2 s lock asked for during the first second of a 5 s
// one changes nothing, because isLocked waits for the last action to end.
void GameFrame::lockInput(float seconds) {
    if (Phone_Body) Phone_Body->runAction(eng::DelayTime::create(seconds));
}

bool GameFrame::tapBackButton(const std::function<void()>& extraSteps, BackButtonLeads leads) {
    // The default pulse takes 0.2 s down and 0.2 s back, so a second tap within 0.4 s returns
    // false and the caller goes on as if the button had not been hit.
    if (!Back_Btn || !GameKit::tappedIdle(Back_Btn, touchPoint)) return false;  // its pulse is the debounce
    if (extraSteps) extraSteps();
    GameKit::playEffect("Btn_tap.mp3");
    Back_Btn->runAction(GameKit::pulse());
    if (leads == BackButtonLeads::HostDialog)
        AppDelegate::OpenKeyBackDialog();
    else
        eng::Director::getInstance()->replaceScene(
            eng::TransitionFade::create(0.3f, &LevelScreen::createScene, eng::Color3B::WHITE));
    return true;
}

// Only the height is compared, whatever the x. With the box's top edge at 1136, for instance,
// points from y = 1014 upwards count.
bool GameFrame::onTopBar(const eng::Vec2& point) const {
    // The bar is drawn in the upper 122 rows of its picture; its shadow's clear margin is below.
    constexpr float kDrawnHeight = 122;
    return Top_Bar && Top_Bar->isVisible() && point.y >= Top_Bar->getBoundingBox().getMaxY() - kDrawnHeight;
}

eng::Sprite* GameFrame::addHintHand(const eng::Vec2& position) {
    eng::Sprite* hand = eng::Sprite::create("Ind_Hand.png");
    hand->setPosition(position);
    hand->setVisible(false);
    addChild(hand, 10);
    return hand;
}

// The hand stays hidden for 1.5 s, then squashes to 0.9 of its height and back in a 0.4 s cycle.
// The endless repeat has to come last, since no step after it would be reached;
// GameKit::dismissHintHand ends it.
void GameFrame::runHintTap(eng::Sprite* hand) {
    hand->runAction(eng::Sequence::create(
        {eng::DelayTime::create(1.5f), eng::Show::create(),
         eng::Repeat::create(eng::Sequence::create({eng::ScaleTo::create(0.2f, 1.0f, 0.9f),
                                                    eng::ScaleTo::create(0.2f, 1.0f, 1.0f)}),
                             eng::kRepeatForever)}));
}

void GameFrame::addWinGlow(const std::string& file) {
    Win_Glow = eng::Sprite::create(file);
    Win_Glow->setPosition(kCentre);
    // Transparent but visible: celebrate only fades the opacity, so the glow must start from 0.
    Win_Glow->setOpacity(0);
    addChild(Win_Glow, 3);
}

void GameFrame::FullScreen(int) {
    if (fullScreenLocksInput) lockInput(3.5f);
    GameKit::playEffect("effect_clap.mp3");
    GameKit::playEffect("Odd_One_Out_Particle.mp3");
    lockInput(3.5f);
    eng::ParticleSystem* confetti = eng::ParticleSystem::create("FullScreen.plist");
    confetti->setPosition(kCentre);
    addChild(confetti, 3);
}

void GameFrame::ViewDone() { celebrate(GameKit::kStandardCelebration); }

// Returns at once; the steps play out over the following seconds. In the standard form the dim
// sheet darkens from 1.0 to 1.3 s and hides at 5.6 s, just as the glow begins to rise to its peak
// at 5.85 s, when the puzzle changes.
void GameFrame::celebrate(const GameKit::Celebration& how) {
    if (how.lock > 0) lockInput(how.lock);
    if (how.glow && Win_Glow) {
        eng::Sprite* glow = Win_Glow;
        // Standard timing: full at 5.85 s, held until 6.1 s, down to 80 at 6.35 s. The opacity is
        // then reset to 0 while the sprite is hidden, so it ends visible but transparent, ready
        // for the next win. nextPuzzleAt must not be below kGlowFade, or the first delay would be
        // negative.
        Win_Glow->runAction(eng::Sequence::create(
            {eng::DelayTime::create(how.nextPuzzleAt - GameKit::kGlowFade), eng::FadeTo::create(GameKit::kGlowFade, 255),
             eng::DelayTime::create(how.glowHold), eng::FadeTo::create(GameKit::kGlowFade, 80), eng::Hide::create(),
             eng::CallFunc::create([glow] { glow->setOpacity(0); }), eng::Show::create()}));
    }
    eng::Sprite* dim = eng::Sprite::create("Black_Image.png");
    dim->setPosition(kCentre);
    // Tinted black it darkens the screen without filling it once more.
    dim->setColor(eng::Color3B::BLACK);
    dim->setOpacity(0);
    addChild(dim, how.dimZ);
    dim->runAction(eng::Sequence::create({eng::DelayTime::create(1.0f), eng::FadeTo::create(0.3f, 180),
                                          eng::DelayTime::create(4.3f), eng::Hide::create(),
                                          // Gone once hidden, so an endless game does not pile up sheets.
                                          eng::RemoveSelf::create()}));
    // This wait is an action on the body as well, so input counts as locked until fullScreenAt
    // even in a form whose lock is 0.
    if (Phone_Body)
        Phone_Body->runAction(eng::Sequence::create(
            {eng::DelayTime::create(how.fullScreenAt), eng::CallFunc::create([this] { FullScreen(85); })}));
    scheduleOnce(
        [this](float) {
            // Tested when the time comes, so nextPuzzle may be assigned after the celebration
            // starts; an empty one is skipped.
            if (nextPuzzle) nextPuzzle();
        },
        "GameFrame.nextPuzzle", how.nextPuzzleAt);
}
