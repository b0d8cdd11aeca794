// Game 16: find the shape. A shadow of a square, a circle or a triangle shows on the board;
// four pictures pop in below, exactly one of that shape (it carries opacity 254). The right
// one says its shape and jumps onto the shadow; a wrong one shakes. Every sixth right answer
// celebrates under a pink glow cut to the board. The input lock is a delay on the phone body.
#pragma once
#include <string>

#include "Classes/kit/GameFrame.h"

namespace eng {
class Sprite;
}

class FindShape : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Replaces the question: a new shadow and four new pictures.
    void Reset();

    static constexpr int kKinds = 3;
    static constexpr int kVariants = 10;
    static constexpr int kPictures = 4;
    static constexpr int kRightPerCelebration = 6;
    static constexpr uint8_t kTarget = 254;
    static constexpr unsigned kShufflePasses = 9;
    static constexpr float kNextQuestionDelay = 1.1f;
    static constexpr float kRightLock = 1.25f;
    static constexpr float kCelebrationDelay = 0.8f;
    static constexpr float kCelebrationLock = 1.5f;
    static constexpr float kTriangleDrop = 12.f;
    static const eng::Vec2 kBoardPosition;
    static const eng::Vec2 kSlots[kPictures];

private:
    // A question drawn before it is shown: its pictures decode meanwhile.
    struct Question {
        bool chosen = false;
        int kind = 0;  // the shadow's
        int kinds[kPictures] = {};
        int variants[kPictures] = {};
        eng::Vec2 slots[kPictures];
    };
    void chooseQuestion();
    void showQuestion();
    void answerRight(eng::Sprite* picture);
    void answerWrong(eng::Sprite* picture);

    int Variant_Order[kVariants] = {};
    int Kind_Order[kKinds] = {};
    eng::Vec2 Slot_Order[kPictures];
    Question Next;
    int Target_Kind = 0;
    int Right_Answers = 0;
    eng::Sprite* Shape_Board = nullptr;
    eng::Sprite* Shadow = nullptr;
    eng::Sprite* Pictures_[kPictures] = {};  // 0..2 the distractors, 3 the target
    eng::Sprite* Hint_Hand = nullptr;
};
