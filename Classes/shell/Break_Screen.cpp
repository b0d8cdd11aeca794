/*
 * Ends play when the limit is reached: begin() fades to this scene, and init() builds it with the
 * back arrow hidden, the music stopped and one tune played. The touch and key handlers here lead
 * nowhere, so the way on is the cog that GrownUpGate::addEntry puts in the corner.
 */
#include "Classes/shell/Break_Screen.h"

#include "Classes/kit/GameKit.h"
#include "Classes/shell/GrownUpGate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Trace.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/text/Label.h"

eng::Scene* Break_Screen::createScene() { return eng::createLayerScene<Break_Screen>(); }

// Effects are silenced before the new scene is asked for, so the tune that init() starts is not
// cut off with them.
void Break_Screen::begin() {
    eng::log("play time: the limit is reached; time for a break");
    eng::AudioEngine::stopAllEffects();
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(0.8f, &Break_Screen::createScene, eng::Color3B::BLACK));
}

bool Break_Screen::init() {
    if (!GameFrame::init()) return false;
    countsAsPlay = false;
    FrameLayout layout;
    buildFrame(layout);
    Back_Btn->setVisible(false);  // no way out for a child
    eng::Sprite* phone = eng::Sprite::create("Break_Phone.png");
    phone->setPosition(eng::Vec2(320, 520));
    addChild(phone, 4);
    eng::Label* title = eng::Label::createWithTTF("Time for a break", "POETSENONE-REGULAR.TTF", 58);
    title->setTextColor(eng::Color4B(59, 42, 92, 255));
    title->setPosition(eng::Vec2(320, 880));
    addChild(title, 4);
    // The looping background music would otherwise play on under the tune.
    eng::AudioEngine::stopBackgroundMusic();
    GameKit::playEffect("Break_Time.mp3");
    GrownUpGate::addEntry(this, eng::Vec2(82.77f, 1032.21f));  // where the back arrow was
    registerListeners();
    fitToScreen();
    return true;
}

bool Break_Screen::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    return true;  // touches end here: nothing else on this screen answers
}

void Break_Screen::onKeyReleased(eng::KeyCode, eng::Event*) {}  // the back key leads nowhere
