// Game 17: nine buttons show nine vehicles. The chosen one's setting becomes the backdrop, its
// own sound loops, it drives out to the left, comes back in from the right and stops in the
// middle; then its name is typed in letter by letter and spoken. A tap on the standing vehicle
// drives it again. Free play: no score, no celebration.
#pragma once
#include <string>
#include <vector>

#include "Classes/kit/GameFrame.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng

class Vehicle_Run : public GameFrame {
public:
    static eng::Scene* createScene();
    ~Vehicle_Run() override;
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // The drive of vehicle n (1..9): backdrop, engine loop, out to the left and back in.
    void SetVehicle(int n);
    // The drive is over: the name types itself in and is spoken.
    void StopVehicle();

    static constexpr int kVehicles = 9;
    static constexpr int kMaxParts = 3;
    static constexpr float kOffRight = 900.f;   // where a vehicle waits out of sight
    static constexpr float kStartX = 950.f;     // where init puts the bodies
    static constexpr float kOffLeft = -350.f;   // where a drive turns round
    static constexpr float kDriveTime = 1.5f;   // each half of the drive
    static const eng::Vec2 kPlayAreaPos;
    static const eng::Vec2 kNamePos;

    struct TurningPart {
        const char* file;
        eng::Vec2 pos;
        int z;
    };
    struct Vehicle {
        eng::Vec2 rest;
        TurningPart parts[kMaxParts];
        int partCount;
    };
    static const Vehicle kVehicleTable[kVehicles];

private:
    void chooseButton(int c);
    // Vehicle n's body and turning parts at `at`. Only the chosen vehicle is built: one drives
    // at a time, and all nine would hold 3 MB.
    void buildVehicle(int n, const eng::Vec2& at);
    void startTurning(int n);
    void stopTurning(int n);

    eng::Sprite* Play_Area = nullptr;
    eng::Sprite* Backdrop = nullptr;
    eng::Node* Vehicle_Holder = nullptr;  // keeps the vehicle where it was drawn; runs its arrival
    eng::Sprite* Vehicles[kVehicles + 1] = {};            // 1-based bodies, built or null
    eng::Sprite* Parts[kVehicles + 1][kMaxParts] = {};    // their turning parts
    eng::Sprite* Buttons[kVehicles + 1] = {};
    eng::Sprite* Icons[kVehicles + 1] = {};
    eng::Sprite* Sound_Carrier = nullptr;
    eng::Label* Name_Label = nullptr;

    std::vector<std::string> Vehicle_Names;
    std::vector<eng::Color3B> Outline_Colours;
    int Selected_Vehicle = 1;
    unsigned Vehicle_Sound = 0;
};
