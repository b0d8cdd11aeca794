// Game 4: balloons of twelve colours rise endlessly from below the screen, swaying on their
// strings; a tap pops the newest balloon under the finger with a pop and a burst in its own
// colour. No score and no end.
// A balloon of colour n (1..12) carries opacity 255 - n; a popped one 240 until it is gone.
#pragma once
#include <cstdint>

#include "Classes/kit/GameFrame.h"
#include "Classes/kit/RisingTargets.h"

namespace eng {
class Sprite;
}

class BalloonView : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Adds one rising balloon and arms the phone body's timer for the next one.
    void GeneratBallon();

    static constexpr int kColourCount = 12;
    static constexpr float kRiseTop = 1250;
    static constexpr int kBodyZ = 5;
    // Burst colour of balloon colour n, at index n - 1.
    static const eng::Color3B kColours[kColourCount];

private:
    enum class Sway { Skew, Rotate };
    eng::Sprite* makeBalloon(Sway sway);
    void pop(eng::Sprite* balloon);

    int Next_Tag = 1;
    RisingTargets Balloons;
};
