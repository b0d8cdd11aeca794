// A 1.5 s interlude before the game picker, with drifting clouds. Restores the background
// music when the instruments game replaced it.
#pragma once
#include "Classes/kit/TouchLayer.h"

namespace eng {
class Event;
class EventListenerTouchOneByOne;
class Scene;
class Sprite;
class Touch;
}  // namespace eng

class Loading_Screen : public TouchLayer {
public:
    static eng::Scene* createScene();
    bool init() override;

    void GoBack(float dt);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode keyCode, eng::Event* event) override;

    static constexpr float kShowTime = 1.5f;

private:
    eng::Sprite* _background = nullptr;
    eng::Sprite* _clouds[4] = {};
};
