// Game 6: the shape board. A scrolling list of 21 shape buttons; choosing one shows the shape
// as a character with blinking eyes and a talking mouth, says its name and grows the name
// letter by letter. Tapping the shown shape wobbles it, rolls its eyes and says it again.
// The screen sprite's opacity (255, then 254) marks that the entry scroll ran down once.
#pragma once
#include "Classes/kit/GameFrame.h"
#include "engine/ui/Widget.h"

namespace eng {
class Label;
class Node;
class Ref;
class Sprite;
namespace ui {
class Button;
class ScrollView;
}
}  // namespace eng

class Shape_View : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    void SetScroll();
    void Scroll_Move(eng::Ref* sender, eng::ui::Widget::TouchEventType eventType);
    void buttonPressed(eng::Ref* sender, eng::ui::Widget::TouchEventType eventType);
    void ShapePressed(eng::Ref* sender, eng::ui::Widget::TouchEventType eventType);

    static constexpr int kShapeCount = 21;
    static constexpr int kButtonTagBase = 100;
    static constexpr int kMouthTag = 5;
    static constexpr int kEyeBall1Tag = 105;
    static constexpr int kEyeBall2Tag = 106;
    static constexpr float kChooseLock = 0.25f;
    static constexpr float kLipFrame = 0.16f;
    static const char* const kNames[kShapeCount + 1];
    // Eye and mouth points in each character's own picture (origin bottom-left); the pictures
    // are drawn around them.
    struct Face {
        eng::Vec2 eye1, eye2, mouth;
    };
    static const Face kFaces[kShapeCount + 1];

private:
    // The chosen character, built when chosen: one is shown at a time, so the 21 are not all
    // loaded (6 MB) to show one.
    void buildShape(int i);
    void buildButton(int i);
    // `randomFrames` random mouths, then the closed "Shape_Lips1.png", 0.16 s each.
    void talk(int randomFrames);

    int Shape_Index = 0;
    unsigned Sound_Id = 0;
    eng::ui::ScrollView* Shape_List = nullptr;
    eng::ui::Button* Display_Bg = nullptr;
    eng::Label* Shape_Name = nullptr;
    eng::Sprite* Hint_Hand = nullptr;
    eng::ui::Button* List_Btn[kShapeCount + 1] = {};
    eng::Sprite* List_Icon[kShapeCount + 1] = {};
    eng::Node* Shape_Holder = nullptr;  // keeps the character under the casing
    eng::ui::Button* Shape = nullptr;
    eng::Sprite* Mouth = nullptr;
};
