// Game 14: rockets with burning fuses shoot up the night sky on slanted straight paths; a
// touch bursts the newest rocket under the finger into sparks of a random colour with a bang.
// The visible part of the top bar shields the rockets behind it. No score and no end.
// A rocket of picture k + 1 carries opacity 254 - k; a burst one 240 until it is gone.
#pragma once
#include <cstdint>

#include "Classes/kit/GameFrame.h"
#include "Classes/kit/RisingTargets.h"

namespace eng {
class Sprite;
}

class Fire_Crackers : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Launches one rocket and arms the phone body's timer for the next one.
    void GeneratCracker();

    static constexpr int kRocketCount = 9;
    static constexpr int kSparkCount = 9;
    static constexpr float kTargetY = 1250;
    static const eng::Vec2 kFusePoint;  // on the rocket picture, where the body meets the stick
    static const eng::Color3B kSparkColours[kSparkCount];

private:
    bool onTopBar(eng::Touch* touch) const;
    void burst(eng::Sprite* rocket);

    int Next_Tag = 1;
    RisingTargets Rockets;
};
