// The phone's status line: live clock, flickering signal bars and a battery that endlessly
// charges and drains. Every scene with the phone frame adds one; it takes no input.
#pragma once
#include "engine/scene/Layer.h"
#include "engine/input/KeyCode.h"

namespace eng {
class Event;
class EventListenerTouchOneByOne;
class Label;
class Scene;
class Sprite;
}  // namespace eng

class Setting_panel : public eng::Layer {
public:
    static eng::Scene* createScene();
    static Setting_panel* create();
    bool init() override;

    // One phase of the battery loop; battery 1's opacity tells charge (255) from drain (254).
    void Bettry_Effect();
    // Clock text from the device's local time (every frame).
    void SetTime(float dt);

    void onKeyReleased(eng::KeyCode keyCode, eng::Event* event);
    // The bar has no touch listener; these exist for the common scene shape.
    void setTouchOn();
    void setTouchOff();

    int getHour() const { return _hour; }
    int getMinute() const { return _minute; }

private:
    int _hour = 0;
    int _minute = 0;
    eng::Label* _clock = nullptr;
    eng::Sprite* _battery[5] = {};
    eng::Sprite* _signal[4] = {};
    eng::EventListenerTouchOneByOne* _touchListener = nullptr;
    char _shown[32] = "0";
};
