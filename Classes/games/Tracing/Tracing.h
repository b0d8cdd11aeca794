// Game 10: a route of dots runs from a character to its goal. The child follows it with a
// finger from the start area; the dots behind the finger turn white. Reaching one of the last
// three dots hops the character along the route, celebrates and opens the next picture
// (`Tracing_No`, 1..12, then 1 again). A finger more than 50 units off the route cancels the
// attempt with a gentle wrong-move reaction; lifting the finger cancels it silently.
#pragma once
#include <vector>

#include "Classes/kit/GameFrame.h"

namespace eng {
class Sprite;
}

class Tracing : public GameFrame {
public:
    static eng::Scene* createScene();
    bool init() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // The points of one straight segment, from `start` to `end`; they advance along x in
    // `steps` steps, so a segment yields its start, `steps` or `steps` + 1 more points.
    static std::vector<eng::Vec2> fillPoints(eng::Vec2 start, eng::Vec2 end, int steps);
    // The route of picture 1..12: its segments' points in table order.
    static std::vector<eng::Vec2> buildPath(int picture);
    // Index of the path point nearest to `p`; 0 when every point is `path.size()` units or
    // more away. Ties keep the earlier point.
    static int nearestIndex(const std::vector<eng::Vec2>& path, const eng::Vec2& p);

    // The hint hand sweeps the route, then comes back 5 s after each sweep.
    void Show_Hand();
    void MoveHand();
    // Opens the next picture.
    void Reset();

    static constexpr float kStrayDistance = 50;
    static constexpr int kFinishFromEnd = 3;  // the last three dots finish the route...
    // ...once the finger has passed nine dots in ten of the route: a move passes the dots it
    // steps over when it steps at most this many (a fast finger between two frames); a longer
    // leap passes none, so landing near the end or skipping a stretch finishes nothing.
    static constexpr int kMaxLeap = 6;
    static constexpr float kShareToFinish = 0.9f;
    static constexpr float kFirstHint = 10;
    static constexpr float kHintAgain = 5;
    static constexpr float kHandStep = 0.04f;
    static constexpr float kResetDelay = 6.7f;
    static constexpr float kBlinkTime = 1.7f;
    static constexpr float kDotDelayStep = 0.006f;
    static constexpr eng::Vec2 kPathPicturePos{314.21f, 506.47f};

private:
    void buildDots();
    void popIn(eng::Sprite* sprite, float delay) const;
    void colourDots(int whiteBelow);
    void markPassed(int from, int to);
    void Complete();
    void Stray(float distance);
    // Drops the current attempt: progress back to the start, every dot grey again.
    void CancelTrace();

    std::vector<eng::Vec2> Path;
    std::vector<eng::Sprite*> Dots;  // slot i belongs to path point i
    int Progress = 0;
    std::vector<bool> Passed;  // dot i was passed in order during this attempt
    int Passed_Count = 0;
    int Nearest_Index = 0;
    bool Is_Tracing = false;
    bool Is_Completed = false;
    int Hand_Step = 0;

    eng::Sprite* Background = nullptr;
    eng::Sprite* Path_Grey = nullptr;
    eng::Sprite* Path_Color = nullptr;
    eng::Sprite* Start_Area = nullptr;
    eng::Sprite* Goal = nullptr;
    eng::Sprite* Character = nullptr;
    eng::Sprite* Progress_Marker = nullptr;
    eng::Sprite* Touch_Marker = nullptr;
    eng::Sprite* Hand = nullptr;
};
