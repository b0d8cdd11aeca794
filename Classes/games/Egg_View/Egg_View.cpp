/*
 * Runs one scene in which taps crack an egg step by step until a surprise jumps out, then swaps in
 * the next egg without rebuilding the scene. init creates the pieces once; for later eggs Reset
 * gives them new pictures and puts them back in place. Crack_Count carries the progress:
 * onTouchBegan raises it and hands it to crack, or calls open once it reaches kOpenCount. open
 * schedules StartBlast, which leads to Reset after a flash, or through nextPuzzle after a
 * celebration. Reset has to undo whatever crack and open leave changed on the sprites.
 */
#include "Classes/games/Egg_View/Egg_View.h"

#include <cstdio>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/HitDetectHelper.h"
#include "Classes/kit/Pictures.h"
#include "Classes/kit/TimedSoundAction.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Trace.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace {

// Names, sounds and the Egg_Object_%d.png pictures share one numbering, so an entry must keep its
// place in all three: 6 is "Gift Trunk", "Egg_4" and Egg_Object_6.png. The empty entry 0 makes the
// tables 1-based.
const char* const kNames[Egg_View::kObjects + 1] = {"",      "Ball",  "Carriage", "Castle",   "Crown", "Cup",  "Gift Trunk",
                                                    "Gift",  "Heart", "Lips",     "Lipstick", "Lock",  "Ring", "Rose"};
const char* const kSounds[Egg_View::kObjects + 1] = {"",
                                                     "Abc_Obj_Snd2",
                                                     "Egg_1",
                                                     "Egg_2",
                                                     "Abc_Obj_Snd3",
                                                     "Egg_3",
                                                     "Egg_4",
                                                     "Abc_Obj_Snd7",
                                                     "Abc_Obj_Snd8",
                                                     "Abc_Obj_Snd12",
                                                     "Egg_5",
                                                     "Egg_6",
                                                     "Egg_7",
                                                     "Abc_Obj_Snd18"};

// Pictures 2 to 4 are the cracked stages; they have no name here because crack passes its tap
// number straight to part.
enum Part { kWhole = 1, kSplinter = 5, kLowerHalf = 6, kUpperHalf = 7 };

// Where the egg scene's pieces stand (design units, from the screen's centre unless said).
struct EggLayout {
    eng::Vec2 nest{314.22f, 168.95f};        // its foot, from the bottom-left
    float eggBelowCentre = 40;               // the egg and its lower half: centred, then lowered
    float upperAboveEggFoot = 250;           // the upper half's foot, above the egg's
    float splinterBelowCentre = 150;
    float surpriseBelowCentre = 270, surpriseScale = 0.75f;
    float nameY = 100, nameSize = 70;
    int nameOutline = 3;
    eng::Color4B nameOutlineColour{0, 28, 124, 255};
};
const EggLayout kLayout;

}  // namespace

eng::Scene* Egg_View::createScene() { return eng::createLayerScene<Egg_View>(); }

// Numbers outside 1 to kObjects give an empty string instead of reading past the table.
const char* Egg_View::nameOf(int object) { return object >= 1 && object <= kObjects ? kNames[object] : ""; }
const char* Egg_View::soundOf(int object) { return object >= 1 && object <= kObjects ? kSounds[object] : ""; }

// Uses the current Egg_No, so Reset must step that number before it asks for the new pictures.
std::string Egg_View::part(int p) const {
    char name[40];
    std::snprintf(name, sizeof name, "Egg_%d_Part_%d.png", Egg_No, p);
    return name;
}

bool Egg_View::init() {
    if (!GameFrame::init()) return false;
    for (int i = 1; i <= kObjects; ++i) {
        Object_Names[size_t(i)] = kNames[i];
        Object_Sounds[size_t(i)] = kSounds[i];
    }
    // A remainder of 0 to 12 plus 1 gives a first surprise from 1 to 13, never the empty entry 0.
    Object_No = int(GameRandom::mod(kObjects)) + 1;

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float sx = win.width / 640, sy = win.height / 1136;
    const float cx = win.width / 2, cy = win.height / 2;

    const EggLayout& L = kLayout;
    Background = Pictures::add(this, "Egg_Graden.png", eng::Vec2(cx, cy));
    Nest = Pictures::add(this, "Nest.png", L.nest);
    Nest->setAnchorPoint(eng::Vec2(0.5f, 0));

    // The shells, surprise, egg and splinter share a level, so the order they are added in decides
    // what covers what: the surprise is in front of the lower shell but behind the egg.
    Lower_Shell = eng::Sprite::create(part(kLowerHalf));
    Lower_Shell->setAnchorPoint(eng::Vec2(0.5f, 0));
    Lower_Shell->setPosition(eng::Vec2(cx, cy - Lower_Shell->getContentSize().height / 2 - L.eggBelowCentre));
    Lower_Shell->setVisible(false);
    addChild(Lower_Shell, 0);

    Object = Pictures::add(this, Pictures::numbered("Egg_Object_%d.png", Object_No),
                           eng::Vec2(cx, cy - L.surpriseBelowCentre));
    Object->setAnchorPoint(eng::Vec2(0.5f, 0));
    Object->setScale(L.surpriseScale);
    Object->setVisible(false);

    Egg = eng::Sprite::create(part(kWhole));
    // The anchor is at the foot, so half the height is taken off to centre the picture before
    // lowering it. A picture 400 high on a 1136-high screen has its foot at 568 - 200 - 40 = 328.
    // The lower shell uses the same sum, so equal heights make the two line up.
    const float eggFoot = cy - Egg->getContentSize().height / 2 - L.eggBelowCentre;
    Egg->setAnchorPoint(eng::Vec2(0.5f, 0));
    Egg->setPosition(eng::Vec2(cx, eggFoot));
    addChild(Egg, 0);

    Splinter = Pictures::add(this, part(kSplinter), eng::Vec2(cx, cy - L.splinterBelowCentre));
    Splinter->setVisible(false);

    Upper_Shell = eng::Sprite::create(part(kUpperHalf));
    Upper_Shell->setAnchorPoint(eng::Vec2(0.5f, 0));
    Upper_Shell->setPosition(eng::Vec2(cx, eggFoot + L.upperAboveEggFoot));
    Upper_Shell->setVisible(false);
    addChild(Upper_Shell, 0);

    Object_Name = eng::Label::createWithTTF(Object_Names[size_t(Object_No)], "POETSENONE-REGULAR.TTF", L.nameSize);
    Object_Name->setTextColor(eng::Color4B::WHITE);
    Object_Name->enableOutline(L.nameOutlineColour, L.nameOutline);
    Object_Name->setAnchorPoint(eng::Vec2(0.5f, 0));
    Object_Name->setPosition(eng::Vec2(cx, L.nameY));
    Object_Name->setVisible(false);
    addChild(Object_Name, 0);

    FrameLayout layout;  // z-orders - / 0 / 0 / 0 / 3 / 0
    layout.screenZ = FrameLayout::kNone;
    // One above the flash that StartBlast adds at level 2, so the white sheet does not cover the
    // phone body.
    layout.bodyZ = 3;
    layout.panelZ = 0;
    buildFrame(layout);
    // The celebration branch of StartBlast does not schedule Reset itself; this hook is how the
    // next egg follows it.
    nextPuzzle = [this] { Reset(); };

    // Has to come after buildFrame, since Phone_Body is among the nodes. The surprise and its name
    // are left out, so the surprise keeps its own 0.75 scale.
    for (eng::Node* n : {static_cast<eng::Node*>(Background), static_cast<eng::Node*>(Nest),
                         static_cast<eng::Node*>(Lower_Shell), static_cast<eng::Node*>(Egg),
                         static_cast<eng::Node*>(Splinter), static_cast<eng::Node*>(Upper_Shell),
                         static_cast<eng::Node*>(Phone_Body)})
        n->setScale(sx, sy);

    startWobble();
    registerListeners();
    fitToScreen();
    return true;
}

void Egg_View::startWobble() {
    // Drawn once per call, so one egg keeps a steady rhythm: 3.6 s of turning, then the same
    // pause, 0.6 to 1.2 s for a 32-bit draw.
    const float w = 0.6f + 0.6f * float(double(eng::Random::next()) / 4294967295.0);
    // Each turn is followed by a RotateTo 0, so no tilt builds up over the endless repeats.
    Egg->runAction(eng::Repeat::create(
        eng::Sequence::create({eng::RotateBy::create(0.7f, -8), eng::RotateTo::create(0.7f, 0),
                               eng::RotateBy::create(0.7f, 8), eng::RotateTo::create(0.7f, 0),
                               eng::RotateBy::create(0.4f, 4), eng::RotateTo::create(0.4f, 0), eng::DelayTime::create(w)}),
        eng::kRepeatForever));
}

// The two scalings take 0.35 s, as long as the high jump, so the 0.12 s bounce starts on landing.
// The whole lasts 0.47 s, which kHopLock matches; change them together. Both jumps have no net
// movement, so the sprite ends where it began.
eng::FiniteTimeAction* Egg_View::hop(float peak, float rest) {
    return eng::Spawn::create({eng::Sequence::create({eng::ScaleTo::create(0.1f, peak), eng::ScaleTo::create(0.25f, rest),
                                                      eng::JumpBy::create(0.12f, eng::Vec2(0, 0), 20, 1)}),
                               eng::JumpBy::create(0.35f, eng::Vec2(0, 0), 80, 1)});
}

bool Egg_View::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    if (isLocked()) return false;
    // The tag still refuses taps when kOpenLock has run out but a celebration is delaying Reset.
    if (!touchesEgg() || Object->getTag() == kOpenedTag) return true;

    // Ends the endless wobble; without the rotation reset the egg would stay at whatever tilt the
    // tap caught it in.
    Egg->stopAllActions();
    Egg->setRotation(0);
    // The sound takes the count before the step and the picture the count after it: the first tap
    // plays Egg_Crack_1 and shows part 2, the fourth plays Egg_Crack_4 and opens.
    GameKit::playEffect(Pictures::numbered("Egg_Crack_%d.mp3", Crack_Count));
    const int n = ++Crack_Count;
    if (n <= 3) {
        lockInput(kHopLock);
        Egg->runAction(hop());
    }
    if (n == kOpenCount)
        open();
    else
        crack(n);
    return true;
}

bool Egg_View::touchesEgg() const {
    // Whatever piece of the egg the child sees answers: once cracked, the shells and the
    // surprise peeping out as much as the egg's own picture.
    const eng::Vec2 world = convertToWorldSpace(touchPoint);
    // Each piece tests the point in its own space, so its current position, scale and rotation
    // count. Hidden pieces are skipped, which leaves just the egg before the second tap.
    for (eng::Sprite* piece : {Egg, Lower_Shell, Upper_Shell, Splinter, Object})
        if (piece->isVisible() && HitDetectHelper::hitTest(piece, piece->convertToNodeSpace(world))) return true;
    return false;
}

// n runs from 2 to 4. At 2 the new picture is the whole change; 3 splits the shell and 4 throws
// off the splinter.
void Egg_View::crack(int n) {
    Egg->setTexture(part(n));
    if (n == 3) {
        Object->setVisible(true);
        Upper_Shell->setVisible(true);
        Lower_Shell->setVisible(true);
        // Both sprites are anchored at the foot, so landing at the egg's y sets the upper shell
        // level with it.
        const eng::Vec2 eggPlace(eng::Director::getInstance()->getWinSize().width / 2, Egg->getPosition().y);
        Upper_Shell->runAction(eng::Spawn::create(
            {eng::JumpTo::create(0.35f, eggPlace, 50, 1),
             eng::Sequence::create({eng::EaseBackOut::create(eng::ScaleTo::create(0.3f, 1.3f)),
                                    eng::EaseBackIn::create(eng::ScaleTo::create(0.3f, 1.f))})}));
        Lower_Shell->runAction(hop());
        // Must come to rest at the surprise's own 0.75; the default arguments would leave it at
        // full size.
        Object->runAction(hop(0.76f, 0.75f));
        lockInput(0.35f);
        lockInput(kCrackLock);
    } else if (n == 4) {
        eng::ParticleSystem* blast = eng::ParticleSystem::create("Egg_Blast.plist");
        blast->setPosition(Object->getPosition() + eng::Vec2(0, 80));
        addChild(blast);
        lockInput(kCrackLock);
        Splinter->setVisible(true);
        // Rising and fading run side by side: the fade starts at 0.15 s and the splinter hides at
        // 0.45 s, inside kCrackLock. It is left 110 higher and at opacity 80, which Reset puts
        // right.
        Splinter->runAction(eng::MoveBy::create(0.4f, eng::Vec2(0, 110)));
        Splinter->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.15f), eng::FadeTo::create(0.3f, 80), eng::Hide::create()}));
    }
}

void Egg_View::open() {
    // As a child at level -1 the rays are drawn behind the surprise and follow its leap and
    // growth.
    eng::Sprite* rays = GameKit::addCentred(Object, "Inv_Rays.png", -1);
    rays->setTag(kRaysTag);
    rays->runAction(eng::ScaleTo::create(1.f, 2.f));
    rays->runAction(eng::Repeat::create(eng::RotateBy::create(3.f, 365), eng::kRepeatForever));

    // Letters by their place in the name, so the blank of "Gift Trunk" keeps its beat.
    Object_Name->setVisible(true);
    GameKit::LetterPopIn letters;
    // Letter i, counted from 0, starts at 0.1 * (i + 1) s, so the T of "Gift Trunk", at 5, starts
    // at 0.6 s. Letters keep their width and grow in height.
    letters.firstDelay = 0.1f;
    letters.step = 0.1f;
    letters.growTime = 0.15f;
    letters.startScale = eng::Vec2(1, 0);
    GameKit::popInLetters(Object_Name, letters);

    Object->setTag(kOpenedTag);
    Object->runAction(eng::JumpBy::create(0.35f, eng::Vec2(0, 195), 310, 1));
    Object->runAction(eng::ScaleTo::create(0.2f, 1.f));

    // Outlasts the flash route: Reset comes at 1.5 + 0.3 = 1.8 s, so the next egg refuses taps
    // until 2.5 s.
    lockInput(kOpenLock);
    scheduleOnce([this](float) { StartBlast(); }, "Egg_View.StartBlast", kBlastDelay);

    char soundFile[40];
    std::snprintf(soundFile, sizeof soundFile, "%s.mp3", Object_Sounds[size_t(Object_No)].c_str());
    // Run in sequence, so the spoken word starts when the 0.18 s of the drop sound are over.
    Object->runAction(eng::Sequence::create({TimedSoundAction::create("Hoop_Drop.mp3", 0.18),
                                             TimedSoundAction::create(soundFile, 1.0)}));
}

void Egg_View::StartBlast() {
    // Old values 0 to 4 give five flashes; the sixth call sees 5, celebrates and starts the count
    // again.
    const int old = Blast_Count++;
    if (old < kFlashesPerCelebration) {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        eng::Sprite* flash = Pictures::add(this, "Effect.png", eng::Vec2(win.width / 2, win.height / 2), 2);
        flash->setOpacity(0);
        // Gone once faded out, so an endless run of eggs leaves no sheets behind.
        flash->runAction(eng::Sequence::create({eng::DelayTime::create(0.1f), eng::FadeTo::create(0.15f, 255),
                                                eng::DelayTime::create(0.1f), eng::FadeTo::create(0.15f, 0),
                                                eng::RemoveSelf::create()}));
        // The sheet is fully opaque from 0.25 to 0.35 s, so swapping at 0.3 s hides the change of
        // egg. Altering the fade times means moving this delay too.
        scheduleOnce([this](float) { Reset(); }, "Egg_View.Reset", kFlashResetDelay);
    } else {
        Blast_Count = 0;
        celebrate(GameKit::kCelebrationEgg);
    }
}

void Egg_View::Reset() {
    // Tested before stepping: surprise 13 and egg 10 wrap to 1. The cycles differ in length, so a
    // pairing returns only after 130 eggs. These limits are literals and must follow kObjects and
    // kEggs.
    Object_No = Object_No > 12 ? 1 : Object_No + 1;
    Egg_No = Egg_No > 9 ? 1 : Egg_No + 1;

    Object->setTag(0);
    Lower_Shell->setTexture(part(kLowerHalf));
    Object->setTexture(Pictures::numbered("Egg_Object_%d.png", Object_No));
    Egg->setTexture(part(kWhole));
    Upper_Shell->setTexture(part(kUpperHalf));
    Splinter->setTexture(part(kSplinter));

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const float cx = win.width / 2, cy = win.height / 2;
    Splinter->setPosition(eng::Vec2(cx, cy - 110));
    Splinter->setOpacity(255);
    // open adds new rays each time, so old ones left here would pile up on the surprise.
    if (eng::Node* rays = Object->getChildByTag(kRaysTag)) rays->removeFromParent();
    Splinter->setVisible(false);
    Upper_Shell->setVisible(false);
    Lower_Shell->setVisible(false);

    // Later eggs start from other heights than init's first one: the surprise 50 higher, the
    // splinter and upper shell 40 higher. The tests check both sets.
    Object->setPosition(eng::Vec2(cx, cy - 220));
    Object->setScale(0.75f);
    Object->setVisible(false);
    Upper_Shell->setPosition(eng::Vec2(cx, cy - Egg->getContentSize().height / 2 + 250));

    Object_Name->setVisible(false);
    Object_Name->setString(Object_Names[size_t(Object_No)]);

    // Without this the next tap would count to 6, miss kOpenCount and ask crack for a stage it
    // does not have.
    Crack_Count = 1;
    startWobble();
}

void Egg_View::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    // The lock is set only through the back button's callback; for its 1.5 s the egg refuses taps.
    tapBackButton([this] { lockInput(kBackLock); });
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
}
