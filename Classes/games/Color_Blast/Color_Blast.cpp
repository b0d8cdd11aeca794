/*
 * Throws a blob of paint onto an easel for each colour button tapped, and lowers a curtain that
 * clears the paint when the wiper button is tapped. onTouchBegan picks the button and calls
 * throwBlob or pressWiper; Pressing holds further taps back until the touch ends, and a running
 * wiper blocks them too. Blobs are found again by their tags, with Oldest_Tag and Next_Tag
 * bounding the ones in place. RemoveColor, run during the sweep, deletes that range and starts the
 * numbering again.
 */
#include "Classes/games/Color_Blast/Color_Blast.h"

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/Pictures.h"
#include "Classes/shell/Setting_panel.h"
#include "engine/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Trace.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "Classes/kit/TimedSoundAction.h"

const eng::Color3B Color_Blast::kColours[kButtons + 1] = {
    {0, 0, 0},       {228, 52, 37},  {192, 79, 172}, {48, 162, 238}, {238, 148, 32},
    {243, 67, 143},  {134, 135, 5},  {247, 209, 8},  {0, 0, 0},      {138, 233, 40},
    {54, 54, 54},    {246, 246, 246}, {175, 97, 51},
};

namespace {
const eng::Vec2 kCentre(320, 568);
// The part of the easel a child sees: between the phone frame's inner edges (x 33..607), above
// the button panel's drawn top (y 658) and under the top bar's drawn edge (y 976).
const eng::Rect kPaintArea(33, 658, 574, 318);
// A landed blob's paint, its splashes included, lies within this distance of its centre
// whatever its turn (the widest of the five pictures reaches 118.7).
constexpr float kBlobReach = 119;

// A landing place for a blob at random, where it is seen whole.
float landingCoordinate(float lo, float span, float u) { return lo + kBlobReach + (span - 2 * kBlobReach) * u; }
}  // namespace

eng::Scene* Color_Blast::createScene() { return eng::createLayerScene<Color_Blast>(); }

eng::Vec2 Color_Blast::gridPlace(int n) {
    // Three columns, filled row by row from the top left: n 5 gives (310, 420).
    return eng::Vec2(130.f + 180.f * float((n - 1) % 3), 580.f - 160.f * float((n - 1) / 3));
}

bool Color_Blast::init() {
    if (!GameFrame::init()) return false;

    Pictures::add(this, "Color_bg.png", kCentre, 0);
    Wiper = eng::Sprite::create("Full_Color.png");
    Wiper->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    Wiper_Height = Wiper->getContentSize().height;
    Wiper->setPosition(eng::Vec2(320, 1136 + Wiper_Height));  // waits just above the top edge
    // Added before the frame at the same z 2, so the frame is drawn over it, as are the buttons at
    // z 3.
    addChild(Wiper, 2);

    FrameLayout layout;
    layout.screenZ = FrameLayout::kNone;  // the easel background takes its place
    layout.topBarZ = 2;
    layout.frameZ = 2;
    layout.backZ = 2;
    layout.bodyZ = FrameLayout::kNone;  // above the buttons, so created after them
    layout.panelZ = 2;
    buildFrame(layout);

    Pictures::add(this, "Color_button_bg.png", eng::Vec2(320, 568 - 245), 3);
    for (int n = 1; n <= kButtons; ++n) {
        eng::Sprite* b = eng::Sprite::create(Pictures::numbered("Color_Btn_%d.png", n));
        const eng::Vec2 place = gridPlace(n);
        b->setPosition(eng::Vec2(place.x, place.y - GameKit::kGridButtonDrop));
        b->setScale(0);
        addChild(b, 3);
        GameKit::addCentred(b, "Letter_btn_shadow.png", -1);
        GameKit::riseInGridButton(b, n);
        Buttons[n] = b;
    }
    addPhoneBody(3);

    Hint_Hand = addHintHand(eng::Vec2(110, 565));
    runHintTap(Hint_Hand);

    registerListeners();
    fitToScreen();
    return true;
}

bool Color_Blast::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    // Returning true even here keeps the touch, so onTouchEnded still runs and can clear Pressing.
    if (Pressing || Wiper->getNumberOfRunningActions() > 0) return true;
    int n = 0;
    for (int i = 1; i <= kButtons && !n; ++i)
        if (Buttons[i]->getBoundingBox().containsPoint(touchPoint)) n = i;
    if (!n) return true;

    GameKit::dismissHintHand(Hint_Hand);
    Pressing = true;
    Buttons[n]->runAction(GameKit::pulse());
    GameKit::playEffect("Btn_tap.mp3");
    if (n == kWiper)
        pressWiper();
    else
        throwBlob(n);
    return true;
}

void Color_Blast::onTouchMoved(eng::Touch* touch, eng::Event* event) { GameFrame::onTouchMoved(touch, event); }

void Color_Blast::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    Pressing = false;
    tapBackButton([] { eng::AudioEngine::stopAllEffects(); }, BackButtonLeads::Picker);
}

void Color_Blast::sayColour(int n) {
    // Cuts off the colour sound started before, so quick taps do not talk over each other.
    eng::AudioEngine::stopEffect(Color_Sound);
    Color_Sound = GameKit::playEffect(Pictures::numbered("Color_Snd_%d.mp3", n));
}

void Color_Blast::pressWiper() {
    sayColour(kWiper);
    const float h = Wiper_Height;
    // Drops 1.5 times its height in 2 s, then jumps back by the same amount in no time, so the
    // next sweep starts from the same place.
    Wiper->runAction(eng::Spawn::create(
        {eng::Sequence::create({eng::MoveBy::create(2.f, eng::Vec2(0, -1.5f * h)), eng::MoveBy::create(0, eng::Vec2(0, 1.5f * h))}),
         eng::Sequence::create({eng::DelayTime::create(0.5f), TimedSoundAction::create("Stack_Complete.mp3", 1.45)})}));
    // Falls halfway through the 2 s sweep, while new taps are still blocked, so no fresh blob is
    // caught by it.
    scheduleOnce([this](float) { RemoveColor(); }, "Color_Blast.RemoveColor", 1.f);
}

void Color_Blast::throwBlob(int n) {
    // Once kMaxBlobs have been thrown, each new blob retires the oldest. Oldest_Tag moves on at
    // once, so a blob still fading is outside RemoveColor's range and removes itself.
    if (Next_Tag >= kFirstBlobTag + kMaxBlobs) {
        if (eng::Node* oldest = getChildByTag(Oldest_Tag))
            oldest->runAction(eng::Sequence::create({eng::FadeTo::create(0.6f, 0), eng::RemoveSelf::create()}));
        ++Oldest_Tag;
    }

    const eng::Color3B& colour = kColours[n];
    eng::Sprite* button = Buttons[n];
    eng::ParticleSystem* puff = eng::ParticleSystem::create("Color_btn.plist");
    const eng::Size size = button->getContentSize();
    puff->setPosition(eng::Vec2(size.width / 2, size.height / 2 + 10));
    puff->setStartColor(eng::Color4F(colour, 1.f));
    puff->setEndColor(eng::Color4F(colour, 1.f));
    button->addChild(puff);

    eng::Sprite* blob = eng::Sprite::create(Pictures::numbered("Screen_Color_%d.png", int(GameRandom::mod(kBlobPictures)) + 1));
    blob->setColor(colour);
    blob->setRotation(10 + 350 * GameRandom::between(0, 1));
    blob->setTag(Next_Tag++);
    addChild(blob, 0);
    blob->setScale(0.2f);
    // Starts at y 400, behind the button panel at z 3. x falls between 33 + 119 = 152 and 488, and
    // the landing y below between 777 and 857.
    blob->setPosition(eng::Vec2(landingCoordinate(kPaintArea.getMinX(), kPaintArea.size.width, GameRandom::between(0, 1)), 400));
    const float spin = 10 + 350 * GameRandom::between(0, 1);
    const float landY = landingCoordinate(kPaintArea.getMinY(), kPaintArea.size.height, GameRandom::between(0, 1));
    // The jump reads the x set above, so the position must be set first; the blob then rises and
    // falls in a straight line. Its growth ends at 0.9 s, just after the landing at 0.8 s.
    blob->runAction(eng::Spawn::create(
        {eng::RotateBy::create(0.3f, spin), eng::JumpTo::create(0.8f, eng::Vec2(blob->getPositionX(), landY), 250, 1),
         eng::Sequence::create({eng::DelayTime::create(0.5f), TimedSoundAction::create("Color_Blast.mp3", 1.5)}),
         eng::Sequence::create({eng::ScaleTo::create(0.6f, 0.7f), eng::ScaleTo::create(0.3f, 1.f)})}));

    sayColour(n);
}

void Color_Blast::RemoveColor() {
    // Next_Tag itself is not yet in use, so the range stops before it. Resetting both tags lets
    // the next kMaxBlobs throws go by without a fade.
    for (int tag = Oldest_Tag; tag < Next_Tag; ++tag)
        while (getChildByTag(tag)) removeChildByTag(tag);
    Next_Tag = kFirstBlobTag;
    Oldest_Tag = kFirstBlobTag;
}
