// Game 5: stacking coloured rings by colour. Three stands each start with a base ring; the
// child drags rings from a paged tray of twelve colour thumbs onto the stand of the same
// colour. Four rings complete a stand; three complete stands celebrate and deal three new
// colours (the order reshuffled every fourth deal).
// State on the sprites: a stand's tag is its ring count (1..4), its overlay's tag its colour;
// an arrow's opacity 254 means disabled. The input lock is a delay on the phone body.
#pragma once
#include "Classes/kit/GameFrame.h"

namespace eng {
class Sprite;
}

class Color_Sort : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Starts the hint hand: from a thumb on the page to its stand, or on the arrow that leads
    // to the page of the colour still needed.
    void Show_Hand();
    // A stand got its fourth ring; the third one celebrates.
    void Hoop_Done(int stand);
    // Deals the next three colours.
    void Reset();

    static constexpr int kColours = 12;
    static constexpr int kStands = 3;
    static constexpr int kRings = 4;
    static constexpr int kPageSize = 4;
    static constexpr int kLastPage = 9;
    static constexpr uint8_t kDisabled = 254;
    static constexpr float kFirstStackHeight = 162;
    static constexpr float kBaseRingHeight = 110;
    static constexpr float kFirstHandDelay = 6;
    static constexpr float kHandDelay = 9;

private:
    void shuffleColours();
    // The tray of rings with its page arrows; the three stands with their first rings; the
    // opening (thumbs sweeping in, arrows growing).
    void addTray();
    void addStands();
    void runEntrance();
    void dealStand(int j, float delay);
    bool dropFits(int j, const eng::Vec2& finger) const;
    void pickUp(int thumb);
    void drop(const eng::Vec2& point);
    bool turnPage(int direction);  // +1 next, -1 previous; true when it turned
    void enableArrow(eng::Sprite* arrow) const;
    void disableArrow(eng::Sprite* arrow) const;
    void scheduleHand();
    void hideHand();
    void hideGhost();

    int Color_Order[kColours + 1] = {};  // 1-based
    int Rnd_Count = 1;
    int Thumb_Count = 1;
    int Selected_Color = 0;
    int Ghost_Stand = 0;
    int Stands_Done = 0;
    float Stack_Height[kStands + 1] = {};     // 1-based
    eng::Vec2 Stick_Point[kStands + 1];       // 1-based
    eng::Vec2 Home_Pos[kColours + 1];         // 1-based
    float Hand_Delay = kFirstHandDelay;

    eng::Sprite* Thumbs[kColours + 1] = {};   // 1-based
    eng::Sprite* Stand[kStands + 1] = {};     // 1-based
    eng::Sprite* Overlay[kStands + 1] = {};   // 1-based
    eng::Sprite* Ring_Back[kStands + 1][kRings] = {};
    eng::Sprite* Ring_Front[kStands + 1][kRings] = {};
    eng::Sprite* Ghost_Back[kStands + 1] = {};
    eng::Sprite* Ghost_Front[kStands + 1] = {};
    eng::Sprite* Next_Arrow = nullptr;
    eng::Sprite* Prev_Arrow = nullptr;
    eng::Sprite* Drag_Ring = nullptr;
    eng::Sprite* Drag_Ring_Front = nullptr;
    eng::Sprite* Hint_Hand = nullptr;
};
