// Game 7: pairs of face-down cards. The child turns two at a time; equal pictures stay open,
// different ones turn back. A solved deal is celebrated and followed by a deal of two more
// cards (4, 6, 8, 10, then always 12).
// State lives on the sprites: a card's opacity 254 means turned (open or matched); the phone
// body's opacity 254 means two cards are open and waiting for Check.
#pragma once
#include <cstdint>

#include "Classes/kit/GameFrame.h"

namespace eng {
class Sprite;
}

class Card_Memory : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Compares the two open cards: a match stays open, a mismatch turns back.
    void Check();
    // Deals the next, larger set of cards under the win glow.
    void Reset();

    static constexpr int kPictureCount = 14;
    static constexpr int kMaxCards = 12;
    static constexpr int kFirstCount = 4;
    static constexpr int kStyleCount = 3;
    static constexpr int kFirstHalfTag = 100;
    static constexpr int kSecondHalfTag = 200;
    static constexpr int kFaceTag = 1;
    static constexpr uint8_t kTurned = 254;
    static constexpr uint8_t kComparing = 254;
    static constexpr float kPickLock = 0.4f;
    static constexpr float kCheckDelay = 0.46f;
    static constexpr float kMatchLock = 0.35f;
    static constexpr float kMismatchLock = 0.15f;
    static constexpr float kWinDelay = 0.5f;

    // The picture number a card's tag carries.
    static int pictureOf(const eng::Node* card);

private:
    void shuffleRandomCard(unsigned passModulo);
    // Builds cards 1..Card_Count with the current style, lays them out and pops them in.
    void Deal();
    eng::Sprite* buildCard(int k);
    void turnCard(int k);
    void pulseMatched(eng::Sprite* card) const;
    void turnBack(eng::Sprite* card) const;

    int Card_Count = kFirstCount;
    float Card_Scale = 1.0f;
    int Style_No = 1;
    int RandomCard[kPictureCount] = {};
    eng::Sprite* Cards[kMaxCards + 1] = {};  // 1-based
    eng::Vec2 Card_Pos[kMaxCards + 1];       // 1-based, shuffled layout of the deal
    int First_Index = 0;
    int First_Picture = 0;
    int Second_Index = 0;
    int Second_Picture = 0;
    int Matched_Pairs = 0;
    bool One_Open = false;

    eng::Sprite* Background = nullptr;
    eng::Sprite* Hint_Hand = nullptr;
};
