/*
 * Runs a pairs game from one deal to the next larger one. init and Reset pick a style, shuffle the
 * pictures and call Deal, which builds the cards and puts them on shuffled slots. onTouchEnded
 * hands a tapped card to turnCard: the first pick is remembered, the second schedules Check, which
 * keeps the two open or turns them back. Once the matched pairs reach half the card count, Check
 * schedules ViewDone; Reset is stored in nextPuzzle to deal again.
 */
#include "Classes/games/Card_Memory/Card_Memory.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/Pictures.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/core/Trace.h"

namespace {

struct DealLayout {
    int cards;
    float scale;  // <= 0: keep the scale of the previous deal
    eng::Vec2 positions[Card_Memory::kMaxCards];
};

// The row with most cards must stay last, because layoutFor falls back to it. The 6-card row has
// scale 0, so Reset leaves Card_Scale at the 1.0 of the 4-card deal.
const DealLayout kLayouts[] = {
    {4, 1.0f, {{170, 800}, {170, 460}, {475, 800}, {475, 460}}},
    {6, 0.f, {{170, 910}, {475, 910}, {170, 590}, {475, 590}, {170, 270}, {475, 270}}},
    {8, 0.8f,
     {{170, 925}, {170, 685}, {170, 445}, {170, 205}, {475, 920}, {475, 680}, {475, 440}, {475, 200}}},
    {10, 0.68f,
     {{120, 900}, {320, 900}, {520, 900}, {230, 670}, {430, 670}, {120, 440}, {320, 440}, {520, 440},
      {230, 210}, {430, 210}}},
    {12, 0.68f,
     {{120, 925}, {320, 925}, {520, 925}, {120, 690}, {320, 690}, {520, 690}, {120, 455}, {320, 455},
      {520, 455}, {120, 220}, {320, 220}, {520, 220}}},
};

const DealLayout& layoutFor(int cards) {
    for (const DealLayout& l : kLayouts)
        if (l.cards == cards) return l;
    return kLayouts[std::size(kLayouts) - 1];
}

// These moduli influence how many random draws a shuffle uses, so changing one shifts the later
// choices of a seeded game, which the tests replay draw by draw.
constexpr unsigned kInitPassModulo = 20;
constexpr unsigned kResetPassModulo = 30;
constexpr unsigned kLayoutPassModulo = 8;

// Turns a card over: a mirror image at once, then back to its scale.
eng::FiniteTimeAction* flip(float scale) {
    // Width runs from -scale to scale in 0.25 s and passes zero at 0.125 s. turnCard shows the
    // face at 0.12 s, when the card is almost edge-on.
    return eng::Sequence::create({eng::ScaleTo::create(0, -scale, scale), eng::ScaleTo::create(0.25f, scale, scale)});
}

}  // namespace

eng::Scene* Card_Memory::createScene() { return eng::createLayerScene<Card_Memory>(); }

bool Card_Memory::init() {
    if (!GameFrame::init()) return false;

    Style_No = int(GameRandom::mod(kStyleCount)) + 1;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    Background = eng::Sprite::create(Pictures::numbered("Memory_Bg_%d.png", Style_No));
    Background->setPosition(eng::Vec2(win.width / 2, win.height / 2 - 20));
    addChild(Background, 0);

    FrameLayout layout;
    layout.screenZ = FrameLayout::kNone;  // the memory background takes its place
    layout.bodyZ = 4;
    layout.panelZ = 2;
    buildFrame(layout);

    for (int i = 0; i < kPictureCount; ++i) RandomCard[i] = i + 1;
    shuffleRandomCard(kInitPassModulo);
    Card_Count = kFirstCount;
    Card_Scale = layoutFor(Card_Count).scale;
    Deal();

    addWinGlow();
    nextPuzzle = [this] { Reset(); };
    // Needs Card_Pos, so it must follow Deal. 1 + mod(4) gives 1 to 4, the cards of the first
    // deal. Cards hang from an anchor at 0.8 of their height, so 80 lower is near the middle.
    const eng::Vec2 hinted = Card_Pos[1 + GameRandom::mod(4)];
    Hint_Hand = addHintHand(eng::Vec2(hinted.x, hinted.y - 80));
    runHintTap(Hint_Hand);

    registerListeners();
    fitToScreen();
    return true;
}

int Card_Memory::pictureOf(const eng::Node* card) {
    const int tag = card->getTag();
    // Tags 107 and 207 both give picture 7. With 14 pictures the first half ends at 114 and the
    // second starts at 201, so the ranges cannot meet.
    return tag <= kSecondHalfTag ? tag - kFirstHalfTag : tag - kSecondHalfTag;
}

void Card_Memory::shuffleRandomCard(unsigned passModulo) {
    GameRandom::shuffleInPasses(RandomCard, kPictureCount, passModulo);
}

eng::Sprite* Card_Memory::buildCard(int k) {
    const int half = Card_Count / 2;
    const bool firstHalf = k <= half;
    // With 6 cards half is 3: cards 1 and 4 both take RandomCard[0], cards 3 and 6 take
    // RandomCard[2]. Twelve cards use 6 of the 14 entries.
    const int picture = firstHalf ? RandomCard[k - 1] : RandomCard[k - 1 - half];

    eng::Sprite* card = eng::Sprite::create(Pictures::numbered("Memory_Card_%d.png", Style_No));
    card->setAnchorPoint(eng::Vec2(0.5f, 0.8f));
    card->setScale(0);
    card->setTag(picture + (firstHalf ? kFirstHalfTag : kSecondHalfTag));
    addChild(card, 0);

    GameKit::addCentred(card, "Memory_Card_Shadow.png", -1);
    eng::Sprite* face = GameKit::addCentred(card, "Memory_Card.png");
    face->setTag(kFaceTag);
    face->setVisible(false);
    GameKit::addCentred(face, Pictures::numbered("Memory_Object%d.png", picture));

    eng::log("Akk RandomCard[i-1] %d", picture);
    return card;
}

void Card_Memory::Deal() {
    for (int k = 1; k <= Card_Count; ++k) Cards[k] = buildCard(k);

    // Shuffling the slot numbers draws exactly as shuffling the points would.
    const DealLayout& layout = layoutFor(Card_Count);
    int slots[kMaxCards];
    for (int i = 0; i < Card_Count; ++i) slots[i] = i;
    GameRandom::shuffleInPasses(slots, size_t(Card_Count), kLayoutPassModulo);

    for (int k = 1; k <= Card_Count; ++k) {
        // Cards count from 1, slots from 0. If slots[0] is 2 in a 4-card deal, card 1 lands on
        // {475, 800}.
        Card_Pos[k] = layout.positions[slots[k - 1]];
        Cards[k]->setPosition(Card_Pos[k]);
        Cards[k]->runAction(
            eng::Sequence::create({GameKit::popIn(0.18f, Card_Scale - 0.15f), eng::ScaleTo::create(0.1f, Card_Scale)}));
    }
}

bool Card_Memory::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    return !isLocked();
}

void Card_Memory::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);

    // Asked again at the end of the touch, since Check may have locked input after the touch
    // began.
    if (!isLocked()) {
        for (int k = 1; k <= Card_Count; ++k) {
            eng::Sprite* card = Cards[k];
            if (GameKit::tappedIdle(card, touchPoint) && card->getOpacity() == 255 && Phone_Body->getOpacity() == 255)
                turnCard(k);
        }
    }
    tapBackButton();
}

void Card_Memory::turnCard(int k) {
    eng::Sprite* card = Cards[k];
    GameKit::playEffect("Flip_Card.mp3");
    GameKit::dismissHintHand(Hint_Hand);
    card->setOpacity(kTurned);

    if (One_Open) {
        Phone_Body->setOpacity(kComparing);
        Second_Index = k;
        Second_Picture = pictureOf(card);
        // The 0.46 s delay outlasts the 0.25 s flip, so the second picture is fully shown before
        // the verdict.
        scheduleOnce([this](float) { Check(); }, "Card_Memory.Check", kCheckDelay);
    } else {
        One_Open = true;
        First_Index = k;
        First_Picture = pictureOf(card);
        Phone_Body->runAction(eng::Sequence::create({eng::DelayTime::create(kPickLock), eng::FadeTo::create(0, 255)}));
    }

    card->runAction(flip(Card_Scale));
    card->getChildByTag(kFaceTag)->runAction(eng::Sequence::create({eng::DelayTime::create(0.12f), eng::Show::create()}));
}

void Card_Memory::pulseMatched(eng::Sprite* card) const {
    card->runAction(eng::Spawn::create(
        {eng::Sequence::create({eng::ScaleTo::create(0.15f, Card_Scale - 0.2f), eng::ScaleTo::create(0.15f, Card_Scale)}),
         eng::JumpBy::create(0.35f, eng::Vec2(0, 0), 30, 1)}));
}

void Card_Memory::turnBack(eng::Sprite* card) const {
    card->getChildByTag(kFaceTag)->runAction(eng::Sequence::create({eng::DelayTime::create(0.15f), eng::Hide::create()}));
    // Opacity returns to 255 after the 0.25 s flip, later than the 0.15 s input lock, so a card
    // still turning back cannot be picked.
    card->runAction(eng::Sequence::create({flip(Card_Scale), eng::FadeTo::create(0, 255)}));
}

void Card_Memory::Check() {
    Phone_Body->setOpacity(255);
    eng::Sprite* first = Cards[First_Index];
    eng::Sprite* second = Cards[Second_Index];
    if (First_Picture == Second_Picture) {
        ++Matched_Pairs;
        GameKit::playEffect("right_answer.mp3");
        pulseMatched(first);
        pulseMatched(second);
        lockInput(kMatchLock);
    } else {
        GameKit::playEffect("wrong_answer.mp3");
        turnBack(first);
        turnBack(second);
        lockInput(kMismatchLock);
    }

    // Cleared after the cards and pictures were read above; One_Open must drop too, or the next
    // pick would count as a second one.
    First_Index = Second_Index = 0;
    First_Picture = Second_Picture = 0;
    One_Open = false;
    if (Matched_Pairs == Card_Count / 2) scheduleOnce([this](float) { ViewDone(); }, "Card_Memory.ViewDone", kWinDelay);
}

void Card_Memory::Reset() {
    First_Index = Second_Index = 0;
    First_Picture = Second_Picture = 0;
    Matched_Pairs = 0;
    One_Open = false;

    Style_No = int(GameRandom::mod(kStyleCount)) + 1;
    Background->setTexture(Pictures::numbered("Memory_Bg_%d.png", Style_No));
    shuffleRandomCard(kResetPassModulo);

    // Runs before Card_Count grows, because the old count says which entries of Cards hold
    // sprites.
    for (int k = 1; k <= Card_Count; ++k) {
        Cards[k]->stopAllActions();
        Cards[k]->removeFromParent();
        Cards[k] = nullptr;
    }
    if (Card_Count < kMaxCards) Card_Count += 2;
    const float rowScale = layoutFor(Card_Count).scale;
    if (rowScale > 0) Card_Scale = rowScale;
    Deal();
}
