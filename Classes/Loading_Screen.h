// A 1.5 s interlude before the game picker, with drifting clouds. Restores the background
// music when the instruments game replaced it.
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

class Loading_Screen : public eng::Layer {
public:
    static eng::Scene* createScene();
    bool init() override;

    void GoBack(float dt);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onKeyReleased(eng::KeyCode keyCode, eng::Event* event);
    void setTouchOn();
    void setTouchOff();

    static constexpr float kShowTime = 1.5f;

private:
    eng::Vec2 toLayer(eng::Touch* touch) const;
    eng::Vec2 _touchPoint;
    eng::EventListenerTouchOneByOne* _touchListener = nullptr;
    eng::Sprite* _background = nullptr;
    eng::Sprite* _clouds[4] = {};
};
