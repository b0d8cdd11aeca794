// Game 15: a pop-it fidget toy. A board of bubbles in six coloured rows lies over the outline
// of one of ten shapes; a tap pops a raised bubble with a sound, and popping them all plays
// the win celebration (the board stays popped). Reset raises the popped bubbles row by row;
// next and previous step through the shapes behind a white flash.
// State on the sprites: a bubble's top carries its row colour as its tag and opacity 255
// while raised, 254 once popped; a step button is enabled while its opacity is 255. The
// input lock is a delay on the phone body.
#pragma once
#include "Classes/kit/GameFrame.h"

namespace eng {
class Sprite;
}

class Pop_It_Play : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Rebuilds the board for the current shape number.
    void SetPop();
    // Raises bubble `index` (from 1, in bubble order).
    void Reset(int index);

    static constexpr int kShapes = 10;
    static constexpr int kMaxBubbles = 49;
    static constexpr uint8_t kRaised = 255;
    static constexpr uint8_t kPopped = 254;
    static constexpr uint8_t kDisabled = 220;
    static constexpr float kFlashScale = 4.f;  // "Effect.png" grown to cover the board
    static constexpr float kRowDelay = 0.12f;
    static constexpr float kCompletionLock = 6.5f;
    // Bubbles per shape, 1-based.
    static const int kBubbleCounts[kShapes + 1];

private:
    void buildBoard();
    void removeBoard();
    void pop(int i);
    void completed();
    void step(int direction);  // +1 next, -1 previous
    void resetWave();
    void enable(eng::Sprite* button) const;
    void disable(eng::Sprite* button) const;

    int Shape_No = 1;
    int Bubble_Count = 0;
    int Popped_Count = 0;
    eng::Sprite* Base[kMaxBubbles] = {};
    eng::Sprite* Top[kMaxBubbles] = {};

    eng::Sprite* Shape_Img = nullptr;
    eng::Sprite* Next_Btn = nullptr;
    eng::Sprite* Prev_Btn = nullptr;
    eng::Sprite* Reset_Btn = nullptr;
    eng::Sprite* Flash = nullptr;
};
