// Game 20: picture sums. Two trays hold a and b of one picture, the board shows a + b with the
// result covered, and four buttons offer answers. Touching the pictures counts them aloud; a
// wrong button turns red and stays out, the right one turns green, uncovers the result and the
// next sum follows. Every sixth right answer celebrates.
// A button's opacity is its state: 255 wrong and untried, 254 right, 253 already tried. The
// input lock is a delay on the phone body.
#pragma once
#include <cstdint>

#include "Classes/kit/GameFrame.h"
#include "engine/core/Types.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class Maths_View : public GameFrame {
public:
    Maths_View();
    static eng::Scene* createScene();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Deals a new sum: shuffles the pool, draws a and b, fills the trays and the buttons.
    void SetQution();
    // Places the n pictures of tray 1 or 2 and grows them to that tray's scale.
    void SetBoxPos(int tray, int n);
    // Clears the sum and deals the next one shortly after.
    void Reset();
    // The standard win sequence with a shorter flash at full glow; Reset follows.
    void ViewDone();

    static constexpr int kButtons = 4;
    static constexpr int kPoolSize = 9;
    static constexpr int kMaxAddend = 8;
    static constexpr int kPictureSets = 26;
    static constexpr int kWinsPerCelebration = 6;
    static constexpr uint8_t kUntried = 255;
    static constexpr uint8_t kRight = 254;
    static constexpr uint8_t kTried = 253;
    static constexpr float kRightLock = 0.8f;
    static constexpr float kNextSumDelay = 1.25f;
    static constexpr float kResetDelay = 0.15f;

private:
    void pointHandAt(int button);  // the hint hand points at answer button 1..4
    void answerWrong(eng::Sprite* button, eng::Label* label);
    void answerRight(eng::Sprite* button, eng::Label* label);
    void countPicture(eng::Sprite* picture);
    eng::Sprite* pictureAt(eng::Sprite* tray, const eng::Vec2& layerPoint) const;

    int First_No = 1;   // a
    int Second_No = 1;  // b
    int Answer_Pool[kPoolSize] = {};
    eng::Color3B Colors[13];  // entries 0..2 label colours, 10..12 button outlines
    int Tap_Count = 1;
    int Right_Count = 0;
    float Tray_Scale[3] = {};  // 1-based

    eng::Sprite* Board = nullptr;
    eng::Sprite* Line = nullptr;
    eng::Sprite* Tray[3] = {};  // 1-based
    eng::Sprite* Result_Box = nullptr;
    eng::Sprite* Answer_Btn[kButtons + 1] = {};    // 1-based
    eng::Label* Answer_Label[kButtons + 1] = {};   // 1-based
    eng::Label* Number_Label[4] = {};              // 1-based: a, b, result
    eng::Sprite* Sign[4] = {};                     // 1-based: plus, equals, cover
    eng::Sprite* Hint_Hand = nullptr;
};
