// Game 19: an endless top-down drive. A two-lane road scrolls down, the child's car near the
// bottom switches lanes with each tap; cars, level crossings with trains and hurdles come down
// the road, and coins to collect. Every sixth coin makes the road faster. Hitting a car, a
// train or a hurdle freezes the run for 2 s; then the car swerves into the other lane and the
// run goes on. No end and no win.
// Motion is counted per frame (the road moves `Road_Speed` units each frame). Objects carry
// tags from a base per kind and are kept in live lists in tag order; they are removed once
// they lie wholly below the screen. Opacity marks a crossing (253, never an obstacle), a
// train (254) and an obstacle that has already caused a crash (252, no longer counted).
#pragma once
#include <cstdint>
#include <vector>

#include "Classes/kit/GameFrame.h"

namespace eng {
class Animation;
class RenderTexture;
class Sprite;
}  // namespace eng

class Car_Run : public GameFrame {
public:
    static eng::Scene* createScene();
    ~Car_Run() override;
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    void generateCars();
    void generateStar();
    void scrollBackground();
    void update(float dt) override;
    // Bounding boxes (in the layer's space) intersect; with `pixelPerfect`, some pixel of the
    // overlap is covered (non-zero alpha) by both sprites.
    bool areSpritesColliding(eng::Sprite* a, eng::Sprite* b, bool pixelPerfect);
    void Reset();
    void Restart();

    static constexpr float kStartSpeed = 10.f;
    static constexpr float kSpeedStep = 1.5f;
    static constexpr float kSpeedLimit = 20.f;  // no step once the speed reaches it (last: 20.5)
    static constexpr int kCoinsPerStep = 6;
    static constexpr float kRoadHeight = 1152.f;
    static constexpr float kSpawnInterval = 1.8f;
    static constexpr float kFirstCoinDelay = 2.f;
    static constexpr float kLaneChange = 0.3f;
    static constexpr float kCrashFreeze = 2.f;
    static constexpr float kRestartDelay = 0.3f;
    static constexpr int kCoinTag = 2000;
    static constexpr int kCarTag = 6000;
    static constexpr int kHurdleTag = 15000;
    // Each kind's tags wrap inside its own range, so the ranges never run into each other
    // (a few objects of a kind are alive at once; a range lasts hours).
    static constexpr int kCoinTagEnd = kCarTag;
    static constexpr int kCarTagEnd = kHurdleTag;
    static constexpr int kHurdleTagEnd = 24000;
    static constexpr int kCollisionTile = 256;  // design units; larger than the car, turned or not
    static constexpr uint8_t kCrossing = 253;
    static constexpr uint8_t kTrain = 254;
    static constexpr uint8_t kSpent = 252;
    static constexpr float kLeftCarLane = 209.83f;
    static constexpr float kRightCarLane = 472.34f;
    static constexpr float kHurdleX = 430.f;
    static const eng::Vec2 kStartPos;
    static const eng::Vec2 kLeftLane;
    static const eng::Vec2 kRightLane;
    // Hands out `tag` and moves it on, back to `first` after the last tag before `end`.
    static int nextTag(int& tag, int first, int end);

    // For the tests and the figures: the live objects by kind, in tag order, and the number
    // of pixel read-backs made so far.
    const std::vector<eng::Sprite*>& coins() const { return Coins; }
    const std::vector<eng::Sprite*>& cars() const { return Cars; }
    const std::vector<eng::Sprite*>& hurdles() const { return Hurdles; }
    unsigned long long pixelReads() const { return Pixel_Reads; }
    float roadSpeed() const { return Road_Speed; }
    int starCount() const { return Star_Count; }
    int carEndTag() const { return CarEndTag; }
    int hurdleEndTag() const { return HurdleEndTag; }
    bool isCrashed() const { return Is_Crashed; }
    bool isStopped() const { return Run_Stopped; }
    bool leftLane() const { return Left_Lane; }
    eng::Sprite* mainCar() const { return MainCar; }
    eng::Sprite* proxy() const { return Dumy_Car; }

private:
    void changeLane();
    void collectCoin(size_t index);
    void crashOnObstacle(eng::Sprite* obstacle);
    void crashOnHurdle(eng::Sprite* hurdle);
    void beginCrash(eng::Sprite* obstacle);
    void endCrash();
    // Stops the scroll, the checks, the generators and every scheduled call of the scene.
    void stopRun();
    // After the back dialog was answered "no": the run goes on where it stopped.
    void resumeRun();
    void scrollKind(std::vector<eng::Sprite*>& list, float step);
    void drawCoverage(eng::Sprite* s, const eng::Vec2& shift);
    bool tileCollides(eng::Sprite* a, eng::Sprite* b, int x0, int y0, int w, int h, float scale);

    float Road_Speed = kStartSpeed;
    int Star_Count = 0;
    int StarEndTag = kCoinTag;
    int CarEndTag = kCarTag;
    int HurdleEndTag = kHurdleTag;
    bool Left_Lane = true;
    bool Is_Crashed = false;
    int Crash_Side = 0;
    unsigned Engine_Sound = 0;
    bool Run_Stopped = false;     // by the back button
    bool Engine_Stopped = false;  // the back button stopped every effect, the engine's too

    eng::Sprite* Background = nullptr;
    eng::Sprite* Road_1 = nullptr;
    eng::Sprite* Road_2 = nullptr;
    eng::Sprite* MainCar = nullptr;
    eng::Sprite* Dumy_Car = nullptr;
    std::vector<eng::Sprite*> Coins;
    std::vector<eng::Sprite*> Cars;  // cars, crossings and trains
    std::vector<eng::Sprite*> Hurdles;
    eng::Animation* Coin_Spin = nullptr;

    // One small off-screen target for every pixel test (the overlap is drawn at its origin),
    // and the overlap's pixels read back into a buffer that only grows to the largest seen.
    eng::RenderTexture* Collision_Target = nullptr;
    std::vector<unsigned char> Overlap_Pixels;
    unsigned long long Pixel_Reads = 0;
};
