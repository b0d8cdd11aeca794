/*
 * Runs an endless tap game: a timer keeps building insects out of part sprites and sending them
 * across the screen, and a tap squashes one and scares its neighbours. There is no list of
 * insects; they are found by scanning the layer's children, with the tag range telling insects
 * from other nodes and the opacity carrying type and fleeing state. Building goes from random type
 * to body, legs, head and path, with the type passed between those steps in a member. Each
 * crossing, flight and fading picture ends by removing its own sprite, so the scans cover what is
 * still on screen.
 */
#include "Classes/games/Hit_Insect/Hit_Insect.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/Pictures.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kLegs = 6;
// Type 1 fills all eight places, so a longer head list needs this raised; addParts sizes its
// sprite array by it too.
constexpr int kMaxHeadParts = 8;

// One picture of the head or back. The order in the table is both the drawing order and, for type
// 1, the index animateHead uses.
struct HeadPart {
    int part;
    eng::Vec2 pos;
};

struct InsectShape {
    eng::Vec2 legs[kLegs];  // L1, L2, L3 (parts 2, 3, 4), then R1, R2, R3 (the same, flipped)
    int headCount;
    HeadPart head[kMaxHeadParts];
    bool flipSecondEye;  // the second part 6 and part 7 are mirrored
    float legStep;       // seconds per turn of the wriggle
    float legAngle;      // degrees per turn
};

// Positions in the body's own coordinates; the pictures are drawn to fit them.
const InsectShape kShapes[Hit_Insect::kTypeCount] = {
    {{{18.19f, 40.44f}, {19.89f, 56.69f}, {19.04f, 79.78f}, {100.96f, 41.3f}, {100.96f, 57.55f}, {96.69f, 78.07f}},
     8,
     {{5, {60.85f, 60.32f}},
      {6, {56.59f, 113.13f}},
      {7, {56.59f, 111.42f}},
      {8, {60, 115.69f}},
      {9, {47.2f, 109.71f}},
      {10, {48.05f, 109.06f}},
      {9, {72.8f, 108.85f}},
      {10, {73.65f, 109.06f}}},
     false,
     0.05f,
     5},
    {{{27.28f, 24.17f}, {12.77f, 52.39f}, {27.28f, 99.42f}, {83.6f, 21.6f}, {98.11f, 50.68f}, {83.6f, 98.56f}},
     5,
     {{5, {57.15f, 68.5f}}, {6, {42.64f, 110.53f}}, {7, {42.64f, 111.39f}}, {6, {69.95f, 113.1f}}, {7, {71.65f, 111.39f}}},
     false,
     0.05f,
     5},
    {{{22.54f, 41.26f}, {19.12f, 62.64f}, {25.1f, 83.16f}, {113.84f, 40.41f}, {110.43f, 60.07f}, {109.58f, 81.45f}},
     5,
     {{5, {64.35f, 84.02f}}, {6, {54.11f, 129.34f}}, {7, {52.4f, 128.48f}}, {6, {76.3f, 129.34f}}, {7, {77.15f, 129.34f}}},
     true,
     0.05f,
     5},
    {{{28.9f, 28.68f}, {20.36f, 53.47f}, {22.07f, 85.11f}, {111.67f, 28.68f}, {126.18f, 52.62f}, {116.79f, 86.82f}},
     5,
     {{5, {71.56f, 77.42f}}, {6, {60.47f, 128.72f}}, {7, {60.47f, 128.72f}}, {6, {83.51f, 128.72f}}, {7, {83.51f, 128.72f}}},
     true,
     0.07f,
     5},
    {{{25.42f, 24.95f}, {15.18f, 50.6f}, {21.16f, 85.66f}, {111.61f, 27.51f}, {123.56f, 50.6f}, {116.73f, 85.66f}},
     5,
     {{5, {69.8f, 79.67f}}, {6, {62.97f, 120.72f}}, {7, {62.97f, 120.72f}}, {6, {79.18f, 121.57f}}, {7, {79.18f, 121.57f}}},
     true,
     0.05f,
     8},
};

// Pivots as fractions of each leg picture. Flipping a picture does not mirror its anchor, so the
// right legs have their own values: 0.2 where the left ones have 0.8.
const eng::Vec2 kLegAnchors[kLegs] = {{0.8f, 0.5f}, {0.8f, 0.35f}, {0.8f, 0.35f},
                                      {0.2f, 0.5f}, {0.2f, 0.35f}, {0.2f, 0.35f}};

std::string partFile(int type, int part) {
    char name[48];
    std::snprintf(name, sizeof name, "Insect%d_Part%d.png", type, part);
    return name;
}

// A uniform value in [0, 1) from its own random number.
float unit() { return eng::Random::uniform(0, 1); }

// r / 4294967295 for a fresh r: [0, 1] with the top value included.
float unitClosed() { return eng::Random::uniformInclusive(0, 1); }

// The steps must add up to no net change, or the part drifts a little further from its place on
// each round.
eng::Action* forever(std::initializer_list<eng::FiniteTimeAction*> steps) {
    return eng::Repeat::create(eng::Sequence::create(steps), eng::kRepeatForever);
}

eng::Action* blink() {
    return forever({eng::DelayTime::create(0.2f), eng::Hide::create(), eng::DelayTime::create(0.5f), eng::Show::create()});
}

// A cycle of 1.2 s: sideways and up by (dx, 2), down by 2, then back by dx. With dx = -2 the
// offsets run (-2, 2), (-2, 0), (0, 0).
eng::Action* dart(float dx) {
    return forever({eng::DelayTime::create(0.2f), eng::MoveBy::create(0.2f, eng::Vec2(dx, 2)),
                    eng::DelayTime::create(0.1f), eng::MoveBy::create(0.1f, eng::Vec2(0, -2)),
                    eng::DelayTime::create(0.1f), eng::MoveBy::create(0.1f, eng::Vec2(-dx, 0)),
                    eng::DelayTime::create(0.4f)});
}

eng::Action* swing(float degrees) {
    return forever({eng::RotateBy::create(0.15f, degrees), eng::RotateBy::create(0.15f, -degrees),
                    eng::DelayTime::create(2.f)});
}

}  // namespace

eng::Scene* Hit_Insect::createScene() { return eng::createLayerScene<Hit_Insect>(); }

void Hit_Insect::preloadPictures() {
    for (int type = 1; type <= kTypeCount; ++type) {
        // The part counts must cover the part numbers used in kShapes: up to 10 for type 1, up to
        // 7 for the others.
        for (int part = 1; part <= (type == 1 ? 10 : 7); ++part) Pictures_Held.hold(partFile(type, part));
        Pictures_Held.hold(Pictures::numbered("Insect_%d.png", type));
    }
}

bool Hit_Insect::init() {
    if (!GameFrame::init()) return false;

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    // The garden shares z 0 with the insects and is added before them, so it stays underneath. Its
    // number is also the first random draw of the scene, ahead of those for the insects, and the
    // tests replay that order.
    Background = Pictures::add(this, Pictures::numbered("Insect_Bg_%d.png", int(GameRandom::mod(5)) + 1),
                               eng::Vec2(win.width / 2, win.height / 2 - 20), 0);

    FrameLayout layout;
    layout.screenZ = FrameLayout::kNone;  // the garden takes its place
    // The frame's layers sit above z 0, so insects pass beneath them.
    layout.topBarZ = 3;
    layout.frameZ = 3;
    layout.backZ = 3;
    layout.bodyZ = 4;
    layout.panelZ = 3;
    buildFrame(layout);

    // Has to come before the first Insect_Add, which already shows these pictures.
    preloadPictures();
    for (int i = 0; i < kStartInsects; ++i) Insect_Add();
    // A crossing takes 8 to 12 s, so at one insect every 0.3 s the undisturbed crowd settles at
    // roughly 27 to 40.
    schedule([this](float) { Insect_Add(); }, "Hit_Insect.Insect_Add", kAddInterval, eng::kRepeatForever,
             kFirstAddDelay);

    registerListeners();
    fitToScreen();
    return true;
}

// atan2 gets x before y, which measures the angle clockwise from straight up: a target to the
// right gives about 90, one straight below about 180. The tests use the same short value of pi.
float Hit_Insect::facing(const eng::Vec2& from, const eng::Vec2& to) {
    return float(std::atan2(to.x - from.x, to.y - from.y) * 180 / 3.1415);
}

// Compares the distances to the four lines and keeps one coordinate of p, so the flight is
// horizontal or vertical. From (300, 950) they are right 600, left 400, bottom 1050 and top 150,
// giving (300, 1100). Distances are absolute, so an insect at x 940, already past the right line,
// turns back to 900.
eng::Vec2 Hit_Insect::nearestEdge(const eng::Vec2& p) {
    const float right = std::abs(p.x - kEdgeRight), left = std::abs(p.x - kEdgeLeft);
    const float bottom = std::abs(p.y - kEdgeBottom), top = std::abs(p.y - kEdgeTop);
    // Strict comparisons keep the earlier edge on a tie.
    eng::Vec2 target(kEdgeRight, p.y);
    float best = right;
    if (left < best) best = left, target = eng::Vec2(kEdgeLeft, p.y);
    if (bottom < best) best = bottom, target = eng::Vec2(p.x, kEdgeBottom);
    if (top < best) target = eng::Vec2(p.x, kEdgeTop);
    return target;
}

// Valid only until the insect is marked as fleeing: 245 would read as type 11.
int Hit_Insect::typeOf(const eng::Node* insect) { return 256 - insect->getOpacity(); }

// The upper bound is the next tag to be given out, so it grows with each insect added.
bool Hit_Insect::isInsect(const eng::Node* node) const {
    return node->getTag() >= kFirstTag && node->getTag() < Insect_Tag;
}

// The order and number of random draws here fix what a seed produces, and the tests replay them
// one by one. Adding, dropping or moving a draw changes every later insect.
void Hit_Insect::Insect_Add() {
    Insect_Type = int(GameRandom::mod(kTypeCount)) + 1;
    eng::Sprite* body = eng::Sprite::create(partFile(Insect_Type, 1));
    addChild(body, 0);
    // addParts and animateHead read Insect_Type, so it must still hold this body's type when they
    // run.
    addParts(body);

    // Types 1 to 5 give 255 to 251. The scheme has room up to type 10, which gives 246; type 11
    // would equal kFleeing and could never be tapped.
    body->setOpacity(uint8_t(256 - Insect_Type));
    body->setScale(0.65f + 0.35f * unitClosed());

    // These four values are thrown away, but they move the random sequence on, so the draws below
    // depend on them.
    for (int i = 0; i < 4; ++i) eng::Random::next();
    const float duration = 8 + 4 * unit();
    const bool sideBit = eng::Random::next() & 1u;
    const unsigned c = eng::Random::next() % 3;
    // Separate declarations are evaluated left to right. Calls placed directly in the Vec2
    // constructor arguments would have no fixed order.
    const float u1 = unit(), u2 = unit(), u3 = unit(), u4 = unit();

    eng::Vec2 start, end;
    // Half the paths run sideways between x at or below -70 and x from 900 up, the others
    // vertically. In both cases c == 0, one in three, picks the rarer direction: right to left, or
    // top to bottom.
    if (!sideBit) {
        const eng::Vec2 left(-70 - 30 * u1, 850 - 750 * u2), right(900 + 50 * u3, 850 - 750 * u4);
        start = c == 0 ? right : left;
        end = c == 0 ? left : right;
    } else if (c == 0) {
        start = eng::Vec2(-50 + 950 * u1, 1000 + 100 * u2);
        end = eng::Vec2(50 + 800 * u3, -100 - 100 * u4);
    } else {
        start = eng::Vec2(-50 + 950 * u3, -100 - 100 * u4);
        end = eng::Vec2(-40 + 920 * u1, 1000 + 100 * u2);
    }

    body->setRotation(facing(start, end));
    body->setPosition(start);
    body->runAction(eng::Sequence::create({eng::MoveTo::create(duration, end), eng::RemoveSelf::create()}));
    // The tag is given and the counter raised together; isInsect would not recognise a tag equal
    // to the counter.
    body->setTag(Insect_Tag);
    ++Insect_Tag;
}

void Hit_Insect::addParts(eng::Sprite* body) {
    const InsectShape& shape = kShapes[Insect_Type - 1];
    const float a = shape.legAngle, s = shape.legStep;
    for (int i = 0; i < kLegs; ++i) {
        // i % 3 maps both sides to parts 2, 3 and 4: i = 4 is R2, which uses part 3, flipped.
        eng::Sprite* leg = eng::Sprite::create(partFile(Insect_Type, 2 + i % 3));
        leg->setFlippedX(i >= 3);
        leg->setAnchorPoint(kLegAnchors[i]);
        leg->setPosition(shape.legs[i]);
        // Legs come out from under the body, so their roots never show on top of it.
        body->addChild(leg, -1);
        const float turn = (i % 3 == 1) ? -a : a;  // L2 and R2 move against the others
        // The angle runs 0, turn, 0, -turn, 0, so a type with 5 degrees and 0.05 s steps repeats
        // every 0.2 s.
        leg->runAction(forever({eng::RotateBy::create(s, turn), eng::RotateBy::create(s, -turn),
                                eng::RotateBy::create(s, -turn), eng::RotateBy::create(s, turn)}));
    }

    eng::Sprite* head[kMaxHeadParts] = {};
    int seenSix = 0, seenSeven = 0;
    for (int i = 0; i < shape.headCount; ++i) {
        const HeadPart& hp = shape.head[i];
        eng::Sprite* part = eng::Sprite::create(partFile(Insect_Type, hp.part));
        // The counters advance only on their own part number, and the old value is 1 just at the
        // second occurrence. The first eye therefore stays unflipped.
        const bool second = (hp.part == 6 && seenSix++ == 1) || (hp.part == 7 && seenSeven++ == 1);
        if (Insect_Type != 1 && second && shape.flipSecondEye) part->setFlippedX(true);
        part->setPosition(hp.pos);
        body->addChild(part, 0);
        head[i] = part;
    }
    animateHead(head, shape.headCount);
}

void Hit_Insect::animateHead(eng::Sprite* const* head, int count) {
    if (Insect_Type == 1) {
        // 5 back, 6 and 7 wings, 8 face, 9 pupils, 10 lids (creation order of the table).
        head[1]->setAnchorPoint(eng::Vec2(0, 1));
        head[1]->runAction(swing(-10));
        head[2]->setAnchorPoint(eng::Vec2(1, 1));
        head[2]->runAction(swing(10));
        head[4]->runAction(dart(-2));
        head[6]->runAction(dart(2));
        head[5]->runAction(blink());
        head[7]->runAction(blink());
        return;
    }
    for (int i = 0; i < count; ++i)
        if (head[i]->getFileName() == partFile(Insect_Type, 7)) head[i]->runAction(blink());
}

// The base class sees the touch even when the frame is locked; the lock only decides the answer
// returned.
bool Hit_Insect::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    return !isLocked();
}

void Hit_Insect::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    // Logged ahead of the early returns, so ignored taps show up too; the tests rely on this to
    // know that the touch arrived.
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    if (tapBackButton() || onTopBar(touchPoint)) return;

    const eng::Vec2 p = touchPoint;
    if (p.x < kPlayLeft || p.x > kPlayRight || p.y < kPlayBottom || p.y > kPlayTop) return;

    // A tap that hits nothing ends here and scares nobody.
    eng::Sprite* hit = insectAt(p);
    if (!hit) return;
    // Squash takes the insect off the layer, so hit must not be used afterwards. The scare radius
    // is measured from the tap point instead.
    Squash(hit);

    // Only live insects are children of the layer, so the scan stays as short as the crowd.
    const auto& children = getChildren();
    for (size_t i = children.size(); i-- > 0;) {
        eng::Node* node = children[i];
        if (!isInsect(node)) continue;
        // Measured to the insect's position: for a tap at (305, 500), one at (300, 650) is about
        // 150 away and flees, one at (300, 700) is about 200 away and walks on. Insects already
        // fleeing are included and get a new flight from where they are.
        if (node->getPosition().distance(p) <= kScareRadius) Flee(static_cast<eng::Sprite*>(node));
    }
}

eng::Sprite* Hit_Insect::insectAt(const eng::Vec2& point) const {
    // The newest insect lies on top; tags grow with age, so the highest tag wins whatever the
    // order of the children.
    eng::Sprite* best = nullptr;
    const auto& children = getChildren();
    for (size_t i = children.size(); i-- > 0;) {
        eng::Node* node = children[i];
        // An older insect than the best so far is skipped before the costlier box test.
        if (!isInsect(node) || (best && node->getTag() < best->getTag())) continue;
        if (node->isVisible() && node->getOpacity() >= kTappable && node->getBoundingBox().containsPoint(point))
            best = static_cast<eng::Sprite*>(node);
    }
    return best;
}

// Replaces the insect with a still picture. Everything needed from the insect is copied before it
// is removed at the end.
void Hit_Insect::Squash(eng::Sprite* insect) {
    insect->stopAllActions();
    insect->setVisible(false);
    GameKit::playEffect(Pictures::numbered("Insect_%d.mp3", int(GameRandom::mod(kSquashSounds)) + 1));
    // Must be read before the opacity is overwritten just below, since the type is stored there.
    const int type = typeOf(insect);
    insect->setOpacity(kFleeing);

    eng::Sprite* squashed = eng::Sprite::create(Pictures::numbered("Insect_%d.png", type));
    squashed->setPosition(insect->getPosition());
    squashed->setRotation(insect->getRotation());
    squashed->setScale(insect->getScale());
    addChild(squashed, 0);

    eng::ParticleSystem* puff = eng::ParticleSystem::create("insect.plist");
    // The puff is a child of the squashed picture, so its position is in that picture's
    // coordinates, and it disappears with it after 0.1 + 1.3 = 1.4 s.
    puff->setPosition(GameKit::centreOf(squashed));
    // Grey from start to end; the end is clear so the puff thins out instead of blinking off.
    puff->setStartColor(eng::Color4F(0.65f, 0.65f, 0.65f, 1.f));
    puff->setEndColor(eng::Color4F(0.65f, 0.65f, 0.65f, 0.f));
    squashed->addChild(puff, 0);
    squashed->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.1f), eng::FadeTo::create(1.3f, 0), eng::RemoveSelf::create()}));

    // Hidden and still, it would otherwise stay behind with its legs running for ever when
    // no flight takes it away.
    insect->removeFromParent();
}

void Hit_Insect::Flee(eng::Sprite* insect) {
    // Ends the crossing, or an earlier flight, so that two moves do not pull on the same sprite.
    // The legs run their own actions and keep wriggling.
    insect->stopAllActions();
    const eng::Vec2 from = insect->getPosition();
    const eng::Vec2 to = nearestEdge(from);
    insect->setRotation(facing(from, to));
    insect->runAction(
        eng::Sequence::create({eng::MoveTo::create(0.3f + 0.3f * unitClosed(), to), eng::RemoveSelf::create()}));
    // From here on insectAt passes this insect over, while the scare scan still finds it by its
    // tag.
    insect->setOpacity(kFleeing);
}
