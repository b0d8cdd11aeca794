#include "Classes/games/Tracing/Tracing.h"

#include <algorithm>
#include <cstdlib>

#include "Classes/games/Tracing/TracingRoutes.h"
#include "Classes/kit/Pictures.h"
#include "Classes/shell/GameGlobals.h"
#include "Classes/shell/Setting_panel.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Trace.h"
#include "engine/platform/Device.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"

namespace {

const eng::Color3B kGreyDot(89, 89, 89);
constexpr float kFirstDotDelay = 0.01f;
constexpr float kFirstHopDelay = 0.1f;

// The finished route's celebration: no lock or glow of its own, the dim sheet at z 2 and the
// next picture 6.7 s after the finish.
constexpr GameKit::Celebration kRouteDone{0.f, 1.2f, Tracing::kResetDelay, 2, false, 0.25f};

// The next delay of a chain that grows by a fixed step: summed in double, kept in float.
float nextDelay(float delay) { return float(double(delay) + double(Tracing::kDotDelayStep)); }

}  // namespace

eng::Scene* Tracing::createScene() { return eng::createLayerScene<Tracing>(); }

std::vector<eng::Vec2> Tracing::fillPoints(eng::Vec2 start, eng::Vec2 end, int steps) {
    const bool swapped = start.x > end.x;
    if (swapped) std::swap(start, end);
    std::vector<eng::Vec2> points;
    points.reserve(size_t(std::max(steps, 0)) + 3);
    points.push_back(start);
    const float dx = end.x - start.x;
    const float step = dx / float(steps);
    // Rounding decides whether the last interior point falls just short of end.x, so the
    // mixed precision here is what gives every route its exact length.
    // A step count below 1 would never reach the end: such a segment is just its end points.
    for (double x = double(step) + double(start.x); steps > 0 && x < double(end.x); x += double(step)) {
        const float slope = (end.y - start.y) / dx;
        const double intercept = double(start.y) - double(start.x) * double(slope);
        points.emplace_back(float(x), float(intercept + x * double(slope)));
    }
    points.push_back(end);
    if (swapped) std::reverse(points.begin(), points.end());
    return points;
}

std::vector<eng::Vec2> Tracing::buildPath(int picture) {
    std::vector<eng::Vec2> path;
    for (const TracingSegment& s : TracingRoutes::segments(picture)) {
        const std::vector<eng::Vec2> points = fillPoints(s.from, s.to, s.steps);
        path.insert(path.end(), points.begin() + (s.withoutFirst ? 1 : 0), points.end());
    }
    return path;
}

int Tracing::nearestIndex(const std::vector<eng::Vec2>& path, const eng::Vec2& p) {
    float best = float(path.size());
    int nearest = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const float d = (path[i] - p).length();
        if (d < best) {
            best = d;
            nearest = int(i);
        }
    }
    return nearest;
}

bool Tracing::init() {
    if (!GameFrame::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const TracingPlaces& places = TracingRoutes::places(Tracing_No);

    Background = Pictures::add(this, Pictures::numbered("Tracing_Bg_%d.png", Tracing_No),
                               eng::Vec2(win.width / 2, win.height / 2 - 20), 0);
    FrameLayout layout;
    layout.screenZ = FrameLayout::kNone;  // the background takes its place
    layout.bodyZ = FrameLayout::kNone;    // the body and the status bar come last
    layout.panelZ = FrameLayout::kNone;
    buildFrame(layout);
    fullScreenLocksInput = false;
    nextPuzzle = [this] { Reset(); };

    Path_Grey = Pictures::add(this, Pictures::numbered("Tracing_Path%d.png", Tracing_No), kPathPicturePos, 0);
    Path_Color = Pictures::add(this, Pictures::numbered("Tracing_Path_Color%d.png", Tracing_No), kPathPicturePos, 0);
    Path_Color->setVisible(false);

    Start_Area = Pictures::add(this, "Color_Brush_Size_1.png", places.startArea, 10);
    Start_Area->setVisible(false);
    Start_Area->setScale(2);

    Goal = Pictures::add(this, Pictures::numbered("Tracing_Item%d.png", Tracing_No), places.goal, 0);
    Goal->setScale(0);
    Character = Pictures::add(this, Pictures::numbered("Tracing_Char%d.png", Tracing_No), places.character, 300);
    Character->setScale(0);

    Path = buildPath(Tracing_No);

    // Never seen: it marks the nearest point so the stray distance is measured between nodes.
    Progress_Marker = Pictures::add(this, "dot.png", Path.front(), -1);
    const float a = win.width < win.height ? 640.f : 1136.f;
    const float b = win.width > win.height ? 640.f : 1136.f;
    Progress_Marker->setScale((win.width / a + win.height / b) / 2);

    buildDots();

    Touch_Marker = Pictures::add(this, "dot.png", eng::Vec2(-5000, -8000), -1);
    Hand = Pictures::add(this, "Ind_Hand.png", eng::Vec2(100, 540), 0);
    Hand->setVisible(false);
    Hand->setAnchorPoint(GameKit::kHandFingertip);  // the fingertip on the route

    addPhoneBody(3);
    Panel = Setting_panel::create();
    addChild(Panel, 2);

    // Reveal: the character pops in at once, the goal after the last dot has shown.
    float goalDelay = kFirstDotDelay;
    for (size_t i = 0; i < Path.size(); ++i) goalDelay = nextDelay(goalDelay);
    popIn(Character, 0);
    popIn(Goal, goalDelay);
    Progress_Marker->setColor(eng::Color3B::BLACK);
    Hand_Step = 0;
    scheduleOnce([this](float) { Show_Hand(); }, "Tracing.Show_Hand", kFirstHint);

    registerListeners(Fingers::OneAtATime);
    fitToScreen();
    return true;
}

void Tracing::buildDots() {
    Dots.reserve(Path.size());
    float delay = kFirstDotDelay;
    for (const eng::Vec2& p : Path) {
        eng::Sprite* dot = Pictures::add(this, "dot.png", p, 0);
        dot->setColor(kGreyDot);
        dot->setOpacity(0);
        dot->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::FadeTo::create(0, 255)}));
        Dots.push_back(dot);
        delay = nextDelay(delay);
    }
}

void Tracing::popIn(eng::Sprite* sprite, float delay) const {
    sprite->runAction(eng::Sequence::create({GameKit::popIn(0.2f, 1.15f, delay), eng::ScaleTo::create(0.1f, 1.f)}));
}

void Tracing::colourDots(int whiteBelow) {
    for (size_t i = 0; i < Dots.size(); ++i) {
        Dots[i]->setOpacity(255);
        Dots[i]->setColor(int(i) < whiteBelow ? eng::Color3B::WHITE : kGreyDot);
    }
}

bool Tracing::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    if (Start_Area->getBoundingBox().containsPoint(touchPoint)) {
        unschedule("Tracing.Show_Hand");
        unschedule("Tracing.MoveHand");
        GameKit::dismissHintHand(Hand);
        Is_Tracing = true;
    }
    return true;
}

void Tracing::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchMoved(touch, event);
    if (!Is_Tracing || Is_Completed) return;

    const int k = nearestIndex(Path, touchPoint);
    Nearest_Index = k;
    if (k == 0) return;
    // A fast finger's step passes the dots it skips; a leap is followed but passes none.
    if (std::abs(k - Progress) <= kMaxLeap) markPassed(Progress, k);
    eng::log("temp_d %d", k - Progress);
    eng::log("Curnt %d  Move%d", Progress, k);
    if (k != Progress) GameKit::playEffect("Dot_Move.mp3");
    Progress = k;
    colourDots(k);

    if (int(Path.size()) <= Progress + kFinishFromEnd &&
        float(Passed_Count) >= kShareToFinish * float(Path.size())) {
        // A finished route is not judged for straying as well: that would celebrate and
        // scold the same move.
        Complete();
        return;
    }

    Progress_Marker->setPosition(Path[size_t(k)]);
    Touch_Marker->setPosition(touchPoint);
    const float distance = (Touch_Marker->getPosition() - Progress_Marker->getPosition()).length();
    if (distance > kStrayDistance) Stray(distance);
}

void Tracing::markPassed(int from, int to) {
    if (Passed.size() != Path.size()) Passed.assign(Path.size(), false);
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        if (!Passed[size_t(i)]) {
            Passed[size_t(i)] = true;
            ++Passed_Count;
        }
}

void Tracing::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", Character->getPosition().x, Character->getPosition().y);
    if (Is_Tracing && !Is_Completed) {
        CancelTrace();
        return;
    }
    tapBackButton();
}

void Tracing::Complete() {
    Is_Completed = true;
    eng::log("FinalPath %d....%d", Progress + 1, int(Path.size()));
    colourDots(int(Dots.size()));

    // One delayed jump per point, all side by side: the character passes a point every 6 ms.
    float delay = kFirstHopDelay;
    for (const eng::Vec2& p : Path) {
        Character->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::Place::create(p)}));
        delay = nextDelay(delay);
    }
    Character->setLocalZOrder(2);
    celebrate(kRouteDone);
}

void Tracing::Stray(float distance) {
    eng::log("dis...%f", distance);
    // While the coloured route still blinks from the last stray, this one only cancels.
    if (Path_Color->getNumberOfRunningActions() == 0) {
        Path_Color->stopAllActions();
        Path_Color->runAction(eng::Blink::create(kBlinkTime, 3));
        eng::Device::vibrate(1);
        GameKit::playEffect("wrong_answer.mp3");

        eng::Sprite* mark = Pictures::add(this, "Find_Close.png", touchPoint, 5);
        eng::FiniteTimeAction* wiggle =
            eng::Sequence::create({eng::RotateBy::create(0.1f, -30), eng::RotateBy::create(0.1f, 30),
                                   eng::RotateBy::create(0.1f, 30), eng::RotateBy::create(0.1f, -30)});
        mark->runAction(eng::Repeat::create(wiggle, 2));
        mark->runAction(eng::Sequence::create({eng::ScaleTo::create(0.3f, 1.15f), eng::ScaleTo::create(0.3f, 1.f),
                                               eng::ScaleTo::create(0.25f, 0.f), eng::RemoveSelf::create()}));
        scheduleOnce([this](float) { Show_Hand(); }, "Tracing.Show_Hand", kFirstHint);
    }
    CancelTrace();
}

void Tracing::CancelTrace() {
    Is_Tracing = false;
    Progress = 0;
    Passed.assign(Path.size(), false);
    Passed_Count = 0;
    Progress_Marker->setPosition(Path.front());
    for (eng::Sprite* dot : Dots) dot->setColor(kGreyDot);
    Nearest_Index = 0;
}

void Tracing::Show_Hand() {
    Hand_Step = 0;
    Hand->setPosition(Path.front());
    Hand->setVisible(true);
    schedule([this](float) { MoveHand(); }, "Tracing.MoveHand", kHandStep, unsigned(Path.size()) - 1, kHandStep);
}

void Tracing::MoveHand() {
    Hand->setPosition(Path[size_t(Hand_Step)]);
    ++Hand_Step;
    if (Hand_Step >= int(Path.size())) {
        Hand_Step = 0;
        Hand->runAction(eng::Sequence::create({eng::DelayTime::create(0.1f), eng::Hide::create()}));
        scheduleOnce([this](float) { Show_Hand(); }, "Tracing.Show_Hand", kHintAgain);
    }
}

void Tracing::Reset() {
    Tracing_No = Tracing_No < TracingRoutes::kPictureCount ? Tracing_No + 1 : 1;
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(0.3f, &Tracing::createScene, eng::Color3B::WHITE));
}
