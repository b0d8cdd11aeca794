/*
 * Deals fields of equal pictures with one odd twin and judges the taps on them. A table row chosen
 * by picture count drives Reset, which clears the old sprites, lays out new ones row by row and
 * swaps the texture of a random one. Touches pass the input lock, then go to the hint button, the
 * back button and the pictures in that order. A wrong tap only animates; a right one locks input,
 * raises the count and leads to the next Reset. Pictures_, Picture_Count and Odd_Index are shared
 * by dealing, hinting and judging, so they must change together.
 */
#include "Classes/games/OddOneOut/OddOneOut.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/TimedSoundAction.h"
#include "Classes/shell/Setting_panel.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Trace.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"

namespace {

// Start x markers resolved when the field is laid out.
constexpr float kAtPicture2 = -1.f;   // the x of picture 2 of the field
// The markers are negative because the real start positions in the table are positive; a real
// specialX must never equal one of them.
constexpr float kAtHalfWidth = -2.f;  // W/2
constexpr float kLeftOfHalfWidth = -3.f;  // W/2 - 60
// Negative gaps are real values in the table, so the marker for "unchanged" has to lie far outside
// their range.
constexpr float kNormalGap = 1e9f;    // the special row keeps the field's gap

// Gaps and steps are added to the unscaled picture size, which is why the shrunken fields need
// negative ones. A picture 180 wide at scale 0.78 with gap -30 puts the next one 150 further on:
// 95, 245, 395, 545.
struct FieldLayout {
    int count;
    float scale;
    // The entries must add up to count. A larger sum would make Reset use slots that hold no
    // sprite; a smaller one would leave pictures unplaced at scale 0.
    int rows[8];  // pictures per row, top to bottom, 0 ends the list
    float firstX;
    float gap;
    int specialRow;  // 1-based; 0: none
    float specialX;
    float specialGap;
    float firstY;
    float step;
    float delayStep;
    bool delayPerRow;
};

// Keep the row for the largest count last, since layoutFor falls back on it.
const FieldLayout kLayouts[] = {
    {6, 1.0f, {3, 3}, 120, 20, 0, 0, kNormalGap, 700, 40, 0.15f, false},
    {7, 1.0f, {3, 1, 3}, 120, 20, 2, kAtPicture2, kNormalGap, 810, 40, 0.1f, false},
    {8, 1.0f, {3, 2, 3}, 120, 20, 2, 220, 40, 810, 40, 0.1f, false},
    {9, 1.0f, {3, 3, 3}, 120, 20, 0, 0, kNormalGap, 810, 40, 0.1f, false},
    {10, 1.0f, {3, 3, 3, 1}, 120, 20, 4, kAtPicture2, kNormalGap, 880, 40, 0.1f, false},
    {11, 1.0f, {3, 3, 3, 2}, 120, 20, 4, 240, kNormalGap, 880, 40, 0.1f, true},
    {12, 1.0f, {3, 3, 3, 3}, 120, 20, 0, 0, kNormalGap, 880, 40, 0.1f, true},
    {13, 0.78f, {4, 4, 4, 1}, 95, -30, 4, 330, kNormalGap, 880, 40, 0.1f, true},
    {14, 0.78f, {4, 4, 4, 2}, 95, -30, 4, 235, -5, 880, 40, 0.1f, true},
    {15, 0.78f, {4, 4, 4, 3}, 95, -30, 4, 150, -10, 880, 40, 0.1f, true},
    {16, 0.78f, {4, 4, 4, 4}, 95, -30, 0, 0, kNormalGap, 880, 40, 0.1f, true},
    {17, 0.78f, {4, 4, 4, 4, 1}, 95, -30, 5, kAtHalfWidth, -10, 880, -20, 0.1f, true},
    {18, 0.78f, {4, 4, 4, 4, 2}, 95, -30, 5, 210, 25, 880, -20, 0.1f, true},
    {19, 0.78f, {4, 4, 4, 4, 3}, 95, -30, 5, 125, 15, 880, -20, 0.1f, true},
    {20, 0.78f, {4, 4, 4, 4, 4}, 95, -30, 0, 0, kNormalGap, 880, -20, 0.1f, true},
    // Between its neighbours: the six rows and first y of 22, the lone last picture centred
    // as 17's is.
    {21, 0.78f, {4, 4, 4, 4, 4, 1}, 95, -30, 6, kAtHalfWidth, kNormalGap, 900, -39, 0.1f, true},
    {22, 0.78f, {4, 4, 4, 4, 4, 2}, 95, -30, 6, 190, 10, 900, -39, 0.1f, true},
    {23, 0.78f, {4, 4, 4, 4, 4, 3}, 95, -30, 6, 140, -5, 900, -39, 0.1f, true},
    {24, 0.78f, {4, 4, 4, 4, 4, 4}, 95, -30, 0, 0, kNormalGap, 904, -39, 0.1f, true},
    {25, 0.65f, {5, 5, 5, 5, 5}, 90, -63, 0, 0, kNormalGap, 840, -45, 0.1f, true},
    {26, 0.65f, {1, 5, 5, 5, 5, 5}, 90, -63, 1, kAtHalfWidth, kNormalGap, 890, -45, 0.1f, true},
    {27, 0.65f, {2, 5, 5, 5, 5, 5}, 90, -63, 1, kLeftOfHalfWidth, kNormalGap, 900, -45, 0.1f, true},
    {28, 0.65f, {3, 5, 5, 5, 5, 5}, 90, -63, 1, 205, kNormalGap, 900, -45, 0.1f, true},
    {29, 0.65f, {4, 5, 5, 5, 5, 5}, 90, -63, 1, 130, -50, 900, -45, 0.1f, true},
    {30, 0.65f, {5, 5, 5, 5, 5, 5}, 90, -63, 0, 0, kNormalGap, 900, -45, 0.1f, true},
    {31, 0.65f, {5, 5, 5, 5, 5, 5, 1}, 90, -63, 7, kAtHalfWidth, kNormalGap, 910, -59, 0.1f, true},
    {32, 0.65f, {5, 5, 5, 5, 5, 5, 2}, 90, -63, 7, kLeftOfHalfWidth, -20, 910, -59, 0.1f, true},
    {33, 0.65f, {5, 5, 5, 5, 5, 5, 3}, 90, -63, 7, 150, -20, 910, -59, 0.1f, true},
    {34, 0.65f, {5, 5, 5, 5, 5, 5, 4}, 90, -63, 7, 105, -35, 910, -59, 0.1f, true},
    {35, 0.65f, {5, 5, 5, 5, 5, 5, 5}, 90, -63, 0, 0, kNormalGap, 910, -59, 0.1f, true},
};

const FieldLayout& layoutFor(int count) {
    for (const FieldLayout& l : kLayouts)
        if (l.count == count) return l;
    return kLayouts[std::size(kLayouts) - 1];
}

// Variant is 1 or 2; the two files of a set differ only in that number.
std::string pictureName(int set, int variant) {
    char name[48];
    std::snprintf(name, sizeof name, "Find_Diffrence_%d_%d.png", set, variant);
    return name;
}

const eng::Color4F kFoundColour(242 / 255.f, 228 / 255.f, 84 / 255.f, 1.f);

}  // namespace

eng::Scene* OddOneOut::createScene() { return eng::createLayerScene<OddOneOut>(); }

bool OddOneOut::init() {
    if (!GameFrame::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    FrameLayout layout;
    layout.bodyZ = 6;
    layout.panelZ = FrameLayout::kNone;  // added after the first field
    buildFrame(layout);
    Phone_Body->setPosition(eng::Vec2(win.width / 2 + 5, win.height / 2));

    Hint_Btn = eng::Sprite::create("Find_Diff.png");
    Hint_Btn->setPosition(eng::Vec2(win.width / 2, 60));
    addChild(Hint_Btn, 0);

    // An ordinary win schedules Reset itself, but a celebrating one does not and relies on this
    // hook for its next field.
    nextPuzzle = [this] { Reset(); };
    Picture_Set = int(GameRandom::mod(kSetCount)) + 1;
    Picture_Count = kFirstCount;
    Reset();

    Panel = Setting_panel::create();
    addChild(Panel, 2);

    registerListeners();
    fitToScreen();
    return true;
}

void OddOneOut::Reset() {
    Picture_Count = std::min(Picture_Count, kMaxCount);
    // Steps through the sets in a circle, 1 to 10: set 9 gives 10, and 10 % 10 + 1 gives 1.
    Picture_Set = Picture_Set % kSetCount + 1;
    const int variant = int(GameRandom::mod(2)) + 1;
    const std::string common = pictureName(Picture_Set, variant);

    // The loop variable is a reference to the pointer, so the slot itself is cleared. Slots not
    // yet filled are null and skipped, as all are on the first call.
    for (eng::Sprite*& old : Pictures_) {
        if (!old) continue;
        old->stopAllActions();
        old->removeFromParent();
        old = nullptr;
    }
    for (int k = 1; k <= Picture_Count; ++k) {
        Pictures_[k] = eng::Sprite::create(common);
        // Hidden until the pop-in. The layout below is unaffected, because the content size
        // ignores scale.
        Pictures_[k]->setScale(0);
        addChild(Pictures_[k], 0);
    }

    const FieldLayout& l = layoutFor(Picture_Count);
    const float halfWidth = eng::Director::getInstance()->getWinSize().width / 2;
    Picture_Scale = l.scale;
    float y = l.firstY;
    float delay = 0.01f;
    int k = 1;
    for (int row = 0; row < 8 && l.rows[row] > 0; ++row) {
        const bool special = l.specialRow == row + 1;
        float x = l.firstX;
        float gap = l.gap;
        if (special) {
            // Picture 2 is in the first row, so it must already be placed when a later row asks
            // for its x. In the field of 7, with pictures 180 wide, it stands at 120 + 180 + 20 =
            // 320, and the lone picture goes under it.
            x = l.specialX == kAtPicture2 ? Pictures_[2]->getPosition().x
                : l.specialX == kAtHalfWidth ? halfWidth
                : l.specialX == kLeftOfHalfWidth ? halfWidth - 60 : l.specialX;
            if (l.specialGap != kNormalGap) gap = l.specialGap;
        }
        float lastHeight = 0;
        for (int i = 0; i < l.rows[row]; ++i, ++k) {
            eng::Sprite* p = Pictures_[k];
            p->setPosition(eng::Vec2(x, y));
            const eng::Size size = p->getContentSize();
            x += size.width + gap;
            lastHeight = size.height;

            // Grows past the final size, settles, then wobbles. The turns -5, 5, 5, -5 add up to
            // zero, so the picture ends upright.
            p->runAction(eng::Sequence::create(
                {eng::DelayTime::create(delay),
                 eng::EaseBackOut::create(eng::ScaleTo::create(0.15f, Picture_Scale + 0.12f)),
                 eng::ScaleTo::create(0.1f, Picture_Scale), eng::RotateBy::create(0.1f, -5),
                 eng::RotateBy::create(0.1f, 5), eng::RotateBy::create(0.1f, 5), eng::RotateBy::create(0.1f, -5)}));
            p->runAction(
                eng::Sequence::create({eng::DelayTime::create(delay), TimedSoundAction::create("Pencil_Up.mp3", 0.18)}));
            // Small fields pop in one picture at a time, larger ones a row at a time, which keeps
            // the deal short: the seventh row of 35 starts at 0.01 + 6 * 0.1 = 0.61 s.
            if (!l.delayPerRow) delay += l.delayStep;
        }
        if (l.delayPerRow) delay += l.delayStep;
        // y grows upwards, so rows descend. With height 180 and step -39, a row at 900 is followed
        // by one at 759.
        y = y - lastHeight - l.step;
    }

    Odd_Index = int(GameRandom::mod(unsigned(Picture_Count))) + 1;
    eng::Sprite* odd = Pictures_[Odd_Index];
    // 3 - variant turns 1 into 2 and 2 into 1. The swap comes after the layout, so the odd
    // picture's place was worked out from the common texture.
    odd->setTexture(pictureName(Picture_Set, 3 - variant));
    odd->setOpacity(kOdd);
}

bool OddOneOut::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    return !isLocked();
}

void OddOneOut::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    // Checked again because the lock can start between the beginning and the end of a touch.
    if (isLocked()) return;

    if (Hint_Btn->getBoundingBox().containsPoint(touchPoint)) {
        // Index 0 means no field has been dealt; showHint uses the index without a check of its
        // own.
        if (Odd_Index > 0) showHint();
        return;  // a touch on the hint never reaches the back button or the pictures
    }
    if (tapBackButton()) return;

    for (int k = 1; k <= Picture_Count; ++k) {
        eng::Sprite* p = Pictures_[k];
        // The picture the hint blinks on answers while it blinks: that is when it is tapped.
        const bool blinking = k == Odd_Index && p && p->getActionByTag(kHintBlinkTag);
        if (!p || !(blinking ? p->getBoundingBox().containsPoint(touchPoint) : GameKit::tappedIdle(p, touchPoint)))
            continue;
        if (k == Odd_Index)
            answerRight(p);
        else
            answerWrong(p);
        return;
    }
}

// Needs a dealt field. The star flies for 0.55 s and the blink starts at 0.4 s, just before it
// lands. Three blinks of 0.7 s end about 2.5 s after the tap. A repeated hint adds another blink
// with the same tag beside the running one.
void OddOneOut::showHint() {
    eng::Sprite* odd = Pictures_[Odd_Index];
    Hint_Btn->runAction(GameKit::pulse());
    GameKit::playEffect("Btn_tap.mp3");

    eng::ParticleSystem* star = eng::ParticleSystem::create("Score_Star.plist");
    star->setPosition(Hint_Btn->getPosition());
    addChild(star, 10);
    star->runAction(eng::MoveTo::create(0.55f, odd->getPosition()));

    // The second half returns to kOdd rather than full opacity, so the odd picture keeps its mark
    // after blinking.
    auto blink = eng::Sequence::create(
        {eng::Spawn::create({eng::TintTo::create(0.3f, eng::Color3B::GRAY), eng::FadeTo::create(0.2f, 190)}),
         eng::DelayTime::create(0.1f),
         eng::Spawn::create({eng::TintTo::create(0.3f, eng::Color3B::WHITE), eng::FadeTo::create(0.2f, kOdd)})});
    eng::Action* hint = eng::Sequence::create({eng::DelayTime::create(0.4f), eng::Repeat::create(blink, 3)});
    // The tag lets onTouchEnded accept a tap on the blinking picture and answerRight stop the
    // blink.
    hint->setTag(kHintBlinkTag);
    odd->runAction(hint);
}

// Leaves count, set and Wins alone. The moves -5, 10, -5 cancel out and the scale returns to
// Picture_Scale, so the picture ends where it began after 0.4 s.
void OddOneOut::answerWrong(eng::Sprite* picture) {
    picture->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.2f, Picture_Scale - 0.15f), eng::ScaleTo::create(0.2f, Picture_Scale)}));
    GameKit::playEffect("wrong_answer.mp3");
    picture->runAction(eng::Sequence::create({eng::MoveBy::create(0.1f, eng::Vec2(-5, 0)),
                                              eng::MoveBy::create(0.2f, eng::Vec2(10, 0)),
                                              eng::MoveBy::create(0.1f, eng::Vec2(-5, 0))}));
}

void OddOneOut::answerRight(eng::Sprite* picture) {
    while (picture->getActionByTag(kHintBlinkTag)) picture->stopActionByTag(kHintBlinkTag);
    // A blink stopped halfway leaves the picture grey and faint, so colour and opacity are put
    // back by hand.
    picture->setColor(eng::Color3B::WHITE);
    picture->setOpacity(kOdd);
    picture->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.2f, Picture_Scale + 0.15f), eng::ScaleTo::create(0.2f, Picture_Scale)}));
    eng::ParticleSystem* sparkle = eng::ParticleSystem::create("Find_Objec.plist");
    sparkle->setStartColor(kFoundColour);
    sparkle->setEndColor(kFoundColour);
    sparkle->setPosition(picture->getPosition());
    addChild(sparkle, 10);
    GameKit::playEffect("Stack_Complete.mp3");
    // The lock outlasts kNextFieldDelay: the new field appears at 1.5 s but takes taps only from 2
    // s, while its pictures are popping in.
    lockInput(kRightLock);
    // Capped as it grows, so the count never names a field without a layout.
    Picture_Count = std::min(Picture_Count + 1, kMaxCount);

    // Wins runs from 0 to 5. Five right answers raise it and schedule the next field; the sixth
    // finds it at 5, resets it and celebrates.
    if (Wins < kWinsPerCelebration - 1) {
        ++Wins;
        scheduleOnce([this](float) { Reset(); }, "OddOneOut.Reset", kNextFieldDelay);
    } else {
        Wins = 0;
        celebrate(GameKit::kCelebrationNoGlow);
    }
}
