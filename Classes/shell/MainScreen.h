// The title screen: a three-word animated title, fifteen jiggling objects, a pulsing play
// button and the sound toggle. The back key asks the host for its exit dialog.
#pragma once
#include <string>
#include <vector>

#include "Classes/kit/TouchLayer.h"

namespace eng {
class Event;
class EventListenerTouchOneByOne;
class Scene;
class Sprite;
class Touch;
}  // namespace eng

class MainScreen : public TouchLayer {
public:
    static eng::Scene* createScene();
    bool init() override;
    // Every picture `init` loads, largest first: start-up decodes them while the GL starts.
    static std::vector<std::string> pictureNames();

    void Object_Move(float dt);
    void GoToPlay(float dt);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode keyCode, eng::Event* event) override;

    static constexpr int kObjectCount = 15;
    static constexpr int kLetterCount = 18;

private:
    void replayTitle();
    void toggleSound();
    void applySoundState();
    // The title stroke with its letters popping in and wobbling; the beating play button.
    void addTitle();
    void addPlayButton();

    int _logCounter = 11;
    eng::Sprite* _background = nullptr;
    eng::Sprite* _objects[kObjectCount] = {};
    eng::Sprite* _titleStroke = nullptr;
    eng::Sprite* _letters[kLetterCount] = {};
    eng::Vec2 _letterHomes[kLetterCount];
    eng::Sprite* _playButton = nullptr;
    eng::Sprite* _soundButton = nullptr;
};
