/*
 * Builds the title screen, plays its opening, and sends touches to the play button, the title or
 * the sound button. Running actions double as busy marks: a plain delay on _background makes
 * onTouchBegan() refuse touches once play is tapped, and one on _titleStroke holds off a replay.
 * The mute setting comes from GrownUpSettings in init(), lives in isSoundOnOff while the screen is
 * up, and goes back through toggleSound(). addTitle() has to run before touches arrive, as it
 * fills the _letters and _letterHomes that replayTitle() uses.
 */
#include "Classes/shell/MainScreen.h"

#include <cstdio>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/Pictures.h"
#include "Classes/kit/TimedSoundAction.h"
#include "Classes/shell/AppDelegate.h"
#include "Classes/shell/GameGlobals.h"
#include "Classes/shell/GrownUpSettings.h"
#include "Classes/shell/LevelScreen.h"
#include "Classes/shell/Loading_Screen.h"
#include "engine/audio/AudioEngine.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/core/Trace.h"
#include "engine/scene/TransitionFade.h"
#include "Classes/shell/GrownUpGate.h"

namespace {

// Entry k is the place of Main_Obj(k+1).png, so the order here has to follow the picture numbers.
const eng::Vec2 kObjectPos[MainScreen::kObjectCount] = {
    {13.86f, 1108.56f}, {-57.86f, 535.75f}, {360.43f, 1094.12f}, {657.91f, 0.48f}, {-43.42f, 0.48f},
    {702.19f, 477.5f},  {654.06f, 1033.95f}, {607.37f, 271.96f},  {13.38f, 251.27f}, {519.28f, 552.11f},
    {168.37f, 62.57f},  {52.37f, 0},         {439.86f, 11.55f},   {311.33f, 2.89f},  {100.02f, 435.14f}};

// The three words' letters in order (index 0..17), with their picture and place on the stroke.
struct Letter {
    // word and number make the file name. A word's letters must stand next to each other in the
    // table, because addTitle() starts its count again where word changes.
    int word, number;
    eng::Vec2 pos;
};
const Letter kLetters[MainScreen::kLetterCount] = {
    {1, 1, {88.29f, 306.54f}},  {1, 2, {183.29f, 339.75f}}, {1, 3, {254.53f, 379.22f}},
    {1, 4, {310.94f, 333.98f}}, {1, 5, {384.56f, 341.2f}},  {1, 6, {458.78f, 344.09f}},
    {1, 7, {530.62f, 335.9f}},  {1, 8, {592.97f, 303.17f}}, {1, 9, {28.32f, 413.4f}},
    {2, 1, {213.57f, 215.56f}}, {2, 2, {315.1f, 230.97f}},  {2, 3, {410.09f, 224.71f}},
    {2, 4, {492.62f, 215.08f}}, {3, 1, {174.97f, 100.52f}}, {3, 2, {268.19f, 123.14f}},
    {3, 3, {349.53f, 132.29f}}, {3, 4, {428.5f, 122.66f}},  {3, 5, {508.06f, 107.74f}}};

// The title screen's layout and timing (design units, seconds), found together here.
struct TitleLayout {
    eng::Vec2 background{320, 568};
    eng::Vec2 title{321.35f, 782.2f};
    float titleGrow = 0.6f, titleScale = 0.8f;  // the stroke grows in to 0.8 of its size
    float lettersFrom = 0.6f, letterStep = 0.1f, letterOvershoot = 1.15f;
    float openingBusy = 1.1f;                  // touches wait for the opening
    float wobbleFirstMin = 0.2f, wobbleFirstMax = 0.8f, wobblePauseMin = 0.2f, wobblePauseMax = 0.4f;
    float wobbleStep = 0.2f, wobbleAngle = 5;
    eng::Vec2 play{324.2f, 381.8f};
    float playFirstScale = 1.2f, playShowAt = 0.6f, playSettle = 0.5f;
    float playBeatPause = 0.6f, playBeatShrink = 0.3f, playBeatScale = 0.8f, playBeatGrow = 0.3f;
    eng::Vec2 sound{527.46f, 180.99f};
    float soundGrow = 0.5f, soundAt = 0.6f;
    float objectMoveEvery = 0.8f;
    eng::Vec2 grownUps{596, 1094};  // the grown-ups' cog, in the top corner
};
constexpr TitleLayout kLayout;

// Word 2, number 3 gives Title2_3.png. pictureNames() and addTitle() both come here, so the listed
// names match the ones loaded.
std::string letterFile(const Letter& l) {
    char file[32];
    std::snprintf(file, sizeof file, "Title%d_%d.png", l.word, l.number);
    return file;
}

}  // namespace

// Has to be kept in step with the pictures init() and its helpers create. Of the two sound
// pictures it names the one that fits the present mute setting, by the same test as init().
std::vector<std::string> MainScreen::pictureNames() {
    std::vector<std::string> names = {"Main_bg.png", "Title_Shadow.png", "Title_Stroke.png"};
    for (int k = 0; k < kObjectCount; ++k) names.push_back(Pictures::numbered("Main_Obj%d.png", k + 1));
    for (const Letter& l : kLetters) names.push_back(letterFile(l));
    names.insert(names.end(), {"Main_play.png", "Play_Shadow.png", GrownUpSettings::values().muted ? "Sound_Off.png" : "Sound_Btn.png",
                               "Corner_Btn.png"});
    return names;
}

eng::Scene* MainScreen::createScene() { return eng::createLayerScene<MainScreen>(); }

bool MainScreen::init() {
    if (!TouchLayer::init()) return false;

    _background = eng::Sprite::create("Main_bg.png");
    _background->setPosition(kLayout.background);
    addChild(_background, 0);
    GameKit::playEffect("Titel.mp3");
    // Asks the next LevelScreen for its entrance show; that screen clears the flag again.
    isMainScreen = true;

    for (int k = 0; k < kObjectCount; ++k) {
        _objects[k] = eng::Sprite::create(Pictures::numbered("Main_Obj%d.png", k + 1));
        _objects[k]->setPosition(kObjectPos[k]);
        addChild(_objects[k], 0);
    }
    addTitle();
    addPlayButton();

    // The title's sound button and the corner's mute are one setting, kept between runs.
    isSoundOnOff = GrownUpSettings::values().muted;
    _soundButton = eng::Sprite::create(isSoundOnOff ? "Sound_Off.png" : "Sound_Btn.png");
    _soundButton->setPosition(kLayout.sound);
    _soundButton->setScale(0);
    addChild(_soundButton, 0);
    applySoundState();
    _soundButton->runAction(GameKit::popIn(kLayout.soundGrow, 1.f, kLayout.soundAt));

    schedule(&MainScreen::Object_Move, kLayout.objectMoveEvery);
    GrownUpGate::addEntry(this, kLayout.grownUps);

    registerListeners();

    fitToScreen();
    return true;
}

void MainScreen::addTitle() {
    const TitleLayout& L = kLayout;
    _titleStroke = eng::Sprite::create("Title_Stroke.png");
    _titleStroke->setPosition(L.title);
    _titleStroke->setScale(0);
    addChild(_titleStroke, 0);
    _titleStroke->runAction(GameKit::popIn(L.titleGrow, L.titleScale));
    GameKit::addCentred(_titleStroke, "Title_Shadow.png", -1);

    int indexInWord = 0;
    for (int i = 0; i < kLetterCount; ++i) {
        const Letter& l = kLetters[i];
        // Counting afresh for each word lets the three start together: letter 3 of any word shows
        // at 0.6 + 2 * 0.1 = 0.8 s.
        if (i > 0 && kLetters[i - 1].word != l.word) indexInWord = 0;
        eng::Sprite* letter = eng::Sprite::create(letterFile(l));
        letter->setPosition(l.pos);
        letter->setVisible(false);
        _titleStroke->addChild(letter, 0);
        _letters[i] = letter;
        // The three words pop in together, one letter a step.
        letter->runAction(eng::Sequence::create(
            {eng::DelayTime::create(L.lettersFrom + L.letterStep * indexInWord), eng::Show::create(),
             eng::CallFunc::create([letter, s = L.letterOvershoot] { letter->setScale(s); }), GameKit::popIn()}));
        ++indexInWord;
    }
    _titleStroke->runAction(eng::DelayTime::create(L.openingBusy));  // busy during the opening

    for (int i = 0; i < kLetterCount; ++i) {
        // replayTitle() lands each letter's jump on this spot, so it is noted while the letters
        // stand where the table put them.
        _letterHomes[i] = _letters[i]->getPosition();
        // Each letter draws its own start and pause, so the letters rock out of step. One rock
        // turns -5, +5, +5, -5 degrees, which adds up to zero, so the tilt does not build up over
        // the endless repeats.
        float firstDelay = GameRandom::between(L.wobbleFirstMin, L.wobbleFirstMax);
        float pause = GameRandom::between(L.wobblePauseMin, L.wobblePauseMax);
        auto wobble = eng::Sequence::create(
            {eng::RotateBy::create(L.wobbleStep, -L.wobbleAngle), eng::RotateBy::create(L.wobbleStep, L.wobbleAngle),
             eng::RotateBy::create(L.wobbleStep, L.wobbleAngle), eng::RotateBy::create(L.wobbleStep, -L.wobbleAngle),
             eng::DelayTime::create(pause)});
        _letters[i]->runAction(eng::Sequence::create(
            {eng::DelayTime::create(firstDelay), eng::Repeat::create(wobble, eng::kRepeatForever)}));
    }
}

void MainScreen::addPlayButton() {
    const TitleLayout& L = kLayout;
    _playButton = eng::Sprite::create("Main_play.png");
    _playButton->setPosition(L.play);
    _playButton->setScale(L.playFirstScale);
    _playButton->setVisible(false);
    addChild(_playButton, 0);
    GameKit::addCentred(_playButton, "Play_Shadow.png", -1);
    _playButton->runAction(eng::Sequence::create({eng::DelayTime::create(L.playShowAt), eng::Show::create(),
                                                  eng::EaseBackIn::create(eng::ScaleTo::create(L.playSettle, 1.f))}));
    // This repeat runs until the tap that stops it, so the button is not idle while it waits;
    // onTouchBegan() tests its box alone and not tappedIdle().
    _playButton->runAction(eng::Repeat::create(
        eng::Sequence::create({eng::DelayTime::create(L.playBeatPause),
                               eng::EaseBackIn::create(eng::ScaleTo::create(L.playBeatShrink, L.playBeatScale)),
                               eng::ScaleTo::create(L.playBeatGrow, 1.f), eng::DelayTime::create(L.playBeatPause)}),
        eng::kRepeatForever));
}

void MainScreen::applySoundState() {
    // isSoundOnOff is true when the sound is off. Both branches set the music, the effects and the
    // picture, so the result does not hang on what was set before.
    if (isSoundOnOff) {
        eng::AudioEngine::setBackgroundMusicVolume(0.001f);
        eng::AudioEngine::setEffectsVolume(0.001f);
        _soundButton->setTexture("Sound_Off.png");
    } else {
        eng::AudioEngine::setBackgroundMusicVolume(0.055f);
        eng::AudioEngine::setEffectsVolume(1.0f);
        _soundButton->setTexture("Sound_Btn.png");
    }
}

void MainScreen::Object_Move(float) {
    // The four moves add up to zero, so an object comes back to its place. One jolt lasts up to
    // 0.5 + 0.8 = 1.3 s while the next is due after 0.8 s, so two can overlap.
    eng::Sprite* object = _objects[GameRandom::mod(kObjectCount)];
    object->runAction(eng::Sequence::create(
        {eng::DelayTime::create(GameRandom::between(0.2f, 0.5f)), eng::MoveBy::create(0.2f, eng::Vec2(-5, 5)),
         eng::MoveBy::create(0.2f, eng::Vec2(5, -5)), eng::MoveBy::create(0.2f, eng::Vec2(5, -5)),
         eng::MoveBy::create(0.2f, eng::Vec2(-5, 5))}));
}

bool MainScreen::onTouchBegan(eng::Touch* touch, eng::Event*) {
    touchPoint = toLayer(touch);
    if (_background->getNumberOfRunningActions() > 0) return false;  // leaving: play input lock

    if (_playButton->getBoundingBox().containsPoint(touchPoint)) {
        eng::AudioEngine::stopAllEffects();
        GameKit::playEffect("Btn_tap.mp3");
        // Ends the beat and goes back to full size, or the pulse would start from wherever the
        // beat had got to and fight with it.
        _playButton->stopAllActions();
        _playButton->setScale(1);
        _playButton->runAction(GameKit::pulse());
        // An empty delay, used as the lock tested at the top. Its 1.0 s outlasts the 0.4 s wait
        // before GoToPlay(), so a second tap during the wait cannot schedule another start.
        _background->runAction(eng::DelayTime::create(1.0f));
        scheduleOnce(&MainScreen::GoToPlay, 0.4f);
    } else if (GameKit::tappedIdle(_titleStroke, touchPoint)) {
        replayTitle();
    } else if (GameKit::tappedIdle(_soundButton, touchPoint)) {
        toggleSound();
    }
    return true;
}

void MainScreen::replayTitle() {
    GameKit::playEffect("Titel.mp3");
    _titleStroke->stopAllActions();
    _titleStroke->setScale(0);
    _titleStroke->runAction(GameKit::popIn(0.6f, 0.8f));
    for (int k = 0; k < kLetterCount; ++k) {
        // Here the letters follow one another across all three words: the first at 0.2 s and the
        // last, k = 17, at 0.2 + 0.85 = 1.05 s.
        float t = 0.2f + 0.05f * k;
        eng::Sprite* letter = _letters[k];
        letter->setVisible(false);
        letter->runAction(eng::Sequence::create(
            {eng::DelayTime::create(t), eng::CallFunc::create([letter] { letter->setScale(1.15f); }),
             eng::Show::create(),
             eng::Spawn::create({eng::ScaleTo::create(0.2f, 1.f), eng::JumpTo::create(0.2f, _letterHomes[k], 30, 1)})}));
        // The delays run side by side, not one after the other, so the last letter's 1.05 s sets
        // how long the title stays busy.
        _titleStroke->runAction(eng::DelayTime::create(t));
        letter->runAction(eng::Sequence::create({eng::DelayTime::create(t), TimedSoundAction::create("tap.mp3", 0.24)}));
    }
}

void MainScreen::toggleSound() {
    _soundButton->runAction(GameKit::pulse());
    // Starts before the volumes change, so an unmute tap sounds at the muted volume.
    GameKit::playEffect("Btn_tap.mp3");
    isSoundOnOff = !isSoundOnOff;
    applySoundState();
    // Starts from a copy of the current values so that the volumes, the play limit and the hidden
    // games survive; change() then applies them and, where it can, writes them.
    GrownUpValues v = GrownUpSettings::values();
    v.muted = isSoundOnOff;
    GrownUpSettings::change(v);
}

void MainScreen::onTouchMoved(eng::Touch* touch, eng::Event*) { touchPoint = toLayer(touch); }

void MainScreen::onTouchEnded(eng::Touch* touch, eng::Event*) {
    touchPoint = toLayer(touch);
    const eng::Vec2& p = _titleStroke->getPosition();
    eng::log("Bg_Item_Pos[%d]=Vec2(%0.2f,%0.2f);", _logCounter, p.x, p.y);
    ++_logCounter;
}

void MainScreen::onKeyReleased(eng::KeyCode keyCode, eng::Event*) {
    if (keyCode != eng::KeyCode::KEY_BACK) return;
    // Silences the title's tune first; called after the tap sound, it would cut that off too.
    eng::AudioEngine::stopAllEffects();
    GameKit::playEffect("Btn_tap.mp3");
    AppDelegate::ExitPopUp();
}

void MainScreen::GoToPlay(float) {
    eng::Scene* (*next)() = &LevelScreen::createScene;
    // Goes by way of Loading_Screen the first time and sets the flag, so a later play finds it set
    // and goes straight to LevelScreen.
    if (!isLoading) {
        isLoading = true;
        next = &Loading_Screen::createScene;
    }
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(0.3f, next, eng::Color3B::WHITE));
}

