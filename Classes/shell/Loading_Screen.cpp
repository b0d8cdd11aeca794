/*
 * Shows clouds drifting over a background for kShowTime seconds, then hands over to LevelScreen.
 * init() builds the picture and starts the timer that calls GoBack(); touches just update
 * touchPoint and keys do nothing, so the player can neither shorten nor stop the wait.
 */
#include "Classes/shell/Loading_Screen.h"

#include "Classes/kit/GameRandom.h"
#include "Classes/shell/GameGlobals.h"
#include "Classes/shell/LevelScreen.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/Actions.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/core/Trace.h"

namespace {
const eng::Vec2 kCloudPos[4] = {{800, 1100}, {600, 1000}, {340, 760}, {200, 800}};
}

eng::Scene* Loading_Screen::createScene() { return eng::createLayerScene<Loading_Screen>(); }

bool Loading_Screen::init() {
    if (!TouchLayer::init()) return false;

    if (isBgChang) {
        // Cleared so that the next screen to test the flag does not start the music again.
        isBgChang = false;
        eng::AudioEngine::playBackgroundMusic("BG_Music.mp3", true);
    }

    _background = eng::Sprite::create("Main_bg.png");
    _background->setPosition(320, 568);
    addChild(_background, 0);
    // All the pictures share depth 0, so the order of adding decides what covers what: the clouds
    // lie over the background and under Loading.png.
    for (int i = 0; i < 4; ++i) {
        _clouds[i] = eng::Sprite::create("Loading_cloud.png");
        _clouds[i]->setPosition(kCloudPos[i]);
        _clouds[i]->setScale(GameRandom::between(0.7f, 1.0f));
        addChild(_clouds[i], 0);
    }
    eng::Sprite* loading = eng::Sprite::create("Loading.png");
    loading->setPosition(320, 568);
    addChild(loading, 0);

    // The move is far longer than the screen lasts: in 1.5 s of the 8 s a cloud covers 75 units to
    // the left and about 9 down, so it is still gliding at the end.
    for (eng::Sprite* cloud : _clouds) cloud->runAction(eng::MoveBy::create(8.f, eng::Vec2(-400, -50)));

    scheduleOnce(&Loading_Screen::GoBack, kShowTime);

    registerListeners();

    fitToScreen();
    return true;
}

// The picker is made once this screen has ended and its pictures are gone: never both at once.
void Loading_Screen::GoBack(float) { eng::Director::getInstance()->replaceSceneBuiltLater(&LevelScreen::createScene); }

bool Loading_Screen::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touchPoint = toLayer(touch);
    return true;
}

void Loading_Screen::onTouchMoved(eng::Touch* touch, eng::Event*) { touchPoint = toLayer(touch); }

void Loading_Screen::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchPoint = toLayer(touch);
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
}

void Loading_Screen::onKeyReleased(eng::KeyCode, eng::Event*) {}

