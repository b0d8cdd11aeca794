// The phone's home screen: a scrolling grid of 23 app buttons inside the phone frame. A tap
// records the game in LevelNo, remembers the scroll in Level_Scroll and opens the game.
#pragma once
#include "Classes/kit/GameFrame.h"

namespace eng {
class Ref;
class Scene;
namespace ui {
class Button;
class ScrollView;
}  // namespace ui
}  // namespace eng

class LevelScreen : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    void Select(eng::Ref* sender, int eventType);
    void GotoNext();
    void Scroll();
    void Button_Effect(float dt);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode keyCode, eng::Event* event) override;

    static constexpr int kButtonCount = 23;
    static constexpr int kTagBase = 101;

private:
    void buildButton(int i, int slot);
    void scheduleScroll(float dt) { Scroll(); }

    eng::ui::ScrollView* _list = nullptr;
    eng::ui::Button* _buttons[kButtonCount] = {};
    int _order[kButtonCount] = {};
};
