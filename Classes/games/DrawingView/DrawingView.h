// Game 3: the drawing board. The child picks one of twelve pencils from the stand (two sets of
// six) and paints with a finger on a canvas under the page's line art; buttons wipe the canvas
// and turn to the next of ten pages. Free play: no goal, no celebration.
#pragma once
#include <vector>

#include "Classes/kit/GameFrame.h"

namespace eng {
class RenderTexture;
class Sprite;
}  // namespace eng

class DrawingView : public GameFrame {
public:
    static eng::Scene* createScene();
    ~DrawingView() override;
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    // The hint loop: the hand sweeps across the page as if drawing.
    void Show_Hand(float dt);

    static constexpr int kPencilCount = 12;
    static constexpr int kPageCount = 10;
    static constexpr int kGlowTag = 5;
    static constexpr int kHintDismissedTag = 5;
    static constexpr float kOffScreenY = -148, kStandingY = 148, kLiftedY = 195;
    static constexpr float kShadowOffY = -66, kShadowStandingY = 66;
    // The page's extent, in layer coordinates (bounds inclusive).
    static constexpr float kAreaLeft = 75, kAreaRight = 568, kAreaBottom = 330, kAreaTop = 930;

    static float slotX(int pencil) { return 79.f + 96.f * float((pencil - 1) % 6); }
    static bool inDrawingArea(const eng::Vec2& p) {
        return p.x >= kAreaLeft && p.x <= kAreaRight && p.y >= kAreaBottom && p.y <= kAreaTop;
    }

private:
    void addPencils();
    void runOpening();
    void dismissHint();
    bool tapSetButton(eng::Sprite* button, bool startsOwnTimer);
    void ChangeSet();
    bool pickPencil();
    void turnPage();
    void clearCanvas();
    void paintStroke(const eng::Vec2& from, const eng::Vec2& to);

    std::vector<eng::Color3B> Colors;
    int Selected_Pencil = 1;
    int Pencil_Set = 1;
    int Page_No = 1;
    unsigned Brush_Sound = 0;
    // The fingers painting inside the board: the brush sound runs while there is one.
    std::vector<int> Brushing;
    void brushFinger(int finger, bool inside);

    eng::Sprite* Board = nullptr;
    eng::Sprite* Draw_Card = nullptr;
    eng::RenderTexture* Canvas = nullptr;
    eng::Sprite* Page_Art = nullptr;
    eng::Sprite* Stand_Back = nullptr;
    eng::Sprite* Stand_Front = nullptr;
    eng::Sprite* Pencil[kPencilCount + 1] = {};  // 1..12
    eng::Sprite* Shadow[kPencilCount + 1] = {};
    eng::Sprite* Next_Set = nullptr;
    eng::Sprite* Prev_Set = nullptr;
    eng::Sprite* Delete_Btn = nullptr;
    eng::Sprite* Page_Btn = nullptr;
    eng::Sprite* Hand = nullptr;
    // The one stamp: its draw commands keep their own copy of its quad, so a single sprite is
    // placed and drawn again for every unit of the stroke.
    eng::Sprite* Brush = nullptr;
};
