// Game 9 (also opened from the calling screen's message): a pretend messenger. The child sends
// picture stickers from seven pages; the contact answers each one with a random sticker 0.4 s
// later. Three recycled bubbles per side slide up the chat as messages come in.
#pragma once
#include "Classes/kit/GameFrame.h"
#include "engine/ui/Widget.h"

namespace eng {
class Layer;
class Ref;
class Sprite;
namespace ui {
class Button;
}
}  // namespace eng

class Chatting : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Every button's touch handler (stickers and the two page buttons).
    void ThumbPressed(eng::Ref* sender, eng::ui::Widget::TouchEventType eventType);
    // The contact's answer.
    void SetMessage(float dt);

    static constexpr int kStickerCount = 48;
    static constexpr int kPageCount = 7;
    static constexpr int kNextTag = 110;
    static constexpr int kPrevTag = 111;
    static constexpr float kAnswerDelay = 0.4f;

private:
    // One side's recycled chat bubbles, slots 1..3.
    struct Bubbles {
        eng::Sprite* bubble[4] = {};
        eng::Sprite* picture[4] = {};
        eng::Sprite* avatar[4] = {};
    };

    void buildBubble(Bubbles& side, int slot, const char* panel, float x, int avatarNumber, bool avatarOnLeft);
    void buildPages();
    void runOpening();
    eng::ui::Button* addButton(eng::Node* parent, const std::string& file, const eng::Vec2& pos, int tag);

    static void showEnabled(eng::Node* button);
    static void showDisabled(eng::Node* button);
    static bool isEnabled(const eng::Node* button);
    void flipPage(int step);
    void sendSticker(eng::ui::Button* sticker);

    static int chooseSlot(const Bubbles& side);
    void moveStack();
    static void showInSlot(Bubbles& side, int slot, int sticker);

    int Current_Page = 1;
    bool Busy = true;
    int Last_Incoming = 0;
    int Last_Outgoing = 1;
    int Contact_Avatar = 1;
    int Child_Avatar = 2;

    eng::ui::Button* Stickers[kStickerCount + 1] = {};
    eng::Layer* Pages[kPageCount + 1] = {};
    Bubbles Incoming;
    Bubbles Outgoing;

    eng::Sprite* Chat_Bg = nullptr;
    eng::Sprite* Thumb_Panel = nullptr;
    eng::Sprite* Panel_Line = nullptr;
    eng::ui::Button* Next_Btn = nullptr;
    eng::ui::Button* Prev_Btn = nullptr;
    eng::Sprite* Hint_Hand = nullptr;
};
