// Game 12: a big patterned egg wobbles in its nest in a garden. Four taps crack it, split it
// and open it; a surprise leaps out in turning rays while its name is written and spoken. The
// next egg follows after a white flash, every sixth after the celebration. Only the egg's drawn
// pixels answer taps.
#pragma once
#include <array>
#include <string>

#include "Classes/kit/GameFrame.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class Egg_View : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // After an egg has opened: the white flash, or every sixth time the celebration; then Reset.
    void StartBlast();
    // Sets up the next egg with the next surprise.
    void Reset();

    static constexpr int kObjects = 13;
    static constexpr int kEggs = 10;
    static constexpr int kOpenedTag = 105;  // the surprise's tag once it has leapt out
    static constexpr int kRaysTag = 1;      // the rays, a child of the surprise
    static constexpr int kOpenCount = 5;    // Crack_Count after the fourth tap
    static constexpr int kFlashesPerCelebration = 5;
    static constexpr float kHopLock = 0.47f;
    static constexpr float kCrackLock = 0.55f;
    static constexpr float kOpenLock = 2.5f;
    static constexpr float kBlastDelay = 1.5f;
    static constexpr float kFlashResetDelay = 0.3f;
    static constexpr float kBackLock = 1.5f;

    static const char* nameOf(int object);
    static const char* soundOf(int object);

private:
    void startWobble();
    // Scale up, back and a small bounce, over one high jump; `peak` and `rest` are the scales.
    static eng::FiniteTimeAction* hop(float peak = 1.1f, float rest = 1.f);
    void crack(int n);
    void open();
    std::string part(int p) const;
    bool touchesEgg() const;  // the touch point is on a visible piece of the egg

    std::array<std::string, kObjects + 1> Object_Names;   // 1-based
    std::array<std::string, kObjects + 1> Object_Sounds;  // 1-based
    int Object_No = 1;
    int Egg_No = 1;
    int Crack_Count = 1;
    int Blast_Count = 0;

    eng::Sprite* Background = nullptr;
    eng::Sprite* Nest = nullptr;
    eng::Sprite* Lower_Shell = nullptr;
    eng::Sprite* Object = nullptr;
    eng::Sprite* Egg = nullptr;
    eng::Sprite* Splinter = nullptr;
    eng::Sprite* Upper_Shell = nullptr;
    eng::Label* Object_Name = nullptr;
};
