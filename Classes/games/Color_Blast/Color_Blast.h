// Game 8: a paint-splash toy. Twelve buttons in a grid; eleven are paint colours that name
// themselves, puff coloured sparks and throw a blob of their paint up onto the screen, where
// it lands with a splash. Button 8 is the sponge: a sheet sweeps down and clears every blob.
// At most twelve blobs stay: the thirteenth fades the oldest. No end, no celebration.
// Blobs carry consecutive tags from 101 in the layer's tag space; the buttons are kept in an
// array and stay untagged, so clearing the blobs by tag range can never take a button.
#pragma once
#include "Classes/kit/GameFrame.h"
#include "engine/core/Types.h"

namespace eng {
class Sprite;
}

class Color_Blast : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Removes every blob that may still be on screen and restarts the tags at 101.
    void RemoveColor();

    static constexpr int kButtons = 12;
    static constexpr int kWiper = 8;
    static constexpr int kFirstBlobTag = 101;
    static constexpr int kMaxBlobs = 12;
    static constexpr int kBlobPictures = 5;
    static const eng::Color3B kColours[kButtons + 1];  // 1-based; 8 is unused
    static eng::Vec2 gridPlace(int n);

private:
    void pressWiper();
    void throwBlob(int n);
    void sayColour(int n);

    bool Pressing = false;
    int Next_Tag = kFirstBlobTag;
    int Oldest_Tag = kFirstBlobTag;
    unsigned Color_Sound = 0;
    float Wiper_Height = 0;

    eng::Sprite* Buttons[kButtons + 1] = {};  // 1-based, untagged
    eng::Sprite* Wiper = nullptr;
    eng::Sprite* Hint_Hand = nullptr;
};
