/*
 * Runs a shape-matching round: a question is drawn into Next, put on screen as a shadow and four
 * pictures, and answered by touch. A right tap draws the following question at once, so that its
 * images can load during the animation, and a timer then swaps the nodes through Reset, or through
 * the celebration. A wrong tap changes no question state. Drawing and showing are linked by
 * Next.chosen, while Target_Kind and Shadow keep describing the question on screen.
 */
#include "Classes/games/FindShape/FindShape.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/Pictures.h"
#include "Classes/kit/TimedSoundAction.h"
#include "Classes/shell/Setting_panel.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"

namespace {

// Indexed directly by kind, which counts from 1, so entry 0 is padding. Kind 3 plays the sound
// numbered 4.
const char* const kKindSounds[FindShape::kKinds + 1] = {"", "Shape_Sound_1.mp3", "Shape_Sound_2.mp3",
                                                         "Shape_Sound_4.mp3"};
// Index matches Pictures_, so the target pops in last: it starts at 1.05 s and is done at 1.35 s.
const float kPopDelays[FindShape::kPictures] = {0.45f, 0.65f, 0.85f, 1.05f};

std::string pictureName(int kind, int variant) {
    char name[40];
    std::snprintf(name, sizeof name, "Shape_Idnt_%d_%d.png", kind, variant);
    return name;
}

std::string shadowName(int kind) { return Pictures::numbered("Shape_Idnt_shadow%d.png", kind); }

eng::FiniteTimeAction* pencilAfter(float delay) {
    return eng::Sequence::create({eng::DelayTime::create(delay), TimedSoundAction::create("Pencil_Up.mp3", 0.18)});
}

}  // namespace

const eng::Vec2 FindShape::kBoardPosition{326.83f, 814.61f};
// Slots lie 280 apart across and 260 down, which leaves room for pictures up to 250 wide and high.
const eng::Vec2 FindShape::kSlots[kPictures] = {
    {166.95f, 489.11f}, {446.95f, 489.11f}, {166.95f, 229.11f}, {446.95f, 229.11f}};

eng::Scene* FindShape::createScene() { return eng::createLayerScene<FindShape>(); }

bool FindShape::init() {
    if (!GameFrame::init()) return false;

    // The board comes between the screen and the top bar, so the frame is built in two steps.
    FrameLayout layout;
    layout.topBarZ = FrameLayout::kNone;
    layout.frameZ = FrameLayout::kNone;
    layout.backZ = FrameLayout::kNone;
    layout.bodyZ = FrameLayout::kNone;
    layout.panelZ = FrameLayout::kNone;
    buildFrame(layout);

    Shape_Board = eng::Sprite::create("Find_Shape_Screen.png");
    Shape_Board->setPosition(kBoardPosition);
    addChild(Shape_Board, 0);

    // The second pass builds no screen, so the pointer from the first pass is held here and put
    // back afterwards.
    eng::Sprite* screen = Phone_Screen;
    FrameLayout rest;
    rest.screenZ = FrameLayout::kNone;
    rest.bodyZ = FrameLayout::kNone;
    buildFrame(rest);
    Phone_Screen = screen;

    // The glow is cut to the board's size and tinted pink.
    addWinGlow();
    const eng::Size board = Shape_Board->getContentSize();
    Win_Glow->setTextureRect(eng::Rect(0, 0, board.width, board.height));
    Win_Glow->setPosition(kBoardPosition);
    Win_Glow->setColor(eng::Color3B(210, 128, 169));
    Win_Glow->setOpacity(0);
    // The celebration branch schedules ViewDone and not Reset, so the new question is supplied
    // through this callback.
    nextPuzzle = [this] { Reset(); };

    addPhoneBody(4);

    // Filled once and before the first showQuestion; later draws only permute these arrays in
    // place.
    for (int v = 0; v < kVariants; ++v) Variant_Order[v] = v + 1;
    for (int k = 0; k < kKinds; ++k) Kind_Order[k] = k + 1;
    for (int s = 0; s < kPictures; ++s) Slot_Order[s] = kSlots[s];
    showQuestion();

    // Needs showQuestion to have run, since the target is the last entry of Pictures_. By 1.8 s
    // every picture has finished popping in.
    Hint_Hand = addHintHand(Pictures_[kPictures - 1]->getPosition());
    Hint_Hand->runAction(eng::Sequence::create({eng::DelayTime::create(1.8f), eng::Show::create(),
                                                eng::Repeat::create(eng::Sequence::create(
                                                                        {eng::ScaleTo::create(0.2f, 1.f, 0.9f),
                                                                         eng::ScaleTo::create(0.2f, 1.f, 1.f)}),
                                                                    eng::kRepeatForever)}));

    registerListeners();
    fitToScreen();
    return true;
}

// Shows the question answerRight has already drawn; with none waiting, showQuestion draws one
// itself.
void FindShape::Reset() {
    if (Shadow) Shadow->removeFromParent();
    Shadow = nullptr;
    for (eng::Sprite*& p : Pictures_) {
        if (p) p->removeFromParent();
        p = nullptr;
    }
    showQuestion();
}

void FindShape::chooseQuestion() {
    GameRandom::shuffleInPasses(Variant_Order, kVariants, kShufflePasses);
    GameRandom::shuffleInPasses(Kind_Order, kKinds, kShufflePasses);
    GameRandom::shuffleInPasses(Slot_Order, kPictures, kShufflePasses);
    Next.kind = Kind_Order[0];
    for (int i = 0; i < kPictures; ++i) {
        const bool target = i == kPictures - 1;
        // Entries 1 and 2 are the two kinds that are not the shadow's. With Kind_Order {3, 1, 2}
        // the shadow is 3 and each distractor is a 1 or a 2, so distractors may share a kind but
        // differ in variant.
        Next.kinds[i] = target ? Next.kind : Kind_Order[(eng::Random::next() & 1u) ? 2 : 1];
        Next.variants[i] = Variant_Order[i];
        Next.slots[i] = Slot_Order[i];
    }
    Next.chosen = true;
}

void FindShape::showQuestion() {
    if (!Next.chosen) chooseQuestion();
    // Marks the draw as used, so the same question is not shown twice.
    Next.chosen = false;
    Target_Kind = Next.kind;
    Shadow = eng::Sprite::create(shadowName(Target_Kind));
    Shadow->setPosition(kBoardPosition);
    Shadow->setScale(0);
    addChild(Shadow, 0);
    Shadow->runAction(GameKit::popIn(0.5f));
    Shadow->runAction(pencilAfter(0.3f));

    for (int i = 0; i < kPictures; ++i) {
        const bool target = i == kPictures - 1;
        const int kind = Next.kinds[i];
        eng::Sprite* p = eng::Sprite::create(pictureName(kind, Next.variants[i]));
        p->setPosition(Next.slots[i]);
        p->setTag(kind);
        // One step below full opacity can't be seen, yet onTouchEnded tells the target by it.
        // Changing a picture's opacity would break that test.
        p->setOpacity(target ? kTarget : 255);
        p->setScale(0);
        addChild(p, 0);
        p->runAction(GameKit::popIn(0.3f, 1.f, kPopDelays[i]));
        p->runAction(pencilAfter(kPopDelays[i]));
        Pictures_[i] = p;
    }
}

bool FindShape::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    // Refusing the touch while locked also keeps its end from arriving.
    return !isLocked();
}

void FindShape::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    // Checked again because the lock may have begun while this finger was down.
    if (isLocked()) return;
    if (tapBackButton()) return;

    for (eng::Sprite* p : Pictures_) {
        // A picture still popping in or shaking is not idle, so tapping it neither answers nor
        // dismisses the hand.
        if (!p || !GameKit::tappedIdle(p, touchPoint)) continue;
        GameKit::dismissHintHand(Hint_Hand);
        if (p->getOpacity() == kTarget)
            answerRight(p);
        else
            answerWrong(p);
        return;
    }
}

// Drawing ahead writes Next but not Target_Kind or Shadow, so the sound and landing place below
// still belong to the answered question.
void FindShape::answerRight(eng::Sprite* picture) {
    // The next question's pictures decode while this one celebrates.
    chooseQuestion();
    // These names must match the ones showQuestion builds, or the prefetched images go unused.
    std::vector<std::string> files{shadowName(Next.kind)};
    for (int i = 0; i < kPictures; ++i) files.push_back(pictureName(Next.kinds[i], Next.variants[i]));
    Pictures::prefetch(files);
    GameKit::playEffect(kKindSounds[Target_Kind]);
    GameKit::playUnderVoice("right_answer.mp3");
    eng::Vec2 home = Shadow->getPosition();
    // Kind 3 lands 12 lower, at y 802.61, where its pictures cover the shadow.
    if (Target_Kind == 3) home.y -= kTriangleDrop;
    picture->runAction(eng::EaseBackOut::create(eng::JumpTo::create(0.7f, home, 100, 1)));

    eng::ParticleSystem* sparkle = eng::ParticleSystem::create("Find_Objec.plist");
    sparkle->setPosition(Shadow->getPosition());
    addChild(sparkle, 10);
    GameKit::playUnderVoice("Stack_Complete.mp3");
    picture->runAction(eng::Sequence::create({eng::ScaleTo::create(0.3f, 1.2f), eng::ScaleTo::create(0.3f, 1.f)}));

    ++Right_Answers;
    if (Right_Answers < kRightPerCelebration) {
        // The flash ends about 1.45 s after the tap, leaving the glow visible but at opacity 0,
        // ready for the next one.
        Win_Glow->runAction(eng::Sequence::create(
            {eng::DelayTime::create(1.f), eng::FadeTo::create(0.15f, 255), eng::DelayTime::create(0.15f),
             eng::FadeTo::create(0.15f, 80), eng::Hide::create(), eng::FadeTo::create(0, 0), eng::Show::create()}));
        scheduleOnce([this](float) { Reset(); }, "FindShape.Reset", kNextQuestionDelay);
        // The lock outlasts the swap, 1.25 s against 1.1 s, so no tap lands while pictures are
        // being replaced.
        lockInput(kRightLock);
    } else {
        Right_Answers = 0;
        scheduleOnce([this](float) { ViewDone(); }, "FindShape.ViewDone", kCelebrationDelay);
        lockInput(kCelebrationLock);
    }
}

// Sets no lock, so another picture can be tapped at once.
void FindShape::answerWrong(eng::Sprite* picture) {
    GameKit::playEffect(Pictures::numbered("Wrong_%d.mp3", int(GameRandom::mod(5)) + 1));
    GameKit::playUnderVoice("wrong_answer.mp3");
    picture->runAction(eng::Sequence::create({eng::ScaleTo::create(0.2f, 0.8f), eng::ScaleTo::create(0.2f, 1.f)}));
    // The four moves add up to zero, bringing the picture back to its slot after 0.4 s. It isn't
    // idle meanwhile, so shakes can't overlap.
    picture->runAction(eng::Sequence::create(
        {eng::MoveBy::create(0.1f, eng::Vec2(-15, 15)), eng::MoveBy::create(0.1f, eng::Vec2(15, -15)),
         eng::MoveBy::create(0.1f, eng::Vec2(15, -15)), eng::MoveBy::create(0.1f, eng::Vec2(-15, 15))}));
}
