/*
 * Runs an endless tap game. init() builds the sprites and starts Jump_Animal(), which pairs a free
 * hole with a free holder and then schedules its own next call. A tap goes through onTouchBegan()
 * to hit(), which replaces the running timers of holder and hole with later ones. The opacities of
 * holders and hole pictures are the only record of their state, so changing one for looks would
 * change the game.
 */
#include "Classes/games/Animal_Jump/Animal_Jump.h"

#include <algorithm>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/Pictures.h"
#include "Classes/shell/GameGlobals.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"

const eng::Vec2 Animal_Jump::kHolePos[kMaxHoles] = {{155.38f, 541.52f}, {477, 541.52f}, {155.38f, 354.76f}, {477, 354.76f}};

namespace {
constexpr unsigned kHolePassModulo = 5;
constexpr unsigned kHolderPassModulo = 8;

// The rows' pictures in drawing order: file, y, z and the hole it opens (0: none in play).
struct RowPicture {
    const char* file;
    float y;
    int z;
    int hole;
};
// The z gaps leave a layer for the animals: hole 1 has z 1 and its row's front z 3, so an animal
// at 2 shows above the hole but behind the front.
const RowPicture kRowPictures[] = {
    {"Hole1_1.png", 289.29f, 1, 1}, {"Hole1_2.png", 289.29f, 1, 2}, {"Hole1_3.png", 289.29f, 3, 0},
    {"Hole2_1.png", 190.61f, 3, 3}, {"Hole2_2.png", 190.61f, 3, 4}, {"Hole2_3.png", 190.61f, 5, 0},
    {"Hole3_1.png", 92.42f, 5, 0},  {"Hole3_2.png", 92.42f, 5, 0},  {"Hole3_3.png", 92.42f, 7, 0},
};
}  // namespace

eng::Scene* Animal_Jump::createScene() { return eng::createLayerScene<Animal_Jump>(); }

bool Animal_Jump::init() {
    if (!GameFrame::init()) return false;

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    Background = Pictures::add(this, "Hole_Tap_Bg.png", eng::Vec2(win.width / 2, win.height / 2), 0);
    FrameLayout layout;
    layout.screenZ = FrameLayout::kNone;  // the meadow takes its place
    layout.bodyZ = 8;
    buildFrame(layout);

    for (int n = 1; n <= kHolders; ++n) {
        Holders[n] = Pictures::add(this, "Dumy_Hole.png", eng::Vec2(-5000, -500), 0);
        const float width = Holders[n]->getContentSize().width;
        // Pictures repeat every six holders: n = 7 gives (7 - 1) % 6 + 1 = 1.
        Animals[n] = Pictures::add(Holders[n], Pictures::numbered("Hole_Tap_%d.png", (n - 1) % kAnimals + 1),
                                   eng::Vec2(width / 2, 20));
        Holder_List[n - 1] = n;
    }
    for (const RowPicture& row : kRowPictures) {
        eng::Sprite* picture = Pictures::add(this, row.file, eng::Vec2(win.width / 2, row.y), row.z);
        if (row.hole) Holes[row.hole] = picture;
    }
    for (int h = 1; h <= kMaxHoles; ++h) {
        Markers[h] = Pictures::add(this, "Color_Brush_Size_1.png", kHolePos[h - 1], Holes[h]->getLocalZOrder() + 1);
        Markers[h]->setVisible(false);
        Hole_List[h - 1] = h;
    }

    Jump_Animal();
    registerListeners();
    fitToScreen();
    return true;
}

// Keeps the count within the arrays: 0 gives 1, 9 gives 4.
int Animal_Jump::holesInPlay() const { return std::clamp(Hole_Count, 1, int(kMaxHoles)); }

void Animal_Jump::Jump_Animal() {
    const int holes = holesInPlay();
    // Taking the first free entry after a shuffle varies the choice; entries are 1-based, so 0 can
    // mean none was found.
    GameRandom::shuffleInPasses(Hole_List, size_t(holes), kHolePassModulo);
    GameRandom::shuffleInPasses(Holder_List, size_t(kHolders), kHolderPassModulo);

    int hole = 0;
    for (int i = 0; i < holes && !hole; ++i)
        if (Holes[Hole_List[i]]->getOpacity() == kFree) hole = Hole_List[i];
    int holder = 0;
    for (int i = 0; i < kHolders && !holder; ++i)
        if (Holders[Holder_List[i]]->getOpacity() == kFree) holder = Holder_List[i];

    if (hole && holder) {
        eng::Sprite* animal = Holders[holder];
        eng::Sprite* holePicture = Holes[hole];
        holePicture->setOpacity(kOccupied);
        animal->setOpacity(kUp);
        Animals[holder]->setTag(hole);
        // A picture hidden by an earlier hit shows again: an invisible animal could still be hit.
        Animals[holder]->setOpacity(255);
        animal->setLocalZOrder(Markers[hole]->getLocalZOrder());

        const eng::Vec2 at = kHolePos[hole - 1];
        animal->setPosition(eng::Vec2(at.x, at.y - 145));
        // The holder is free after 0.3 + 0.8 + 0.2 = 1.3 s. For hole 1, y goes from 396.52 to
        // 661.52, then down to 261.52.
        animal->runAction(eng::Sequence::create(
            {eng::EaseBackOut::create(eng::JumpTo::create(0.3f, eng::Vec2(at.x, at.y + 120), 150, 1)),
             eng::DelayTime::create(0.8f), eng::MoveBy::create(0.2f, eng::Vec2(0, -400)),
             eng::CallFunc::create([animal] { animal->setOpacity(kFree); })}));
        // Frees the hole 0.1 s after its animal, so no other can enter while this one still drops.
        holePicture->runAction(eng::Sequence::create(
            {eng::DelayTime::create(1.4f), eng::CallFunc::create([holePicture] { holePicture->setOpacity(kFree); })}));
    } else {
        hole = 0;  // nothing jumps this time
    }

    // At most 1.2 s, less than the 1.3 s an unhit animal is out, so two can be up at once in
    // different holes.
    const float wait = 0.8f + eng::Random::uniformInclusive(0, 0.4f);
    // Armed after a skipped jump too, or the chain would end. On Phone_Body it outlives hit(),
    // which stops the actions of holder and hole.
    Phone_Body->runAction(
        eng::Sequence::create({eng::DelayTime::create(wait), eng::CallFunc::create([this] { Jump_Animal(); })}));
    eng::log("Rnd....%d", hole);
}

bool Animal_Jump::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    for (int n = 1; n <= kHolders; ++n) {
        // kUp lasts until the drop ends, so a falling animal can still be hit, but one at kHit
        // cannot be hit twice.
        if (Holders[n]->getOpacity() == kUp && Holders[n]->getBoundingBox().containsPoint(touchPoint)) {
            hit(n);
            break;
        }
    }
    return true;
}

void Animal_Jump::hit(int n) {
    eng::Sprite* animal = Holders[n];
    eng::Sprite* picture = Animals[n];
    GameKit::playEffect("Hammer.mp3");
    animal->setOpacity(kHit);
    // Freezes the holder at its present height and cancels the callback that would free it; the
    // sequence below takes over that duty.
    animal->stopAllActions();

    // Finite: the burst removes itself when it is over.
    eng::ParticleSystem* stones = eng::ParticleSystem::create("Stone_Blast.plist");
    stones->setPosition(GameKit::centreOf(picture));
    picture->addChild(stones);
    sinkAfterHit(picture);

    eng::Sprite* holePicture = Holes[picture->getTag()];
    // Otherwise a hit 1.2 s after the jump would see the hole freed 0.2 s later instead of 1.1 s.
    holePicture->stopAllActions();
    // Free 1.3 s after the hit; until then kHit keeps Jump_Animal() from choosing this holder.
    animal->runAction(eng::Sequence::create({eng::DelayTime::create(1.f),
                                             eng::JumpBy::create(kDropTime, eng::Vec2(0, -300), 0, 1),
                                             eng::CallFunc::create([animal] { animal->setOpacity(kFree); })}));
    holePicture->runAction(eng::Sequence::create(
        {eng::DelayTime::create(1.1f), eng::CallFunc::create([holePicture] { holePicture->setOpacity(kFree); })}));
}

// The hit reads: the animal is squashed under the hammer for a moment, then sinks into its hole,
// where the row's front hides it; then it is hidden and put back for its next jump. The holder's
// own timing (frozen, dropped, freed) is untouched.
void Animal_Jump::sinkAfterHit(eng::Sprite* picture) {
    // The sink leaves the picture 270 lower, so its place is saved for the reset. All steps take
    // 0.08 + 0.12 + 0.4 = 0.6 s, which ends before the holder can jump again.
    const eng::Vec2 home = picture->getPosition();
    picture->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(kSquashTime, kSquashX, kSquashY), eng::DelayTime::create(kSquashHold),
         eng::Spawn::create({eng::MoveBy::create(kSinkTime, eng::Vec2(0, -kSinkDepth)), eng::ScaleTo::create(kSinkTime, 1.f)}),
         eng::CallFunc::create([picture, home] {
             picture->setOpacity(0);
             picture->setPosition(home);
         })}));
}

void Animal_Jump::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    if (Background->getNumberOfRunningActions() == 0) tapBackButton();
}
