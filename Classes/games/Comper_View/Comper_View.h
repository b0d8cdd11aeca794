// Game 21: more or less. Two boards hold different numbers (1..9) of one picture and the panel
// between them asks "Which One Has More?" or "Which One Has Less?". The right board sparkles
// and turns to its answered picture; a wrong one flashes once. Every sixth right answer
// celebrates.
// The right board carries opacity 254, the other 255; the input lock is a delay (or the typing
// sound) on the phone body.
#pragma once
#include <cstdint>

#include "Classes/kit/GameFrame.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class Comper_View : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Builds a new question: a picture set, two different counts, more or less.
    void SetObject();
    // Lays out the `count` pictures of board 1 or 2 and pops them in.
    void SetBoxPos(int board, int count);

    static constexpr int kPoolSize = 9;
    static constexpr int kPictureSets = 10;
    static constexpr int kWinsPerCelebration = 6;
    static constexpr uint8_t kRightBoard = 254;
    static constexpr float kRightLock = 2.f;
    static constexpr float kNextQuestionDelay = 1.75f;
    static constexpr float kViewDoneDelay = 1.f;
    static constexpr float kFlashFrame = 0.22f;

private:
    void answerRight(eng::Sprite* board);
    void answerWrong(eng::Sprite* board);
    // Types the question out letter by letter with the typing sound; returns its length.
    float typeQuestion();

    int Count_Pool[kPoolSize] = {};
    int Right_Count = 0;
    float Board_Scale[3] = {};  // 1-based

    eng::Sprite* Screen = nullptr;
    eng::Sprite* Question_Panel = nullptr;
    eng::Label* Question_Label = nullptr;
    unsigned Question_Sound = 0;  // the spoken question, while it plays
    eng::Sprite* Board[3] = {};  // 1-based
    eng::Sprite* Hint_Hand = nullptr;
};
