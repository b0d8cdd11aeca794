// The title screen: a three-word animated title, fifteen jiggling objects, a pulsing play
// button and the sound toggle. The back key asks the host for its exit dialog.
#pragma once
#include "engine/KeyCode.h"
#include "engine/Layer.h"

namespace eng {
class Event;
class EventListenerTouchOneByOne;
class Scene;
class Sprite;
class Touch;
}  // namespace eng

class MainScreen : public eng::Layer {
public:
    static eng::Scene* createScene();
    bool init() override;

    void Object_Move(float dt);
    void GoToPlay(float dt);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onKeyReleased(eng::KeyCode keyCode, eng::Event* event);
    void setTouchOn();
    void setTouchOff();

    static constexpr int kObjectCount = 15;
    static constexpr int kLetterCount = 18;

private:
    eng::Vec2 toLayer(eng::Touch* touch) const;
    void replayTitle();
    void toggleSound();
    void applySoundState();

    eng::Vec2 _touchPoint;
    int _logCounter = 11;
    eng::EventListenerTouchOneByOne* _touchListener = nullptr;
    eng::Sprite* _background = nullptr;
    eng::Sprite* _objects[kObjectCount] = {};
    eng::Sprite* _titleStroke = nullptr;
    eng::Sprite* _letters[kLetterCount] = {};
    eng::Vec2 _letterHomes[kLetterCount];
    eng::Sprite* _playButton = nullptr;
    eng::Sprite* _soundButton = nullptr;
};
