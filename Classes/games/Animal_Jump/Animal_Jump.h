// Game 22: animals jump out of holes in the ground at random, one at a time, stay up for a
// moment and drop back; a tap on an animal that is up hits it with a hammer and a burst of
// stones. No score and no end.
// Flags in opacities: a hole picture 255 free / 254 occupied; a holder 255 free / 254 up /
// 253 hit. The animal picture's tag holds the hole it last jumped from.
#pragma once
#include <cstdint>

#include "Classes/kit/GameFrame.h"

namespace eng {
class Sprite;
}

class Animal_Jump : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // One animal jump out of a free hole; re-arms itself on the phone body.
    void Jump_Animal();

    static constexpr int kHolders = 24;
    static constexpr int kAnimals = 6;
    static constexpr int kMaxHoles = 4;
    static constexpr uint8_t kFree = 255;
    static constexpr uint8_t kOccupied = 254;
    static constexpr uint8_t kUp = 254;
    static constexpr uint8_t kHit = 253;
    static constexpr float kDropTime = 0.3f;  // the hit animal's holder drop, 1 s after the hit
    // The hit animal's picture: squashed at once and held so, then sunk into its hole and hidden.
    static constexpr float kSquashTime = 0.08f;
    static constexpr float kSquashHold = 0.12f;
    static constexpr float kSquashX = 1.15f;
    static constexpr float kSquashY = 0.85f;
    static constexpr float kSinkTime = 0.4f;
    static constexpr float kSinkDepth = 270;  // from the top of a jump to out of sight
    static const eng::Vec2 kHolePos[kMaxHoles];

private:
    int holesInPlay() const;
    void hit(int holder);
    void sinkAfterHit(eng::Sprite* picture);

    eng::Sprite* Background = nullptr;
    eng::Sprite* Holders[kHolders + 1] = {};   // 1-based
    eng::Sprite* Animals[kHolders + 1] = {};   // the picture on each holder
    eng::Sprite* Holes[kMaxHoles + 1] = {};    // 1-based: the hole's picture
    eng::Sprite* Markers[kMaxHoles + 1] = {};  // carry the z-order for an animal in that hole
    int Holder_List[kHolders] = {};
    int Hole_List[kMaxHoles] = {};
};
