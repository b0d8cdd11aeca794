/*
 * Runs a ring-sorting puzzle: the player drags a ring from a paged tray onto the stand that shows
 * the same colour, until the stands are full. Setup builds the tray, shuffles the colour order,
 * then deals one starting ring to each stand. A touch goes through pickUp, the ghost preview and
 * drop, which share Selected_Color, and dropFits decides for both preview and drop. Sprite tags
 * hold the puzzle's state: a stand's tag counts its rings, its overlay's tag is its colour. A full
 * stand leads to Hoop_Done, and the last one to the celebration; Reset deals the next puzzle from
 * the remaining colour order.
 */
#include "Classes/games/Color_Sort/Color_Sort.h"

#include <algorithm>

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

namespace {

const char* const kHandKey = "Color_Sort.Show_Hand";
const eng::Color3B kDimmed(205, 205, 205);
// turnPage moves the outgoing and the incoming thumbs by this same distance, so the two pages
// slide as one strip.
constexpr float kPageShift = 650;
constexpr float kThumbY = 170;
constexpr float kThumbGap = 14;
// How far from the stand's pole the dragged ring's middle may be and still land: a hand's
// width, so a ring let go where it visibly sits around the pole is taken.
constexpr float kDropReach = 120;
constexpr float kSlideBackTime = 0.25f;
constexpr float kHandAboveArrow = 16;  // keeps the hand lying beside an arrow clear of the screen's foot
constexpr unsigned kShufflePassModulo = 20;

// The playroom's layout and its opening (design units, seconds), found together here.
struct SortLayout {
    float backgroundAbove = 102;  // the room's centre above the screen's
    float panelY = 120;           // the tray of rings at the foot
    float firstThumbX = 90;
    eng::Vec2 nextArrow{540, 53}, prevArrow{100, 53};
    float lowerStandY = 450, upperStandsY = 795, upperStandsApart = 150;
    float firstDealDelays[4] = {0, 0.2f, 0.42f, 0.64f};  // by stand 1..3
    uint8_t ghostOpacity = 170;                          // the ring a drop would place
    eng::Vec2 hand{100, 540};
    float entranceRightX = 549, thumbStagger = 0.1f, sweepStep = 0.25f, sweepDistance = 210, homeStep = 0.18f,
          growStep = 0.1f;
    float arrowGrow = 0.3f, arrowsAt = 2.62f;
};
const SortLayout kLayout;

// A ring is drawn as two pictures, so that the stand's overlay can come between its back and front
// halves. Both must carry the same colour number.
std::string ringBack(int colour) { return Pictures::numbered("Hoope_Use%d.png", colour); }
std::string ringFront(int colour) { return Pictures::numbered("Hoope_Use_Front%d.png", colour); }

// The point is in the overlay's own coordinates, because the rings are its children. Rings not yet
// dropped wait hidden here and fall from it.
eng::Vec2 topOf(const eng::Sprite* overlay) {
    const eng::Size s = overlay->getContentSize();
    return eng::Vec2(s.width / 2, s.height);
}

}  // namespace

eng::Scene* Color_Sort::createScene() { return eng::createLayerScene<Color_Sort>(); }

// The order matters in places: the colours must be shuffled and Rnd_Count set before addStands,
// whose dealStand calls read them, and the tray and hint hand must exist before runEntrance and
// scheduleHand use them.
bool Color_Sort::init() {
    if (!GameFrame::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const SortLayout& L = kLayout;

    Pictures::add(this, Pictures::numbered("Hoope_Bg%d.png", 1), eng::Vec2(win.width / 2, win.height / 2 + L.backgroundAbove), 0);
    FrameLayout layout;
    layout.screenZ = FrameLayout::kNone;
    layout.bodyZ = FrameLayout::kNone;  // added after the stands
    buildFrame(layout);
    addTray();

    // Color_Order is filled from index 1 and slot 0 is skipped, matching the numbering of thumbs
    // and ring pictures.
    for (int i = 0; i < kColours; ++i) Color_Order[i + 1] = i + 1;
    shuffleColours();
    Rnd_Count = 1;
    addStands();

    addPhoneBody(5);
    // Between drags the ring is parked off the screen at (-500, -500) instead of being hidden. Z
    // 10 puts it above the phone body at 5.
    Drag_Ring = Pictures::add(this, ringBack(1), eng::Vec2(-500, -500), 10);
    // With the anchor at the bottom middle, the ring stands on top of the finger. dropFits adds
    // half the ring's height for this reason, so the two must change together.
    Drag_Ring->setAnchorPoint(eng::Vec2(0.5f, 0));
    // The front half rides on the dragged back half, so the whole ring follows the finger.
    Drag_Ring_Front = GameKit::addCentred(Drag_Ring, ringFront(1));
    Hint_Hand = addHintHand(L.hand);

    runEntrance();
    Hand_Delay = kFirstHandDelay;
    scheduleHand();

    // Hoop_Done starts the celebration but does not deal again itself; Reset is reached through
    // this callback.
    nextPuzzle = [this] { Reset(); };
    // There is one Drag_Ring and one Selected_Color, so a second finger dragging at the same time
    // would have no state of its own.
    registerListeners(Fingers::OneAtATime);
    fitToScreen();
    return true;
}

void Color_Sort::addTray() {
    const SortLayout& L = kLayout;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    Pictures::add(this, "Hoop_pannel.png", eng::Vec2(win.width / 2, L.panelY), 0);
    float x = L.firstThumbX;
    for (int i = 1; i <= kColours; ++i) {
        Thumbs[i] = Pictures::add(this, Pictures::numbered("Hoope_Thumb%d.png", i), eng::Vec2(x, kThumbY), 0);
        // The first four places serve as the visible slots for every page: turnPage brings thumbs
        // 5 to 8, and later 9 to 12, to the x of Home_Pos[1] to Home_Pos[4].
        Home_Pos[i] = Thumbs[i]->getPosition();
        if (i <= 8) Thumbs[i]->setScale(0);
        x += Thumbs[i]->getContentSize().width + kThumbGap;
    }
    eng::log("Thumb_Pos[i] %f", Home_Pos[4].x);

    Next_Arrow = Pictures::add(this, "color_next.png", L.nextArrow, 0);
    Next_Arrow->setScale(0);
    Prev_Arrow = Pictures::add(this, "color_pevt.png", L.prevArrow, 0);
    Prev_Arrow->setScale(0);
    // Disabled from the start: page 1 has nothing before it, even during the grow-in.
    Prev_Arrow->setColor(kDimmed);
    // Opacity is also the arrow's enabled flag: turnPage refuses an arrow whose opacity is not
    // 255.
    Prev_Arrow->setOpacity(kDisabled);
}

// Builds the sprites once; later puzzles reuse them through dealStand. Dealing before the stands
// are positioned works because ring positions are relative to the overlay.
void Color_Sort::addStands() {
    const SortLayout& L = kLayout;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // Entry 0 is padding, since stands are numbered from 1.
    const eng::Vec2 standPos[kStands + 1] = {{},
                                             {win.width / 2, L.lowerStandY},
                                             {win.width / 2 - L.upperStandsApart, L.upperStandsY},
                                             {win.width / 2 + L.upperStandsApart, L.upperStandsY}};
    for (int j = 1; j <= kStands; ++j) {
        Stand[j] = eng::Sprite::create("hoop_stand.png");
        Stand[j]->setTag(1);
        addChild(Stand[j], 0);
        Overlay[j] = eng::Sprite::create("hoop_stand1.png");
        addChild(Overlay[j], 0);
        for (int r = 0; r < kRings; ++r) {
            Ring_Back[j][r] = eng::Sprite::create(ringBack(1));
            // Z -1 puts the back half behind the overlay's own picture and 0 puts the front half
            // before it, so the ring seems to go round the pole. The ghost halves follow the same
            // rule.
            Overlay[j]->addChild(Ring_Back[j][r], -1);
            Ring_Front[j][r] = eng::Sprite::create(ringFront(1));
            Overlay[j]->addChild(Ring_Front[j][r], 0);
        }
        Ghost_Back[j] = eng::Sprite::create(ringBack(1));
        Ghost_Front[j] = eng::Sprite::create(ringFront(1));
        for (eng::Sprite* g : {Ghost_Back[j], Ghost_Front[j]}) {
            g->setOpacity(L.ghostOpacity);
            g->setVisible(false);
            g->setPosition(topOf(Overlay[j]));
        }
        Overlay[j]->addChild(Ghost_Back[j], -1);
        Overlay[j]->addChild(Ghost_Front[j], 0);
        dealStand(j, L.firstDealDelays[j]);
    }
    for (int j = 1; j <= kStands; ++j) {
        Stand[j]->setPosition(standPos[j]);
        Overlay[j]->setPosition(standPos[j]);
        // The top of the pole in layer coordinates: the stand's centre plus half its height.
        // dropFits uses it as the upper limit, and Show_Hand aims the hint near it.
        Stick_Point[j] = eng::Vec2(standPos[j].x, standPos[j].y + Stand[j]->getContentSize().height / 2);
        Stack_Height[j] = kFirstStackHeight;
    }
}

void Color_Sort::runEntrance() {
    const SortLayout& L = kLayout;
    // Thumb entrance, right to left: 12..5 sweep off to the right and hide, 4..1 come home.
    float x = L.entranceRightX;
    for (int k = 1; k <= kColours; ++k) {
        const int i = kColours + 1 - k;
        eng::Sprite* thumb = Thumbs[i];
        // Thumb i + 1 was placed in the previous pass, so x steps left by that thumb's width and
        // the gap.
        if (k > 1) x -= Thumbs[i + 1]->getContentSize().width + kThumbGap;
        thumb->setPosition(eng::Vec2(x, kThumbY));
        // Integer division makes thumbs share durations in pairs: k = 1 gives 0, k = 2 and 3 give
        // 1, k = 12 gives 6. Thumb 1 (k = 12) waits 1.2 s and travels 6 * 0.18 = 1.08 s, so it is
        // home at 2.28 s, before the arrows start at 2.62 s.
        const float m = float(k / 2);
        eng::FiniteTimeAction* move =
            i > kPageSize ? static_cast<eng::FiniteTimeAction*>(eng::Sequence::create(
                                {eng::MoveBy::create(L.sweepStep * m, eng::Vec2(L.sweepDistance * float(k), 0)),
                                 eng::Hide::create()}))
                          : eng::MoveTo::create(L.homeStep * m, Home_Pos[i]);
        thumb->runAction(eng::Sequence::create({eng::DelayTime::create(L.thumbStagger * float(k)),
                                                eng::Spawn::create({move, eng::ScaleTo::create(L.growStep * m, 1)})}));
    }
    Thumb_Count = 1;
    Next_Arrow->runAction(GameKit::popIn(L.arrowGrow, 1.f, L.arrowsAt));
    Prev_Arrow->runAction(eng::Sequence::create({eng::DelayTime::create(L.arrowsAt),
                                                 eng::EaseBackOut::create(eng::ScaleTo::create(L.arrowGrow, 1)),
                                                 eng::Spawn::create({eng::TintTo::create(0, kDimmed),
                                                                     eng::FadeTo::create(0, kDisabled)})}));
}

void Color_Sort::shuffleColours() { GameRandom::shuffleInPasses(Color_Order + 1, kColours, kShufflePassModulo); }

// Takes the next colour from the order and returns stand j to a single ring. Rnd_Count must point
// at an undealt entry on entry and moves on by one, so the stands of one puzzle take successive
// entries. Old actions are stopped first, or a ring still falling would go on moving after the
// reset.
void Color_Sort::dealStand(int j, float delay) {
    const int colour = Color_Order[Rnd_Count];
    eng::Sprite* overlay = Overlay[j];
    overlay->setTag(colour);
    ++Rnd_Count;

    const eng::Vec2 top = topOf(overlay);
    for (int r = 0; r < kRings; ++r) {
        for (eng::Sprite* half : {Ring_Back[j][r], Ring_Front[j][r]}) {
            half->stopAllActions();
            half->setVisible(false);
            half->setRotation(0);
            half->setPosition(top);
        }
        Ring_Back[j][r]->setTexture(ringBack(colour));
        Ring_Front[j][r]->setTexture(ringFront(colour));
    }
    Ghost_Back[j]->setTexture(ringBack(colour));
    Ghost_Front[j]->setTexture(ringFront(colour));
    Stack_Height[j] = kFirstStackHeight;
    Stand[j]->setTag(1);

    // Ring 0 is the given one. It starts 30 to the left and turned by -90; the MoveBy of (30, -10)
    // brings it back over the pole while it straightens, then it drops to the base. After the
    // delay this takes 0.2 + 0.3 = 0.5 s.
    for (eng::Sprite* half : {Ring_Back[j][0], Ring_Front[j][0]}) {
        half->setRotation(-90);
        half->setPosition(eng::Vec2(top.x - 30, top.y));
        half->runAction(eng::Sequence::create(
            {eng::DelayTime::create(delay), eng::Show::create(),
             eng::Spawn::create({eng::RotateTo::create(0.2f, 0), eng::MoveBy::create(0.2f, eng::Vec2(30, -10))}),
             eng::MoveTo::create(0.3f, eng::Vec2(top.x, kBaseRingHeight))}));
    }
}

// Tells whether the held ring may land on stand j: the colours must match and the stand must hold
// at most three rings. It changes nothing, so onTouchMoved can ask repeatedly, and preview and
// drop agree for the same point.
bool Color_Sort::dropFits(int j, const eng::Vec2& finger) const {
    if (Overlay[j]->getTag() != Selected_Color || Stand[j]->getTag() > 3) return false;
    // The ring hangs above the finger; its middle is measured to the pole, from where the
    // ring would land up to the top of the stand.
    const eng::Vec2 middle(finger.x, finger.y + Drag_Ring->getContentSize().height / 2);
    // Stack_Height is local to the overlay, so it is converted through world space to the layer's
    // coordinates, in which the finger is given.
    const float landing = convertToNodeSpace(Overlay[j]->convertToWorldSpace(eng::Vec2(0, Stack_Height[j]))).y;
    // Clamping finds the nearest point on the pole's free part. With a landing height of 400, a
    // top of 600 and a middle at 650, y becomes 600; 100 to the side is then about 112 away and
    // accepted, 110 to the side is about 121 and refused. The landing height must not exceed the
    // top, as std::clamp requires.
    const float y = std::clamp(middle.y, landing, Stick_Point[j].y);
    return middle.distance(eng::Vec2(Stick_Point[j].x, y)) <= kDropReach;
}

bool Color_Sort::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    if (isLocked()) return false;
    for (int i = 1; i <= kColours; ++i) {
        eng::Sprite* thumb = Thumbs[i];
        // The visibility test skips thumbs hidden by the entrance sweep, and tappedIdle skips one
        // that is still moving or growing. The index of the thumb is also its colour.
        if (thumb->isVisible() && GameKit::tappedIdle(thumb, touchPoint)) {
            pickUp(i);
            break;
        }
    }
    return true;
}

// Starts a drag: the thumb is hidden and the shared ring takes its colour and place.
// Selected_Color stays non-zero until drop clears it, and that is how the move and end handlers
// know a ring is held.
void Color_Sort::pickUp(int thumb) {
    unschedule(kHandKey);
    hideHand();
    GameKit::playEffect("Btn_tap.mp3");
    Selected_Color = thumb;
    // A slide home ends by placing the ring off the screen, which would snatch it away from the
    // new drag.
    Drag_Ring->stopAllActions();  // one still sliding back to the tray
    Drag_Ring->setTexture(ringBack(thumb));
    Drag_Ring_Front->setTexture(ringFront(thumb));
    Drag_Ring->setPosition(Thumbs[thumb]->getPosition());
    Thumbs[thumb]->setVisible(false);
}

void Color_Sort::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchMoved(touch, event);
    if (Selected_Color == 0) return;
    Drag_Ring->setPosition(touchPoint);

    bool any = false;
    for (int j = 1; j <= kStands; ++j) {
        if (!dropFits(j, touchPoint)) continue;
        any = true;
        Ghost_Stand = j;
        const eng::Vec2 at(Overlay[j]->getContentSize().width / 2, Stack_Height[j]);
        for (eng::Sprite* g : {Ghost_Back[j], Ghost_Front[j]}) {
            g->setPosition(at);
            g->setVisible(true);
        }
    }
    // The ghost stays while the ring still fits and goes as soon as no stand would take it.
    if (!any && Ghost_Stand != 0) hideGhost();
}

void Color_Sort::hideGhost() {
    // Zero means no ghost is showing; slot 0 of the ghost arrays is never filled, so it must not
    // be reached.
    if (Ghost_Stand == 0) return;
    Ghost_Back[Ghost_Stand]->setVisible(false);
    Ghost_Front[Ghost_Stand]->setVisible(false);
    Ghost_Stand = 0;
}

void Color_Sort::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    // A held ring is dropped before the lock is looked at, so a drag can't be left open with its
    // thumb hidden.
    if (Selected_Color != 0) {
        drop(touchPoint);
        return;
    }
    if (isLocked()) return;
    // Short-circuiting lets one tap turn a single page, and the back button is tried only when
    // neither arrow took the tap.
    if (turnPage(+1) || turnPage(-1)) return;
    tapBackButton(nullptr, BackButtonLeads::Picker);
}

// Ends the drag in either case: the ring joins the first stand that fits or slides home, the thumb
// returns to the tray, and the hint timer restarts. Selected_Color is cleared last because
// dropFits still compares against it.
void Color_Sort::drop(const eng::Vec2& point) {
    eng::Sprite* thumb = Thumbs[Selected_Color];
    bool taken = false;
    for (int j = 1; j <= kStands; ++j) {
        if (!dropFits(j, point)) continue;
        taken = true;
        GameKit::playEffect("Hoop_Drop.mp3");
        eng::log("Stand[i]->...Tag%d", Stand[j]->getTag());
        // The tag was the number of rings before this drop, so n is the new count and n - 1 the
        // ring's index. From tag 1, n is 2 and ring 1 falls.
        const int n = Stand[j]->getTag() + 1;
        Stand[j]->setTag(n);
        const eng::Vec2 at(Overlay[j]->getContentSize().width / 2, Stack_Height[j]);
        for (eng::Sprite* half : {Ring_Back[j][n - 1], Ring_Front[j][n - 1]}) {
            half->setVisible(true);
            half->runAction(eng::MoveTo::create(0.2f, at));
        }
        thumb->setScale(0);
        thumb->runAction(GameKit::popIn(0.2f));
        // Raises the landing height for the next ring by half a front picture less 15, so rings
        // overlap: a picture 60 high would raise it by 15. It must follow the lines above that use
        // the old height.
        Stack_Height[j] += Ring_Front[j][n - 1]->getContentSize().height / 2 - 15;
        eng::log("Put...%d--->%f--->%d", j, double(Stack_Height[j]), n);
        if (n == kRings)
            Stand[j]->runAction(eng::Sequence::create(
                {eng::DelayTime::create(0.2f), eng::CallFunc::create([this, j] { Hoop_Done(j); })}));
        break;
    }
    thumb->setVisible(true);
    if (taken) {
        Drag_Ring->setPosition(eng::Vec2(-500, -500));
    } else {
        // Refused: the ring goes home to its thumb rather than vanishing under the finger.
        Drag_Ring->runAction(eng::Sequence::create(
            {eng::MoveTo::create(kSlideBackTime, thumb->getPosition()),
             eng::Place::create(eng::Vec2(-500, -500))}));
    }
    hideGhost();
    scheduleHand();
    Selected_Color = 0;
}

// Tries to turn the tray by one page, +1 forward or -1 back, and returns true only if it did.
// Thumb_Count is the first thumb on the page, going 1, 5, 9.
bool Color_Sort::turnPage(int direction) {
    eng::Sprite* arrow = direction > 0 ? Next_Arrow : Prev_Arrow;
    eng::Sprite* other = direction > 0 ? Prev_Arrow : Next_Arrow;
    // tappedIdle: an arrow still growing in (or pulsing) does not answer yet.
    if (arrow->getOpacity() != 255 || !GameKit::tappedIdle(arrow, touchPoint)) return false;
    const int first = Thumb_Count + direction * kPageSize;
    if (first < 1 || first > kLastPage) return false;  // the page would run past the tray

    GameKit::playEffect("Btn_tap.mp3");
    unschedule(kHandKey);
    hideHand();
    arrow->runAction(GameKit::pulse());
    // Turning a page means there is now one to go back to, so the opposite arrow can be enabled
    // without a check.
    enableArrow(other);
    // Covers the 0.3 s slide and the arrows' change at 0.4 s, so no tap meets a half-turned page.
    lockInput(0.5f);
    const float shift = -direction * kPageShift;
    for (int k = 0; k < kPageSize; ++k) {
        Thumbs[Thumb_Count + k]->runAction(eng::MoveBy::create(0.3f, eng::Vec2(shift, 0)));
        eng::Sprite* incoming = Thumbs[first + k];
        // Forward, shift is -650: the incoming thumb starts 650 to the right of its slot and moves
        // back by 650. Thumbs beyond the first page were hidden by the entrance, so they are shown
        // here.
        incoming->setPosition(eng::Vec2(Home_Pos[k + 1].x - shift, incoming->getPosition().y));
        incoming->setVisible(true);
        incoming->runAction(eng::MoveBy::create(0.3f, eng::Vec2(shift, 0)));
    }
    Thumb_Count = first;
    eng::log("Thumb_Count.....%d", Thumb_Count);
    if (Thumb_Count == (direction > 0 ? kLastPage : 1)) disableArrow(arrow);
    scheduleHand();
    return true;
}

void Color_Sort::enableArrow(eng::Sprite* arrow) const {
    // The wait lets the arrow change colour after the 0.3 s slide has ended. The full opacity set
    // here is what makes turnPage accept the arrow again.
    arrow->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.4f),
         eng::Spawn::create({eng::TintTo::create(0, eng::Color3B::WHITE), eng::FadeTo::create(0, 255)})}));
}

void Color_Sort::disableArrow(eng::Sprite* arrow) const {
    arrow->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.4f), eng::Spawn::create({eng::TintTo::create(0, kDimmed), eng::FadeTo::create(0, kDisabled)})}));
}

// The shared key lets pickUp, turnPage and Hoop_Done cancel a waiting hint. Hand_Delay is the
// opening delay until the first Reset replaces it.
void Color_Sort::scheduleHand() {
    scheduleOnce([this](float) { Show_Hand(); }, kHandKey, Hand_Delay);
}

void Color_Sort::hideHand() { GameKit::dismissHintHand(Hint_Hand); }

// Runs once for each full stand; the burst and sound come every time, the celebration when
// Stands_Done reaches kStands.
void Color_Sort::Hoop_Done(int stand) {
    ++Stands_Done;
    eng::ParticleSystem* burst = eng::ParticleSystem::create("Find_Objec.plist");
    burst->setPosition(Overlay[stand]->getPosition());
    addChild(burst, 10);
    GameKit::playEffect("Stack_Complete.mp3");
    if (Stands_Done < kStands) return;
    // The drop that filled the last stand has already scheduled another hint, which must not
    // appear over the celebration.
    unschedule(kHandKey);
    hideHand();
    celebrate(GameKit::kCelebrationNoGlow);
}

void Color_Sort::Reset() {
    // Three stands use three colours a puzzle, so with twelve colours Rnd_Count goes 1, 4, 7, 10,
    // 13. At 13 the order is used up and is shuffled again; without this dealStand would read past
    // the last colour.
    if (Rnd_Count >= kColours + 1) {
        Rnd_Count = 1;
        shuffleColours();
    }
    eng::log("Rnd_Count......%d", Rnd_Count);
    Stands_Done = 0;
    for (int j = 1; j <= kStands; ++j) dealStand(j, 0.1f);
    // The deal takes 0.1 s of delay plus 0.5 s of movement, so input opens as the first rings
    // settle.
    lockInput(0.6f);
    Hand_Delay = kHandDelay;
    scheduleHand();
}

// Shows the hand dragging from a useful thumb on the current page to its stand, or, if the page
// has none, tapping the arrow towards a needed colour.
void Color_Sort::Show_Hand() {
    int chosen = 0;
    int chosenStand = 0;
    for (int c = Thumb_Count; c <= Thumb_Count + 3; ++c) {
        for (int j = 1; j <= kStands; ++j) {
            eng::log("Stand_Stick[j]->..%d", Overlay[j]->getTag());
            eng::log("Stand[j]->...%d", Stand[j]->getTag());
            if (Overlay[j]->getTag() == c && Stand[j]->getTag() < kRings) {
                chosen = c;
                chosenStand = j;
                // This leaves only the loop over stands, so a later match replaces an earlier one:
                // if colours 2 and 4 are both needed on page 1, the hand shows 4.
                break;
            }
        }
    }
    // The arrow hint leaves its own scale, rotation, flip and anchor on the hand, so all are put
    // back before either form is set up.
    Hint_Hand->stopAllActions();
    Hint_Hand->setScale(1);
    Hint_Hand->setRotation(0);
    Hint_Hand->setFlippedX(false);
    Hint_Hand->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    if (chosen) {
        eng::log("Put...%d...Thumb_Count=%d", chosen, Thumb_Count + 3);
        const eng::Vec2 from = Thumbs[chosen]->getPosition() - eng::Vec2(20, 25);
        const eng::Vec2 to = Stick_Point[chosenStand] - eng::Vec2(30, 30);
        Hint_Hand->runAction(eng::Repeat::create(
            eng::Sequence::create({eng::Place::create(from), eng::Show::create(), eng::DelayTime::create(0.15f),
                                   eng::MoveTo::create(0.65f, to), eng::DelayTime::create(0.15f), eng::Hide::create()}),
            eng::kRepeatForever));
        return;
    }
    int needed = 0;
    // Takes the first unfinished stand's colour. On the page 5 to 8, colour 10 is greater than 8
    // and points forward, while colour 2 points back.
    for (int j = 1; j <= kStands && needed == 0; ++j)
        if (Stand[j]->getTag() < kRings) needed = Overlay[j]->getTag();
    // The arrows sit at the foot of the screen: the hand lies on its side beside the arrow, its
    // fingertip at the arrow's inner edge, so it hides neither the arrow nor runs off the screen.
    const bool forward = needed > Thumb_Count + 3;
    eng::Sprite* arrow = forward ? Next_Arrow : Prev_Arrow;
    Hint_Hand->setFlippedX(!forward);
    // Flipping mirrors the picture, so the fingertip's x in the anchor is mirrored too, keeping
    // the fingertip on the arrow's edge.
    Hint_Hand->setAnchorPoint(forward ? GameKit::kHandFingertip
                                      : eng::Vec2(1 - GameKit::kHandFingertip.x, GameKit::kHandFingertip.y));
    Hint_Hand->setRotation(forward ? 90 : -90);
    const float edge = arrow->getContentSize().width / 2;
    Hint_Hand->setPosition(arrow->getPosition() + eng::Vec2(forward ? -edge : edge, kHandAboveArrow));
    Hint_Hand->setVisible(true);
    Hint_Hand->runAction(eng::Repeat::create(
        eng::Sequence::create({eng::ScaleTo::create(0.2f, 1, 0.9f), eng::ScaleTo::create(0.2f, 1, 1)}), eng::kRepeatForever));
}
