/*
 * Runs a free painting board: a finger drag stamps a coloured brush sprite along its path into a
 * full-screen render texture that lies between the blank card and the page's line art. Touch down
 * serves the buttons and the pencils, while touch moves paint with the colour of Selected_Pencil.
 * Pencil changes are animated, and the input lock together with the pencils' running actions keeps
 * a second choice from cutting into the first. The pencils, the texture and the page are added in
 * drawing order, so the order of creation in init matters.
 */
#include "Classes/games/DrawingView/DrawingView.h"

#include <cmath>
#include <cstdio>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/HitDetectHelper.h"
#include "Classes/kit/Pictures.h"
#include "Classes/kit/TimedSoundAction.h"
#include "Classes/shell/GameGlobals.h"
#include "engine/Actions.h"
#include "engine/scene/Animation.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/core/Trace.h"

namespace {
const eng::Vec2 kCentre(320, 568);
const eng::Vec2 kPagePos(323.41f, 630.12f);
const eng::Vec2 kHandStart(112.26f, 669.5f);
const eng::Vec2 kHandEnd(476.72f, 432.31f);
constexpr float kSetStep = 0.08f;

// A pencil coming into the stand: up past its place, then settling.
eng::Sequence* riseTo(float delay, float x) {
    return eng::Sequence::create({eng::DelayTime::create(delay),
                                  eng::MoveTo::create(0.2f, eng::Vec2(x, 160)),
                                  eng::MoveTo::create(0.12f, eng::Vec2(x, DrawingView::kStandingY))});
}

// Runs beside riseTo with the same delay, so each sound starts as its pencil starts to move.
eng::Sequence* pencilUpSound(float delay) {
    return eng::Sequence::create({eng::DelayTime::create(delay), TimedSoundAction::create("Pencil_Up.mp3", 0.18)});
}
}  // namespace

// The looping brush sound belongs to the audio engine and not to a node, so it has to be stopped
// here if the scene goes while a finger is still painting.
DrawingView::~DrawingView() {
    GameKit::stopLoop(Brush_Sound);
    if (Brush) Brush->release();
}

eng::Scene* DrawingView::createScene() { return eng::createLayerScene<DrawingView>(); }

bool DrawingView::init() {
    if (!GameFrame::init()) return false;
    // Indexed by pencil number minus one, so the order must follow the Color_Pencil pictures:
    // pencil 3 paints with (47, 172, 234).
    Colors = {{212, 29, 21},  {171, 65, 162}, {47, 172, 234}, {217, 91, 26}, {243, 67, 143}, {237, 164, 1},
              {249, 152, 103}, {79, 157, 56}, {37, 206, 138}, {54, 54, 54},  {114, 1, 181},  {134, 51, 5}};

    // The phone body is created after the board so that it draws over the pencils.
    FrameLayout layout;
    layout.bodyZ = FrameLayout::kNone;
    buildFrame(layout);

    Board = Pictures::add(this, "color_borad.png", eng::Vec2(323.41f, 623));
    Draw_Card = Pictures::add(this, "Color_Draw.png", kPagePos);
    eng::Size win = eng::Director::getInstance()->getWinSize();
    // The canvas has the window's size and sits at the screen's centre, so stamps can be placed in
    // layer coordinates without an offset. If it cannot be created the game still runs, and
    // painting and clearing do nothing.
    Canvas = eng::RenderTexture::create(int(win.width), int(win.height));
    if (Canvas) {
        Canvas->setPosition(kCentre);
        addChild(Canvas, 0);
    }
    Page_Art = Pictures::add(this, "Color_Page_1.png", kPagePos);
    Stand_Back = Pictures::add(this, "Color_stand.png", eng::Vec2(320, 66));
    // Added between the two halves of the stand, so the pencils stand in front of its back and
    // behind its front.
    addPencils();
    Stand_Front = Pictures::add(this, "Color_stand2.png", eng::Vec2(320, 66));
    Next_Set = Pictures::add(this, "color_next.png", eng::Vec2(540, 53));
    Prev_Set = Pictures::add(this, "color_pevt.png", eng::Vec2(100, 53));
    Delete_Btn = Pictures::add(this, "Color_delete_button.png", eng::Vec2(547, 902));
    Page_Btn = Pictures::add(this, "Color_Page_next.png", eng::Vec2(108, 902));
    for (eng::Sprite* button : {Next_Set, Prev_Set, Delete_Btn, Page_Btn}) button->setScale(0);

    addPhoneBody(0);
    Hand = addHintHand(eng::Vec2(100, 540));
    Brush = eng::Sprite::create("Color_Brush_Size_1.png");
    // The brush is never added to a node, so this reference is what keeps it alive between
    // strokes; the destructor gives it back.
    Brush->retain();

    runOpening();
    scheduleOnce(&DrawingView::Show_Hand, 5.f);
    registerListeners();
    fitToScreen();
    return true;
}

// Both sets share the same six slots, pencil 7 having the x of pencil 1, and all twelve start
// below the screen. Only the height tells which set is in use.
void DrawingView::addPencils() {
    for (int n = 1; n <= kPencilCount; ++n) {
        Pencil[n] = Pictures::add(this, Pictures::numbered("Color_Pencil%d.png", n), eng::Vec2(slotX(n), kOffScreenY));
        eng::Sprite* glow = GameKit::addCentred(Pencil[n], "Color_Pencil_glow.png", -1);
        glow->setTag(kGlowTag);
        glow->setVisible(false);
        Shadow[n] = Pictures::add(this, "Color_Pencil_shadow.png", eng::Vec2(slotX(n), kShadowOffY));
    }
}

void DrawingView::runOpening() {
    for (int n = 1; n <= 6; ++n) {
        // The delays run from 0.1 s for pencil 1 to 0.5 s for pencil 6.
        float x = slotX(n), d = 0.1f + 0.08f * float(n - 1);
        Pencil[n]->runAction(riseTo(d, x));
        Pencil[n]->runAction(pencilUpSound(d));
        Shadow[n]->runAction(eng::Sequence::create(
            {eng::DelayTime::create(d), eng::MoveTo::create(0.2f, eng::Vec2(x, kShadowStandingY))}));
    }
    // Pencil 1 is lifted while it rises, and ends lifted.
    Pencil[1]->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.3f), eng::MoveTo::create(0.2f, eng::Vec2(slotX(1), kLiftedY))}));
    // The glow runs its own action, so stopping the pencil's actions does not stop it.
    Pencil[1]->getChildByTag(kGlowTag)->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.3f), eng::Show::create()}));
    for (eng::Sprite* button : {Next_Set, Prev_Set, Delete_Btn, Page_Btn})
        button->runAction(GameKit::popIn(0.2f, 1.f, 1.f));
}

// Called once, 5 s after the start unless the hint was dismissed before. One sweep there and back
// takes 1.4 s and repeats until dismissHint ends it.
void DrawingView::Show_Hand(float) {
    if (Selected_Pencil < 1) return;
    Hand->runAction(eng::Repeat::create(
        eng::Sequence::create({eng::Place::create(kHandStart), eng::Show::create(),
                               eng::MoveTo::create(0.65f, kHandEnd), eng::DelayTime::create(0.1f),
                               eng::MoveTo::create(0.65f, kHandStart)}),
        eng::kRepeatForever));
}

// The hand's tag serves as a one-way flag, so the frequent calls from onTouchMoved cost one
// comparison after the first. Unscheduling covers a touch before the hand has appeared, and the
// last call covers a hand already sweeping.
void DrawingView::dismissHint() {
    if (Hand->getTag() == kHintDismissedTag) return;
    Hand->setTag(kHintDismissedTag);
    unschedule(&DrawingView::Show_Hand);
    GameKit::dismissHintHand(Hand);
}

// The first control that accepts the touch ends the search. Every path returns true, because a
// refused touch would get no move events and could not paint.
bool DrawingView::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    const eng::Vec2 world = eng::Director::getInstance()->convertToGL(touch->getLocationInView());

    if (tapBackButton()) return true;
    if (tapSetButton(Next_Set, false)) return true;
    if (tapSetButton(Prev_Set, true)) return true;
    if (GameKit::tappedIdle(Delete_Btn, touchPoint)) {
        dismissHint();
        GameKit::playEffect("Btn_tap.mp3");
        Delete_Btn->runAction(GameKit::pulse());
        clearCanvas();
        return true;
    }
    if (GameKit::tappedIdle(Page_Btn, touchPoint)) {
        dismissHint();
        GameKit::playEffect("Btn_tap.mp3");
        Page_Btn->runAction(GameKit::pulse());
        turnPage();
        return true;
    }
    // Only the part of a pencil above the stand's opaque front can be picked.
    if (HitDetectHelper::hitTest(Stand_Front, Stand_Front->convertToNodeSpace(world))) return true;
    pickPencil();
    return true;
}

bool DrawingView::tapSetButton(eng::Sprite* button, bool startsOwnTimer) {
    if (!button->getBoundingBox().containsPoint(touchPoint) || button->getOpacity() != 255 || isLocked())
        return false;
    dismissHint();
    GameKit::playEffect("Btn_tap.mp3");
    Selected_Pencil = 0;
    button->runAction(GameKit::pulse());
    // This lock outlasts the 0.68 s one that ChangeSet starts, so input stays closed for the full
    // second.
    if (startsOwnTimer) lockInput(1.f);
    ChangeSet();
    return true;
}

// Swaps the two sets whichever button was tapped, then selects the first pencil of the new one: 1
// or 7.
void DrawingView::ChangeSet() {
    const int outgoingSet = Pencil_Set;
    Pencil_Set = outgoingSet == 1 ? 2 : 1;
    float e = 0.2f;
    for (int i = 1; i <= 6; ++i) {
        eng::Sprite* outgoing = Pencil[outgoingSet == 1 ? i : i + 6];
        eng::Sprite* incoming = Pencil[outgoingSet == 1 ? i + 6 : i];
        eng::Sprite* outgoingShadow = Shadow[outgoingSet == 1 ? i : i + 6];
        eng::Sprite* incomingShadow = Shadow[outgoingSet == 1 ? i + 6 : i];
        const float x = slotX(i);
        // Moves still running from a pick or an earlier change would otherwise pull the pencils
        // away from their new targets.
        outgoing->stopAllActions();
        incoming->stopAllActions();
        outgoing->runAction(eng::MoveTo::create(0.2f, eng::Vec2(x, kOffScreenY)));
        outgoingShadow->runAction(eng::MoveTo::create(0.2f, eng::Vec2(x, kShadowOffY)));
        outgoing->getChildByTag(kGlowTag)->setVisible(false);
        incoming->getChildByTag(kGlowTag)->setVisible(false);
        incoming->runAction(riseTo(e, x));
        // The sounds run on pencils 1 to 6 for either set. They must start after the
        // stopAllActions calls above, which would drop them.
        Pencil[i]->runAction(pencilUpSound(e));
        incomingShadow->runAction(eng::Sequence::create(
            {eng::DelayTime::create(e), eng::MoveTo::create(0.2f, eng::Vec2(x, kShadowStandingY))}));
        e += kSetStep;
    }
    // After six steps e is 0.2 + 6 * 0.08 = 0.68 s. The last pencil starts at 0.6 s and settles at
    // 0.92 s; until then pickPencil refuses it for its running action.
    lockInput(e);
    Selected_Pencil = Pencil_Set == 1 ? 1 : 7;
    eng::Sprite* first = Pencil[Selected_Pencil];
    // The first pencil has risen by 0.2 + 0.2 + 0.12 = 0.52 s, so the lift, which ends at 0.7 s,
    // has the last word on its height.
    first->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.5f), eng::MoveTo::create(0.2f, eng::Vec2(slotX(Selected_Pencil), kLiftedY))}));
    first->getChildByTag(kGlowTag)->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.5f), eng::Show::create()}));
}

bool DrawingView::pickPencil() {
    for (int n = 1; n <= kPencilCount; ++n) {
        eng::Sprite* pencil = Pencil[n];
        if (!pencil->getBoundingBox().containsPoint(touchPoint)) continue;
        // A pencil at or below y 0 belongs to the set that is put away. A refused pencil does not
        // end the loop, so the others are still tried.
        if (pencil->getNumberOfRunningActions() > 0 || n == Selected_Pencil || pencil->getPositionY() <= 0 ||
            isLocked())
            continue;
        dismissHint();
        GameKit::playEffect("Btn_tap.mp3");
        // As long as the two moves below, so the next pick waits until both pencils have arrived.
        lockInput(0.12f);
        if (Selected_Pencil >= 1) {
            eng::Sprite* old = Pencil[Selected_Pencil];
            old->stopAllActions();
            old->runAction(eng::MoveTo::create(0.12f, eng::Vec2(slotX(Selected_Pencil), kStandingY)));
            old->getChildByTag(kGlowTag)->setVisible(false);
        }
        Selected_Pencil = n;
        pencil->stopAllActions();
        pencil->getChildByTag(kGlowTag)->setVisible(true);
        pencil->runAction(eng::MoveTo::create(0.12f, eng::Vec2(slotX(n), kLiftedY)));
        return true;
    }
    return false;
}

// Page 10 is followed by page 1. The one-frame animation swaps the picture between the two fades,
// while it is invisible, but the paint is wiped at once.
void DrawingView::turnPage() {
    Page_No = Page_No >= kPageCount ? 1 : Page_No + 1;
    eng::Animation* page = eng::Animation::create();
    page->addSpriteFrameWithFile(Pictures::numbered("Color_Page_%d.png", Page_No));
    page->setDelayPerUnit(0.01f);
    Page_Art->runAction(eng::Sequence::create(
        {eng::FadeTo::create(0.2f, 0), eng::Animate::create(page), eng::FadeTo::create(0.2f, 255)}));
    clearCanvas();
}

void DrawingView::clearCanvas() {
    // Cleared to full transparency, so the card under the canvas shows again.
    if (Canvas) Canvas->clear(0, 0, 0, 0);
}

// Painting does not look at the input lock. The stroke is passed on even when the finger is
// outside the area, so that a segment crossing the edge is still painted up to it.
void DrawingView::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchMoved(touch, event);
    if (Selected_Pencil < 1) return;
    dismissHint();
    brushFinger(touch->getId(), inDrawingArea(touchPoint));
    paintStroke(convertToNodeSpace(touch->getPreviousLocation()), touchPoint);
}

// Needs Selected_Pencil to be at least 1, which onTouchMoved checks, since it indexes Colors.
void DrawingView::paintStroke(const eng::Vec2& prev, const eng::Vec2& cur) {
    if (!Canvas) return;
    eng::Renderer& renderer = eng::Renderer::instance();
    Canvas->begin();
    const float dist = cur.distance(prev);
    // A move of one unit or less paints nothing, which also keeps a zero distance out of the
    // division below. A move of 1.5 units gives one stamp, one of 400 units gives 399.
    if (dist > 1) {
        const eng::Color3B& colour = Colors[size_t(Selected_Pencil - 1)];
        // One stamp per unit of travel, from one unit after the current point back to prev.
        for (int k = 1; float(k) < dist; ++k) {
            const eng::Vec2 p = cur + (prev - cur) * (float(k) / dist);
            // Tested for each stamp's centre, so the brush's own width may reach slightly past the
            // edge.
            if (!inDrawingArea(p)) continue;
            Brush->setPosition(p);
            Brush->setColor(colour);
            Brush->visitAlone(renderer);
        }
    }
    Canvas->end();
    renderer.flush();
}

void DrawingView::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    brushFinger(touch->getId(), false);
}

// A cancelled touch gets no end event, so without this its finger would stay in Brushing and the
// sound would go on.
void DrawingView::onTouchCancelled(eng::Touch* touch, eng::Event*) { brushFinger(touch->getId(), false); }

// Keeps each finger at most once in Brushing, so repeated calls with the same state change
// nothing. With two fingers painting, lifting one leaves the loop running; it stops when the last
// one lifts or leaves the area. Brush_Sound is 0 while no loop is held.
void DrawingView::brushFinger(int finger, bool inside) {
    auto it = std::find(Brushing.begin(), Brushing.end(), finger);
    if (inside && it == Brushing.end()) Brushing.push_back(finger);
    if (!inside && it != Brushing.end()) Brushing.erase(it);
    if (!Brushing.empty()) {
        if (Brush_Sound == 0) Brush_Sound = GameKit::playEffect("Color_Brush.mp3", true);
    } else if (Brush_Sound != 0) {
        eng::AudioEngine::stopEffect(Brush_Sound);
        Brush_Sound = 0;
    }
}
