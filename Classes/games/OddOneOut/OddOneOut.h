// Game 13: a field of equal pictures with one different twin; the child finds it. Each right
// answer deals a field one picture larger (6 up to 35) with the next picture set; every sixth
// one celebrates. The hint button sends a star to the odd picture and blinks it.
// The odd picture carries opacity 254; the input lock is a delay on the phone body.
#pragma once
#include "Classes/kit/GameFrame.h"

namespace eng {
class Sprite;
}

class OddOneOut : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Builds the next field: the next set, one picture more than the last (up to 35).
    void Reset();

    static constexpr int kFirstCount = 6;
    static constexpr int kMaxCount = 35;
    static constexpr int kSetCount = 10;
    static constexpr int kWinsPerCelebration = 6;
    static constexpr uint8_t kOdd = 254;
    static constexpr int kHintBlinkTag = 38;  // the hint's blink on the odd picture
    static constexpr float kRightLock = 2.f;
    static constexpr float kNextFieldDelay = 1.5f;

private:
    void showHint();
    void answerWrong(eng::Sprite* picture);
    void answerRight(eng::Sprite* picture);

    int Picture_Count = kFirstCount;
    int Picture_Set = 1;
    int Odd_Index = 0;
    int Wins = 0;
    float Picture_Scale = 1.f;
    eng::Sprite* Pictures_[kMaxCount + 1] = {};  // 1-based, reading order
    eng::Sprite* Hint_Btn = nullptr;
};
