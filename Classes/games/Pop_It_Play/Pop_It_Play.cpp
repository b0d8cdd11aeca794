/*
 * Lays out a board of bubbles from a table and lets the player pop them, raise them again or step
 * to another board. init shows shape 1; from then on a touch-down may pop bubbles and a touch-up
 * may work a button. Shape_No picks the table entry while Bubble_Count says how many slots of Base
 * and Top are in use, so the two disagree between a step and the rebuild half a second later.
 * Bubble and button states are kept as exact sprite opacities, which later code compares against.
 */
#include "Classes/games/Pop_It_Play/Pop_It_Play.h"

#include <cstdio>
#include <string>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/Pictures.h"
#include "Classes/shell/GameGlobals.h"
#include "Classes/shell/Setting_panel.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Trace.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"

namespace {
const eng::Color3B kGrey(166, 166, 166);

// One run of bubbles in a row: the first centre x, how many, and the gap between pictures.
struct Run {
    float x;
    int count;
    float gap;
};
// One row: its colour number (its row from the top), its y and up to two runs.
struct Row {
    int colour;
    float y;
    Run runs[2];
    int runCount;
};
struct Board {
    Row rows[7];
    int rowCount;
};

// Indexed by shape number, so entry 0 is an empty filler. The run counts of a board must add up to
// its kBubbleCounts entry: shape 3 gives 2+2+6+6+5+3+1 = 25. A larger count there would make the
// touch loop read null Top slots, and a smaller one would leave bubbles that can be neither popped
// nor removed.
const Board kBoards[Pop_It_Play::kShapes + 1] = {
    {},
    {{{1, 844.48f, {{94.72f, 6, 14}}, 1}, {2, 751.08f, {{94.72f, 6, 14}}, 1}, {3, 657.68f, {{94.72f, 6, 14}}, 1},
      {4, 564.28f, {{94.72f, 6, 14}}, 1}, {5, 474.88f, {{94.72f, 6, 14}}, 1}, {6, 377.48f, {{94.72f, 6, 14}}, 1}},
     6},
    {{{1, 844.48f, {{275, 2, 14}}, 1}, {2, 751.08f, {{145, 5, 11}}, 1}, {3, 657.68f, {{98, 6, 11}}, 1},
      {4, 564.28f, {{98, 6, 11}}, 1}, {5, 470.88f, {{145, 5, 11}}, 1}, {6, 380.48f, {{275, 2, 14}}, 1}},
     6},
    {{{1, 844.48f, {{133, 2, 14}, {417, 2, 14}}, 2}, {2, 751.08f, {{93, 6, 14}}, 1}, {3, 657.68f, {{93, 6, 14}}, 1},
      {4, 564.28f, {{139, 5, 14}}, 1}, {5, 470.88f, {{229.54f, 3, 14}}, 1}, {6, 379.19f, {{320.52f, 1, 0}}, 1}},
     6},
    {{{1, 844.48f, {{238, 2, 10}}, 1}, {2, 751.08f, {{108.58f, 4, 10}}, 1}, {3, 657.68f, {{239, 2, 0}}, 1},
      {4, 564.28f, {{172, 5, 11}}, 1}, {5, 470.88f, {{153.28f, 5, 11}}, 1}, {6, 377.48f, {{292.65f, 2, 11}}, 1}},
     6},
    {{{1, 844.48f, {{318.94f, 1, 0}}, 1}, {2, 751.08f, {{183.78f, 4, 14}}, 1}, {3, 657.68f, {{94, 6, 13}}, 1},
      {4, 564.28f, {{139, 5, 14}}, 1}, {5, 470.88f, {{139.61f, 5, 12}}, 1}, {6, 377.48f, {{183, 4, 14}}, 1}},
     6},
    {{{1, 844.48f, {{131.19f, 1, 0}, {490.92f, 1, 0}}, 2}, {2, 751.08f, {{89.12f, 6, 14}}, 1},
      {3, 657.68f, {{87.5f, 6, 14}}, 1}, {4, 564.28f, {{90.69f, 6, 13}}, 1}, {5, 470.88f, {{131.19f, 5, 13}}, 1},
      {6, 379.98f, {{267.4f, 2, 14}}, 1}},
     6},
    {{{1, 844.48f, {{221.12f, 3, 14}}, 1}, {2, 751.08f, {{186.94f, 4, 14}}, 1}, {3, 657.68f, {{86.49f, 6, 13}}, 1},
      {4, 564.28f, {{91.75f, 6, 12}}, 1}, {5, 470.88f, {{181, 4, 14}}, 1}, {6, 377.48f, {{223.23f, 3, 14}}, 1}},
     6},
    {{{1, 844.48f, {{272.66f, 2, 12}}, 1}, {2, 751.08f, {{188, 4, 11}}, 1}, {3, 657.68f, {{190, 4, 11}}, 1},
      {4, 564.28f, {{190, 4, 11}}, 1}, {5, 470.88f, {{227.96f, 3, 14}}, 1}, {6, 378.68f, {{225, 3, 14}}, 1}},
     6},
    {{{1, 844.48f, {{316, 1, 0}}, 1}, {2, 751.08f, {{276, 2, 11}}, 1}, {3, 657.68f, {{98, 6, 11}}, 1},
      {4, 564.28f, {{184.83f, 4, 14}}, 1}, {5, 470.88f, {{189, 4, 13}}, 1}, {6, 381.82f, {{168.53f, 1, 0}}, 1},
      {6, 378.67f, {{471.46f, 1, 0}}, 1}},
     7},
    {{{1, 844.48f, {{317, 1, 0}}, 1}, {2, 751.08f, {{277, 2, 11}}, 1}, {3, 657.68f, {{232, 3, 11}}, 1},
      {4, 564.28f, {{191, 4, 11}}, 1}, {5, 470.88f, {{141, 5, 11}}, 1}, {6, 377.48f, {{95, 6, 13}}, 1}},
     6},
};

// The win without a glow or a next puzzle: dim sheet at z 2, FullScreen after 1.2 s, 6.5 s lock.
constexpr GameKit::Celebration kBoardDone{Pop_It_Play::kCompletionLock, 1.2f, Pop_It_Play::kCompletionLock, 2, false,
                                          0.25f};

// State 1 is the base, 2 the raised top and 3 the popped top, so colour 2 popped gives
// Pop_Button_2_3.png.
std::string bubblePicture(int colour, int state) {
    char name[32];
    std::snprintf(name, sizeof name, "Pop_Button_%d_%d.png", colour, state);
    return name;
}
}  // namespace

const int Pop_It_Play::kBubbleCounts[kShapes + 1] = {0, 36, 26, 25, 20, 25, 27, 26, 20, 19, 21};

eng::Scene* Pop_It_Play::createScene() { return eng::createLayerScene<Pop_It_Play>(); }

bool Pop_It_Play::init() {
    if (!GameFrame::init()) return false;

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Stretch against a 640 by 1136 design, with the sides swapped for a landscape window:
    // 640x1136 and 1136x640 both give factors of 1.
    const float sx = win.width / (win.width < win.height ? 640.f : 1136.f);
    const float sy = win.height / (win.width > win.height ? 640.f : 1136.f);
    const eng::Vec2 mid(win.width / 2, win.height / 2);

    FrameLayout layout;  // the screen only: this scene places the rest in its own order
    layout.topBarZ = layout.frameZ = layout.backZ = layout.bodyZ = layout.panelZ = FrameLayout::kNone;
    buildFrame(layout);
    Phone_Frame = Pictures::add(this, "Phone_Frame.png", eng::Vec2(319.15f, 543.25f), 0);
    Top_Bar = Pictures::add(this, "Phone_Top_blue.png", eng::Vec2(322.56f, 1034.77f), 0);
    Back_Btn = Pictures::add(this, "Phone_Top_Back.png", eng::Vec2(82.77f, 1032.21f), 0);
    Pictures::add(this, "PopItPlay_bg.png", eng::Vec2(mid.x, mid.y + 2), 0)->setScale(sx, sy);
    addPhoneBody(3)->setScale(sx, sy);
    Shape_Img = Pictures::add(this, "Pop_Img_1.png", eng::Vec2(mid.x, mid.y + 25), 0);
    Shape_Img->setScale(sx, sy);

    // Set before buildBoard, which reads it. It has to agree with the Pop_Img_1 outline above and
    // the disabled previous button below.
    Shape_No = 1;
    buildBoard();

    Next_Btn = Pictures::add(this, "color_next.png", eng::Vec2(528, 240), 0);
    Prev_Btn = Pictures::add(this, "color_pevt.png", eng::Vec2(99, 240), 0);
    disable(Prev_Btn);
    Reset_Btn = Pictures::add(this, "Pop_Reset_Button.png", eng::Vec2(320, 90), 0);
    Panel = Setting_panel::create();
    addChild(Panel, 2);
    Flash = Pictures::add(this, "Effect.png", eng::Vec2(320, 568), 2);
    // The glow is nearly white only near its middle: grown, that part hides the whole board
    // while it swaps.
    Flash->setScale(kFlashScale);
    Flash->setOpacity(0);

    registerListeners();
    eng::log("mrXscale %f %f", mrXscale, mrYscale);
    fitToScreen();
    return true;
}

// The index i runs on across runs and rows, so bubble order is left to right, then down. A base is
// added before its top so that the top lies over it. Old sprites are not cleared here: on a
// rebuild removeBoard must come first, or their pointers are overwritten while they stay on
// screen.
void Pop_It_Play::buildBoard() {
    Bubble_Count = kBubbleCounts[Shape_No];
    const Board& board = kBoards[Shape_No];
    int i = 0;
    for (int r = 0; r < board.rowCount; ++r) {
        const Row& row = board.rows[r];
        for (int k = 0; k < row.runCount; ++k) {
            float x = row.runs[k].x;
            for (int b = 0; b < row.runs[k].count && i < kMaxBubbles; ++b, ++i) {
                Base[i] = Pictures::add(this, bubblePicture(row.colour, 1), eng::Vec2(x, row.y), 0);
                Top[i] = Pictures::add(this, bubblePicture(row.colour, 2), eng::Vec2(x, row.y), 0);
                Top[i]->setTag(row.colour);
                Top[i]->setOpacity(kRaised);
                // Centres advance by picture width plus gap. Were the picture 76 wide, a run from
                // 94.72 with gap 14 would step by 90 and end its six at 544.72.
                x += Top[i]->getContentSize().width + row.runs[k].gap;
            }
        }
    }
}

// Goes by Bubble_Count, which still describes the old board although step has already changed
// Shape_No. It must therefore run before buildBoard loads the new count.
void Pop_It_Play::removeBoard() {
    for (int i = 0; i < Bubble_Count; ++i) {
        if (Base[i]) Base[i]->removeFromParent();
        if (Top[i]) Top[i]->removeFromParent();
        Base[i] = Top[i] = nullptr;
    }
}

void Pop_It_Play::SetPop() {
    removeBoard();
    // Pops left over from the old board would otherwise make the equality test in pop succeed too
    // early on the new one.
    Popped_Count = 0;
    Shape_Img->setTexture(Pictures::numbered("Pop_Img_%d.png", Shape_No));
    buildBoard();
}

bool Pop_It_Play::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    // Refusing the touch here also keeps it from onTouchEnded, which has no lock test of its own.
    if (isLocked()) return false;
    // The search does not stop at a hit, so a point inside two overlapping boxes pops both. The
    // opacity test passes over popped bubbles, which keeps Popped_Count from counting one twice.
    for (int i = 0; i < Bubble_Count; ++i)
        if (Top[i]->getOpacity() == kRaised && Top[i]->getBoundingBox().containsPoint(touchPoint)) pop(i);
    return true;
}

void Pop_It_Play::pop(int i) {
    GameKit::playEffect("Popit_Tap_Sound.mp3");
    ++Popped_Count;
    Top[i]->setTexture(bubblePicture(Top[i]->getTag(), 3));
    Top[i]->setOpacity(kPopped);
    if (Popped_Count == Bubble_Count) completed();
}

void Pop_It_Play::completed() {
    eng::log("View...Done....");
    celebrate(kBoardDone);  // nothing advances by itself: no next puzzle is set
}

void Pop_It_Play::onTouchMoved(eng::Touch* touch, eng::Event* event) { GameFrame::onTouchMoved(touch, event); }

void Pop_It_Play::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    if (Top[0]) eng::log("Vec2(%0.2f,%0.2f);", Top[0]->getPositionX(), Top[0]->getPositionY());
    if (Next_Btn->getBoundingBox().containsPoint(touchPoint) && Next_Btn->getOpacity() == 255) {
        step(+1);
    } else if (Prev_Btn->getBoundingBox().containsPoint(touchPoint) && Prev_Btn->getOpacity() == 255) {
        step(-1);
    } else if (Reset_Btn->getBoundingBox().containsPoint(touchPoint)) {
        GameKit::playEffect("Btn_tap.mp3");
        Reset_Btn->runAction(GameKit::pulse(0.8f, 0.15f));
        // Zeroed at once although the bubbles rise over the next moments; Reset leaves the count
        // alone.
        Popped_Count = 0;
        resetWave();
    } else {
        tapBackButton([this] { lockInput(1.5f); });
    }
}

// The range 1 to kShapes is kept through the buttons: reaching an end disables the pressed one,
// and onTouchEnded then ignores it. Stepping from 9 to 10 greys next and leaves previous enabled.
void Pop_It_Play::step(int direction) {
    eng::Sprite* pressed = direction > 0 ? Next_Btn : Prev_Btn;
    eng::Sprite* other = direction > 0 ? Prev_Btn : Next_Btn;
    GameKit::playEffect("Btn_tap.mp3");
    Shape_No += direction;
    pressed->runAction(GameKit::pulse());
    enable(other);
    // Matches the flash, 0.2 + 0.3 + 0.2 + 0.3 = 1 s, so no second step can begin before the
    // rebuild has run.
    lockInput(1.f);
    if (Shape_No == (direction > 0 ? kShapes : 1)) disable(pressed);

    Flash->runAction(eng::Sequence::create({eng::DelayTime::create(0.2f), eng::FadeTo::create(0.3f, 255),
                                            eng::DelayTime::create(0.2f), eng::FadeTo::create(0.3f, 80),
                                            eng::CallFunc::create([this] { Flash->setOpacity(0); })}));
    // Half a second is the flash's 0.2 wait plus its 0.3 fade-in, so the swap falls at full
    // opacity. Change these times together.
    scheduleOnce([this](float) { SetPop(); }, "Pop_It_Play.SetPop", 0.5f);
}

// The delay grows after the first popped bubble of a new height has been scheduled, so that bubble
// still rises with the row before. With rows 1 and 3 popped on shape 1, bubble 1 starts at 0,
// bubbles 2 to 6 and 13 at 0.12, and 14 to 18 at 0.24.
void Pop_It_Play::resetWave() {
    float delay = 0;
    float rowY = 0;
    for (int i = 0; i < Bubble_Count; ++i) {
        if (Top[i]->getOpacity() != kPopped) continue;
        const int index = i + 1;
        Top[i]->runAction(
            eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create([this, index] { Reset(index); })}));
        if (Top[i]->getPositionY() != rowY) {
            rowY = Top[i]->getPositionY();
            delay = float(double(delay) + double(kRowDelay));
        }
    }
    // With nothing popped the delay is 0, and the 0.4 s lock is what keeps the scene busy.
    lockInput(delay);
    lockInput(0.4f);
}

void Pop_It_Play::Reset(int index) {
    // Callers count from 1 while the arrays count from 0; numbers beyond the current board are
    // ignored.
    if (index < 1 || index > Bubble_Count) return;
    eng::Sprite* top = Top[index - 1];
    top->setTexture(bubblePicture(top->getTag(), 2));
    top->setOpacity(kRaised);
    // The zero-length step snaps top and base to 0.8, then both grow back together.
    for (eng::Sprite* s : {top, Base[index - 1]})
        s->runAction(eng::Sequence::create({eng::ScaleTo::create(0, 0.8f), eng::ScaleTo::create(0.15f, 1.f)}));
}

// Opacity 255 is the enabled flag that onTouchEnded tests, so it must be set exactly.
void Pop_It_Play::enable(eng::Sprite* button) const {
    button->setOpacity(255);
    button->setColor(eng::Color3B::WHITE);
}

void Pop_It_Play::disable(eng::Sprite* button) const {
    button->setOpacity(kDisabled);
    button->setColor(kGrey);
}
