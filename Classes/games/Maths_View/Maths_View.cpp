/*
 * Runs an addition game: two trays of pictures show the addends, the chalkboard shows the sum, and
 * four buttons offer answers. init builds the lasting nodes once and SetQution deals a round into
 * them. Touches arrive in onTouchEnded, which grades a tapped button or counts a tapped picture. A
 * right answer schedules Reset, which clears the board and schedules SetQution again, or, after
 * enough wins, ViewDone. Opacity doubles as game state: on a button it tells untried, right and
 * tried apart, and on a picture 255 means not yet counted.
 */
#include "Classes/games/Maths_View/Maths_View.h"

#include <string>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/Pictures.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Trace.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace {

// The scale shared by a tray's pictures and one position per picture. Only the first n positions
// of the entry for addend n are filled in, so readers must stop at n.
struct TrayLayout {
    float scale;
    eng::Vec2 positions[Maths_View::kMaxAddend];
};

// Index n - 1: the pictures of an addend n, in the tray's own coordinates.
const TrayLayout kTrayLayouts[Maths_View::kMaxAddend] = {
    {1.0f, {{146, 177}}},
    {0.7f, {{201, 242}, {91, 112}}},
    {0.5f, {{216, 242}, {76, 242}, {146, 112}}},
    {0.5f, {{216, 242}, {76, 242}, {76, 112}, {216, 112}}},
    {0.45f, {{216, 287}, {76, 287}, {76, 167}, {216, 167}, {146, 67}}},
    {0.45f, {{216, 287}, {76, 287}, {76, 177}, {216, 177}, {76, 67}, {216, 67}}},
    {0.31f, {{236, 287}, {56, 287}, {66, 187}, {226, 187}, {66, 67}, {226, 67}, {146, 287}}},
    {0.31f, {{236, 287}, {56, 287}, {56, 187}, {236, 187}, {66, 67}, {226, 67}, {146, 287}, {146, 187}}},
};

// Entry 0 is a filler so that buttons can be numbered from 1. Buttons 1 and 2 form the left
// column, 3 and 4 the right.
const eng::Vec2 kButtonPos[Maths_View::kButtons + 1] = {
    {0, 0}, {165.55f, 271.04f}, {165.55f, 114.88f}, {475, 271.04f}, {475, 114.88f}};
// The sum's row, evenly spaced on the chalkboard (its green from x 36) up to the result box: at
// this size the widest digits (the 4 and the 8) keep about 7 units from the board's edge, the
// signs and the box.
constexpr float kNumberSize = 190;
const eng::Vec2 kLabelPos[4] = {{0, 0}, {97.8f, 466.45f}, {303.3f, 466.45f}, {539.31f, 478.4f}};
// The third sign stands exactly where the third number does, in the result box, so only one of the
// two may show at a time.
const eng::Vec2 kSignPos[4] = {{0, 0}, {197.5f, 475.84f}, {405.1f, 469.86f}, {539.31f, 478.4f}};
const eng::Vec2 kResultPos(539.31f, 478.4f);

// The hint hand's fingertip at the inner end of the right answer's button, so the hand lies in
// the gap between the columns and covers no digit (mirrored for the right column).
constexpr float kHandReach = 112;
constexpr float kHandDrop = 10;

constexpr unsigned kPoolPassModulo = 5;
constexpr int kOutlineWidth = 4;
// These three are slots in Colors. They lie beyond the first three entries, which SetQution
// shuffles, so the outline colours stay fixed.
constexpr int kButtonOutline = 10;
constexpr int kWrongOutline = 11;
constexpr int kRightOutline = 12;
// Anything other than 255 works as the mark of a counted picture, because pictureAt accepts only
// fully opaque ones.
constexpr uint8_t kCounted = 220;
const eng::Color3B kCountedTint(111, 110, 110);

eng::Color4B opaque(const eng::Color3B& c) { return eng::Color4B(c.r, c.g, c.b, 255); }

// Grows to 1 in 0.3 s with a back-out ease: how every piece of a new sum comes in.
eng::FiniteTimeAction* growIn() { return GameKit::popIn(0.3f); }

}  // namespace

// The x of 320 separates the two columns. Button 1 at (165.55, 271.04) puts the fingertip at
// (277.55, 261.04); button 3 at (475, 271.04) puts it at (363, 261.04). For the right column the
// picture is flipped, so the anchor's x is mirrored as well to stay on the fingertip.
void Maths_View::pointHandAt(int button) {
    const bool leftColumn = kButtonPos[button].x < 320;
    Hint_Hand->setFlippedX(!leftColumn);
    Hint_Hand->setAnchorPoint(leftColumn ? GameKit::kHandFingertip
                                         : eng::Vec2(1 - GameKit::kHandFingertip.x, GameKit::kHandFingertip.y));
    Hint_Hand->setPosition(kButtonPos[button] + eng::Vec2(leftColumn ? kHandReach : -kHandReach, -kHandDrop));
}

// The colour table is zeroed here and filled by init.
Maths_View::Maths_View() {
    for (eng::Color3B& c : Colors) c = eng::Color3B(0, 0, 0);
}

eng::Scene* Maths_View::createScene() { return eng::createLayerScene<Maths_View>(); }

bool Maths_View::init() {
    if (!GameFrame::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    Colors[0] = eng::Color3B(255, 231, 88);
    Colors[1] = eng::Color3B(34, 246, 61);
    Colors[2] = eng::Color3B(140, 250, 255);
    Colors[kButtonOutline] = eng::Color3B(183, 41, 113);
    Colors[kWrongOutline] = eng::Color3B(205, 0, 0);
    Colors[kRightOutline] = eng::Color3B(56, 124, 48);

    // The screen sits 20 units low and the game's pieces come before the top bar, frame and
    // back button at the same z, so the frame is built after them.
    Phone_Screen = Pictures::add(this, "Phone_SCREEN.png", eng::Vec2(win.width / 2, win.height / 2 - 20), 0);
    Board = Pictures::add(this, "Math_View_Bg.png", eng::Vec2(win.width / 2, win.height / 2 + 153), 0);
    Line = Pictures::add(this, "Activity_Line.png", eng::Vec2(win.width / 2, 355), 0);
    Tray[1] = Pictures::add(this, "Math_View_Put.png", eng::Vec2(175, 770), 0);
    Tray[2] = Pictures::add(this, "Math_View_Put.png", eng::Vec2(470, 770), 0);
    Result_Box = Pictures::add(this, "Math_ViewBox.png", kResultPos, 0);
    // The round's pieces start at scale 0 and stay unseen until SetQution grows them in.
    Result_Box->setScale(0);

    for (int k = 1; k <= kButtons; ++k) {
        eng::Sprite* button = Pictures::add(this, "Math_Opt_Btn.png", kButtonPos[k], 0);
        button->setScale(0);
        GameKit::addCentred(button, "Math_Btn_s.png", -1);
        eng::Label* label = eng::Label::createWithTTF("0", "POETSENONE-REGULAR.TTF", 70, eng::Size(142, 142),
                                                      eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
        label->setPosition(GameKit::centreOf(button));
        button->addChild(label, 0);
        Answer_Btn[k] = button;
        Answer_Label[k] = label;
    }
    for (int i = 1; i <= 3; ++i) {
        // The digits here are placeholders; SetQution sets the real ones before the label grows
        // into view.
        Number_Label[i] = eng::Label::createWithTTF(std::to_string(i), "Chalkboy.ttf", kNumberSize);
        Number_Label[i]->setPosition(kLabelPos[i]);
        Number_Label[i]->setScale(0);
        addChild(Number_Label[i], 0);
    }
    for (int i = 1; i <= 3; ++i) {
        Sign[i] = Pictures::add(this, Pictures::numbered("Math_Sign%d.png", i), kSignPos[i], 0);
        Sign[i]->setScale(0);
    }
    // The hand must exist before SetQution runs, since that moves it to the right answer's button.
    Hint_Hand = addHintHand(kButtonPos[1]);
    Hint_Hand->setAnchorPoint(GameKit::kHandFingertip);
    runHintTap(Hint_Hand);

    FrameLayout layout;
    layout.screenZ = FrameLayout::kNone;  // placed above, 20 units low
    layout.bodyZ = 4;
    buildFrame(layout);
    addWinGlow();
    // ViewDone only celebrates and starts no round itself; the way to a fresh sum is left in this
    // callback.
    nextPuzzle = [this] { Reset(); };

    Tap_Count = 1;
    // The pool holds each number from 1 to kPoolSize once, so the buttons dealt from it never show
    // the same number twice.
    for (int i = 0; i < kPoolSize; ++i) Answer_Pool[i] = i + 1;
    SetQution();

    registerListeners();
    fitToScreen();
    return true;
}

void Maths_View::SetQution() {
    GameKit::playEffect("Pencil_Up.mp3");
    lockInput(0.2f);

    GameRandom::shuffleInPasses(Answer_Pool, kPoolSize, kPoolPassModulo);
    // Only the first three colours change places: those of the two addends and the result.
    GameRandom::shuffleInPasses(Colors, 3, kPoolPassModulo);

    First_No = int(GameRandom::mod(kMaxAddend)) + 1;
    // Keeps the sum at 9 or less. With First_No 6 the draw is from 0 to 2, so Second_No is 1 to 3
    // and the sum 7 to 9; with 8 it can only be 1.
    Second_No = int(GameRandom::mod(unsigned(9 - First_No))) + 1;
    const int result = First_No + Second_No;
    const std::string picture =
        Pictures::numbered("Alphabet_Object%d.png", int(GameRandom::mod(kPictureSets)) + 1);

    // The pictures get no position here. SetBoxPos places them, so it has to run after this loop.
    for (int tray = 1; tray <= 2; ++tray) {
        const int n = tray == 1 ? First_No : Second_No;
        for (int k = 0; k < n; ++k) {
            eng::Sprite* p = eng::Sprite::create(picture);
            p->setScale(0);
            Tray[tray]->addChild(p, 0);
        }
    }

    bool offered = false;
    for (int k = 1; k <= kButtons; ++k) {
        eng::Sprite* button = Answer_Btn[k];
        // Undoes the right or wrong look and the tried mark left by the last round.
        button->setTexture("Math_Opt_Btn.png");
        button->setOpacity(kUntried);
        const int value = Answer_Pool[k - 1];
        if (value == result) {
            button->setOpacity(kRight);
            pointHandAt(k);
            offered = true;
        }
        Answer_Label[k]->setString(std::to_string(value));
        Answer_Label[k]->enableOutline(opaque(Colors[kButtonOutline]), kOutlineWidth);
        button->runAction(growIn());
    }
    // The sum was not among the numbers dealt, so a random button takes it over. With a sum of 9
    // and buttons 3, 1, 7, 5, drawing k = 2 gives 3, 9, 7, 5. Either way exactly one button is
    // marked right.
    if (!offered) {
        const int k = int(GameRandom::mod(kButtons)) + 1;
        Answer_Btn[k]->setOpacity(kRight);
        pointHandAt(k);
        Answer_Label[k]->setString(std::to_string(result));
    }

    SetBoxPos(1, First_No);
    SetBoxPos(2, Second_No);

    Result_Box->runAction(growIn());
    Number_Label[1]->setTextColor(opaque(Colors[0]));
    Number_Label[1]->runAction(growIn());
    Sign[1]->runAction(growIn());
    Number_Label[2]->setTextColor(opaque(Colors[1]));
    Number_Label[2]->runAction(growIn());
    Sign[2]->runAction(growIn());
    Number_Label[3]->setTextColor(opaque(Colors[2]));
    Number_Label[3]->runAction(growIn());
    Sign[3]->runAction(growIn());
    // The result grows to full size unseen while the third sign holds its place; answerRight swaps
    // them.
    Number_Label[3]->setVisible(false);
    Number_Label[1]->setString(std::to_string(First_No));
    Number_Label[2]->setString(std::to_string(Second_No));
    Number_Label[3]->setString(std::to_string(result));
}

// Spreads the tray's n pictures over the layout for n and grows them to its scale. A tray or count
// out of range leaves everything as it was.
void Maths_View::SetBoxPos(int tray, int n) {
    if (tray != 1 && tray != 2) return;
    if (n < 1 || n > kMaxAddend) return;
    const TrayLayout& layout = kTrayLayouts[n - 1];
    Tray_Scale[tray] = layout.scale;
    int k = 0;
    for (eng::Node* child : Tray[tray]->getChildren()) {
        if (k >= n) break;
        child->setPosition(layout.positions[k++]);
        child->setScale(0);
        child->runAction(eng::ScaleTo::create(0.2f, layout.scale));
    }
}

// Actions are stopped before scales are zeroed, or a growth still running would bring the piece
// back. Emptying the trays also drops counted pictures, so the spoken count restarts at 1. Input
// is locked for the same delay that SetQution waits.
void Maths_View::Reset() {
    for (int k = 1; k <= kButtons; ++k) {
        Answer_Btn[k]->stopAllActions();
        Answer_Btn[k]->setScale(0);
    }
    for (int i = 1; i <= 3; ++i) {
        Number_Label[i]->stopAllActions();
        Number_Label[i]->setScale(0);
        Sign[i]->stopAllActions();
        Sign[i]->setScale(0);
    }
    Result_Box->stopAllActions();
    Result_Box->setScale(0);
    Tray[1]->removeAllChildren();
    Tray[2]->removeAllChildren();
    Tap_Count = 1;
    lockInput(kResetDelay);
    scheduleOnce([this](float) { SetQution(); }, "Maths_View.SetQution", kResetDelay);
}

void Maths_View::ViewDone() { celebrate(GameKit::kCelebrationShortGlow); }

bool Maths_View::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    return !isLocked();
}

void Maths_View::onTouchMoved(eng::Touch* touch, eng::Event* event) { GameFrame::onTouchMoved(touch, event); }

void Maths_View::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    // Checked again because a lock may have begun after the finger went down.
    if (isLocked()) return;
    if (tapBackButton()) return;

    for (int k = 1; k <= kButtons; ++k) {
        eng::Sprite* button = Answer_Btn[k];
        // A button already tried is passed over, so each can be graded only once a round.
        if (!button->getBoundingBox().containsPoint(touchPoint) || button->getOpacity() == kTried) continue;
        GameKit::dismissHintHand(Hint_Hand);
        GameKit::playEffect("Btn_tap.mp3");
        button->setScale(0.8f);
        button->runAction(GameKit::popIn(0.2f));
        if (button->getOpacity() == kRight)
            answerRight(button, Answer_Label[k]);
        else
            answerWrong(button, Answer_Label[k]);
        // Must come after the grading above, which reads the opacity to tell the right button from
        // the others.
        button->setOpacity(kTried);
    }

    for (int tray = 1; tray <= 2; ++tray)
        if (eng::Sprite* picture = pictureAt(Tray[tray], touchPoint)) countPicture(picture);
}

// Takes no lock and leaves Right_Count alone, so the player can go straight on to another button
// and keeps earlier wins.
void Maths_View::answerWrong(eng::Sprite* button, eng::Label* label) {
    button->setTexture("Math_Worng_Btn.png");
    label->enableOutline(opaque(Colors[kWrongOutline]), kOutlineWidth);
    GameKit::playUnderVoice("wrong_answer.mp3");
    GameKit::playEffect(Pictures::numbered("Wrong_%d.mp3", int(GameRandom::mod(5)) + 1));
}

void Maths_View::answerRight(eng::Sprite* button, eng::Label* label) {
    GameKit::playEffect(Pictures::numbered("Appri_%d.mp3", int(GameRandom::mod(7)) + 1));
    eng::ParticleSystem* sparkle = eng::ParticleSystem::create("Find_Objec.plist");
    sparkle->setPosition(Result_Box->getPosition());
    addChild(sparkle, 10);
    GameKit::playUnderVoice("Stack_Complete.mp3");
    lockInput(kRightLock);
    button->setTexture("Math_Right_Btn.png");
    label->enableOutline(opaque(Colors[kRightOutline]), kOutlineWidth);

    // Clears the third sign out of the result box to make room for the number.
    Sign[3]->setScale(0);
    eng::Label* result = Number_Label[3];
    result->setScale(0);
    result->setVisible(true);
    result->runAction(GameKit::popIn(0.15f));
    // The sum reads itself out left to right: each piece bounces in turn.
    eng::Node* const pieces[] = {Number_Label[1], Sign[1], Number_Label[2], Sign[2], Number_Label[3]};
    // The pieces start at 0.1, 0.25, 0.4, 0.55 and 0.7 s, each dropping to half size at once and
    // springing back in 0.35 s. The result therefore appears right away and bounces again as the
    // last piece.
    float delay = 0.1f;
    for (eng::Node* piece : pieces) {
        piece->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::ScaleTo::create(0, 0.5f),
                                                eng::Show::create(), GameKit::popIn(0.35f)}));
        delay += 0.15f;
    }

    // Were kWinsPerCelebration 3, the first two wins would lead to Reset and the third to
    // ViewDone, with the count back at 0.
    if (Right_Count < kWinsPerCelebration - 1) {
        ++Right_Count;
        lockInput(kNextSumDelay);
        // The glow fades in after a second and out again, then is made fully transparent while
        // hidden, so showing it at the end reveals nothing and leaves it ready for the next win.
        Win_Glow->runAction(eng::Sequence::create(
            {eng::DelayTime::create(1.f), eng::FadeTo::create(0.25f, 255), eng::DelayTime::create(0.1f),
             eng::FadeTo::create(0.25f, 80), eng::Hide::create(), eng::FadeTo::create(0, 0), eng::Show::create()}));
        scheduleOnce([this](float) { Reset(); }, "Maths_View.Reset", kNextSumDelay);
    } else {
        Right_Count = 0;
        lockInput(kRightLock);
        scheduleOnce([this](float) { ViewDone(); }, "Maths_View.ViewDone", kRightLock);
    }
}

// Finds the first uncounted picture under the point, or null. The point goes through world space
// into the tray's own coordinates, because the children's bounding boxes are measured there.
eng::Sprite* Maths_View::pictureAt(eng::Sprite* tray, const eng::Vec2& layerPoint) const {
    const eng::Vec2 p = tray->convertToNodeSpace(convertToWorldSpace(layerPoint));
    for (eng::Node* child : tray->getChildren())
        if (child->getOpacity() == 255 && child->getBoundingBox().containsPoint(p)) return static_cast<eng::Sprite*>(child);
    return nullptr;
}

// Tap_Count is the number to be spoken next, so it is used before it is raised. For 2 + 3 the
// fifth tap plays number 5 and raises it to 6, which is past the sum, and counting starts over.
void Maths_View::countPicture(eng::Sprite* picture) {
    picture->setOpacity(kCounted);
    picture->setColor(kCountedTint);
    GameKit::playEffect(Pictures::numbered("Num_%d.mp3", Tap_Count));
    ++Tap_Count;
    eng::log("TapCount....%d", Tap_Count);
    if (Tap_Count <= First_No + Second_No) return;
    // All counted: the pictures come back after a moment so counting can start over.
    Tap_Count = 1;
    // Opacity returns to 255 only after the 1 s wait and the 0.3 s tint, so until then the
    // pictures cannot be counted again.
    for (int tray = 1; tray <= 2; ++tray)
        for (eng::Node* child : Tray[tray]->getChildren())
            child->runAction(eng::Sequence::create(
                {eng::DelayTime::create(1.f), eng::TintTo::create(0.3f, eng::Color3B::WHITE), eng::FadeTo::create(0, 255)}));
}
