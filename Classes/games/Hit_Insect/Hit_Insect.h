// Game 18: cartoon insects crawl across a garden, a new one every 0.3 s. A tap squashes the
// newest insect under the finger (squashed picture, sound, grey puff) and every insect near
// the tap flees to its nearest screen edge. Endless free play.
// State lives on the sprites: an insect's tag numbers it from 101 in creation order; its
// opacity 256 - type (255..251) tells its type, 245 marks one that is fleeing.
#pragma once
#include <cstdint>

#include "Classes/kit/GameFrame.h"
#include "Classes/kit/Pictures.h"

namespace eng {
class Sprite;
}

class Hit_Insect : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Builds one insect of a random type and scale and sends it across the screen.
    void Insect_Add();

    static constexpr int kFirstTag = 101;
    static constexpr int kTypeCount = 5;
    static constexpr int kStartInsects = 4;
    static constexpr float kAddInterval = 0.3f;
    static constexpr float kFirstAddDelay = 0.5f;
    static constexpr uint8_t kFleeing = 245;
    static constexpr uint8_t kTappable = 246;  // opacity at or above: can be squashed
    static constexpr float kScareRadius = 180;
    static constexpr int kSquashSounds = 6;
    // Taps outside this rectangle (layer units) reach no insect.
    static constexpr float kPlayLeft = -20, kPlayRight = 610, kPlayBottom = -100, kPlayTop = 1100;
    // The off-screen lines a fleeing insect runs to.
    static constexpr float kEdgeRight = 900, kEdgeLeft = -100, kEdgeBottom = -100, kEdgeTop = 1100;

    // Rotation (degrees clockwise from straight up) that faces from `from` towards `to`.
    static float facing(const eng::Vec2& from, const eng::Vec2& to);
    // The point on the nearest off-screen line straight out from `p` (ties: right, left,
    // bottom, top).
    static eng::Vec2 nearestEdge(const eng::Vec2& p);
    // Type 1..5 read from an insect's opacity.
    static int typeOf(const eng::Node* insect);

private:
    void addParts(eng::Sprite* body);
    void animateHead(eng::Sprite* const* head, int count);
    // The newest live insect whose box holds the point and that can be squashed, or null.
    eng::Sprite* insectAt(const eng::Vec2& point) const;
    void Squash(eng::Sprite* insect);
    void Flee(eng::Sprite* insect);
    bool isInsect(const eng::Node* node) const;
    // Every part and squashed picture, loaded once with the scene, so no frame of play decodes one.
    void preloadPictures();

    int Insect_Tag = kFirstTag;
    int Insect_Type = 1;
    eng::Sprite* Background = nullptr;
    HeldPictures Pictures_Held;
};
