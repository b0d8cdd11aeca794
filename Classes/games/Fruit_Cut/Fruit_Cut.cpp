/*
 * Lets the player choose a fruit, cut it into quarters and toss them about in a physics box. Play
 * is driven from onTouchBegan, which picks chooseFruit, cut or toss by Selected_Fruit and Is_Cut.
 * Pieces are not held in pointers but found by tag: Fruit_Tag is the next free tag and only grows,
 * and Live_Tag marks where the current fruit's tags begin. createScene has to supply the physics
 * world, since the box and the quarters carry bodies.
 */
#include "Classes/games/Fruit_Cut/Fruit_Cut.h"

#include "Classes/kit/GameKit.h"
#include "Classes/kit/Pictures.h"
#include "Classes/shell/AppDelegate.h"
#include "engine/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/particles/MotionStreak.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

// The walls of the glass box as it is drawn: its floor at 525, its top under the top bar.
const eng::Vec2 Fruit_Cut::kBoxPos(320, 750);
// Centred on kBoxPos, the walls run from x 20 to 620 and from y 525 to 975.
const eng::Size Fruit_Cut::kBoxSize(600, 450);

namespace {
const eng::PhysicsMaterial kMaterial(0.1f, 0.5f, 0.5f);

// The toss of a quarter: (l, h) of the upward speed h + l * u.
eng::Vec2 tossOf(int tag) {
    // With u from 0 to 1 the speeds are 150 to 390 here, 150 to 400 for 502 and 300 to 650
    // otherwise. Under a gravity of 900 even 650 lifts a quarter by about 235 (650 * 650 / 1800),
    // well within the 450 of the box.
    if (tag == 503) return eng::Vec2(240, 150);
    if (tag == 502) return eng::Vec2(250, 150);
    return eng::Vec2(350, 300);
}
}  // namespace

// k must be 1 to 9, counted along the rows from the top left: k = 6 gives column 5 % 3 = 2 and row
// 5 / 3 = 1, so (510, 228).
eng::Vec2 Fruit_Cut::buttonPos(int k) {
    static const float xs[3] = {130, 320, 510};
    static const float ys[3] = {370, 228, 86};
    return eng::Vec2(xs[(k - 1) % 3], ys[(k - 1) / 3]);
}

eng::Scene* Fruit_Cut::createScene() {
    eng::Scene* scene = eng::createLayerScene<Fruit_Cut>(true);
    if (scene && scene->getPhysicsWorld()) {
        eng::PhysicsWorld* world = scene->getPhysicsWorld();
        // In the layer's design units: the quarters tumble alike on every screen, however the
        // layer is scaled to fit it.
        for (eng::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<Fruit_Cut*>(child)) world->setSpace(layer);
        world->setGravity(eng::Vec2(0, kGravity));
        world->setDebugDrawMask(0);
    }
    return scene;
}

bool Fruit_Cut::init() {
    if (!GameFrame::init()) return false;

    // The order must match the numbers of the pictures and sounds; fruit c has its name at c - 1.
    Fruit_Names = {"Mango", "Watermelon", "Pomegranate", "Strawberry", "Plum", "Orange", "Apple", "Pear", "Grapes"};

    FrameLayout layout;
    layout.bodyZ = 4;
    buildFrame(layout);

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    Play_Bg = Pictures::add(this, "Fruit_bg.png", eng::Vec2(win.width / 2, win.height / 2 + 180), 0);
    for (int n = 1; n <= kFruits; ++n) {
        eng::Sprite* reference = Pictures::add(this, Pictures::numbered("Fruit_Use_%d.png", n),
                                               eng::Vec2(win.width / 2, kFruitY), 0);
        // These stay invisible and get no tag, so the searches for pieces pass them by.
        reference->setScale(0);
    }

    for (int k = 1; k <= kFruits; ++k) {
        const eng::Vec2 at = buttonPos(k);
        // Starts below its place and at scale 0; riseInGridButton brings it up to buttonPos(k).
        Buttons[k] = Pictures::add(this, "Common_btn.png", eng::Vec2(at.x, at.y - GameKit::kGridButtonDrop), 3);
        Buttons[k]->setScale(0);
        GameKit::addCentred(Buttons[k], Pictures::numbered("Fruit_Thumb_%d.png", k), 0);
        GameKit::addCentred(Buttons[k], "Letter_btn_shadow.png", -1);
        GameKit::riseInGridButton(Buttons[k], k);
    }

    // One ribbon per stroke, so nothing joins the end of the first to the start of the second.
    for (eng::MotionStreak*& blade : Blades) {
        blade = eng::MotionStreak::create(0.55f, 10, 35, eng::Color3B::WHITE, "streak_edited.png");
        addChild(blade, 10);
    }

    Box = eng::Node::create();
    Box->setPosition(kBoxPos);
    // An edge box is hollow: its four sides hold the quarters in from within.
    Box->setPhysicsBody(eng::PhysicsBody::createEdgeBox(kBoxSize, kMaterial, 1));
    addChild(Box, 0);

    Name_Label = eng::Label::createWithTTF("", "POETSENONE-REGULAR.TTF", 55);
    Name_Label->setTextColor(eng::Color4B(255, 255, 255, 255));
    Name_Label->setPosition(eng::Vec2(win.width / 2, 940));
    addChild(Name_Label, 1);  // over a quarter tossed up to it

    registerListeners();
    fitToScreen();
    return true;
}

// Null when the tag is no longer in the scene or belongs to something other than a sprite.
eng::Sprite* Fruit_Cut::pieceWithTag(int tag) const { return dynamic_cast<eng::Sprite*>(getChildByTag(tag)); }

bool Fruit_Cut::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    if (isLocked()) return false;

    for (int c = 1; c <= kFruits; ++c) {
        // There is no idle check here, so the selected button can be tapped again, even while it
        // pulses, to start over with a whole fruit.
        if (Buttons[c]->getBoundingBox().containsPoint(touchPoint)) {
            chooseFruit(c);
            // This leaves the loop but not the method: the checks below still run, with the state
            // chooseFruit has just set.
            break;
        }
    }

    if (Back_Btn && GameKit::tappedIdle(Back_Btn, touchPoint)) {
        // Comes before the tap sound, which it would otherwise silence as well.
        eng::AudioEngine::stopAllEffects();
        GameKit::playEffect("Btn_tap.mp3");
        Back_Btn->runAction(GameKit::pulse());
        AppDelegate::OpenKeyBackDialog();
        return true;
    }

    if (Selected_Fruit > 0) {
        // The branch is taken before cut sets Is_Cut, so the touch that cuts the fruit cannot also
        // toss a quarter.
        if (!Is_Cut) {
            for (int tag = Live_Tag; tag < Fruit_Tag; ++tag) {
                if (eng::Sprite* fruit = pieceWithTag(tag)) {
                    if (fruit->getBoundingBox().containsPoint(touchPoint)) cut(fruit);
                    break;  // only the large fruit is looked at
                }
            }
        } else {
            for (int tag = Live_Tag; tag < Fruit_Tag; ++tag) {
                eng::Sprite* quarter = pieceWithTag(tag);
                // A toss works through the body and starts no action, so a quarter still in the
                // air can be tossed again. Where quarters overlap, the lowest tag wins.
                if (quarter && GameKit::tappedIdle(quarter, touchPoint)) {
                    toss(quarter);
                    break;
                }
            }
        }
        if (GameKit::tappedIdle(Name_Label, touchPoint)) {
            eng::AudioEngine::stopEffect(Name_Sound);
            Name_Label->runAction(GameKit::pulse(1.15f));
            sayName();
        }
    }
    return true;
}

void Fruit_Cut::onTouchMoved(eng::Touch* touch, eng::Event* event) { GameFrame::onTouchMoved(touch, event); }

void Fruit_Cut::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
}

// Keeps the sound's id so that the next choice, toss or tap on the name can stop it before another
// name starts.
void Fruit_Cut::sayName() { Name_Sound = GameKit::playEffect(Pictures::numbered("Frut%d.mp3", Selected_Fruit)); }

void Fruit_Cut::chooseFruit(int c) {
    Buttons[c]->runAction(GameKit::pulse());
    GameKit::playEffect("Btn_tap.mp3");
    if (Selected_Fruit > 0) {
        eng::AudioEngine::stopEffect(Name_Sound);
        // Has to come before the new texture is set: if the same button is chosen again, the later
        // call must win.
        Buttons[Selected_Fruit]->setTexture("Common_btn.png");
        // The old fruit or its quarters; their bodies leave the world with them.
        for (int tag = Live_Tag; tag <= Fruit_Tag; ++tag)
            if (eng::Node* piece = getChildByTag(tag)) piece->removeFromParent();
    }
    // Every tag below this one is gone: the searches stay as short as one fruit's pieces.
    Live_Tag = Fruit_Tag;
    // Set ahead of sayName, which builds its file name from it.
    Selected_Fruit = c;
    Buttons[c]->setTexture("Common_btn2.png");
    Is_Cut = false;
    sayName();

    Name_Label->setString(Fruit_Names[size_t(c - 1)]);
    GameKit::popInLetters(Name_Label);

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    Pictures::prefetch({Pictures::numbered("Fruit_Quarters_%d.png", c)});  // ready by the cut
    eng::Sprite* fruit = Pictures::add(this, Pictures::numbered("Fruit_Use_%d.png", c), eng::Vec2(win.width / 2, kFruitY), 10);
    fruit->setScale(0);
    // The first fruit takes 501 and its quarters 502 to 505, so a choice after that cut starts at
    // 506.
    fruit->setTag(Fruit_Tag++);
    // The hop ends where it began and the scale settles at 1, both after 0.5 s. The fruit has no
    // body, so gravity leaves it alone.
    fruit->runAction(eng::Spawn::create({eng::JumpBy::create(0.5f, eng::Vec2(0, 0), 30, 1),
                                         eng::EaseElasticOut::create(eng::ScaleTo::create(0.5f, 1.f), 0.3f)}));
}

void Fruit_Cut::cut(eng::Sprite* fruit) {
    // A fruit cut during its hop stands up to 30 above kFruitY, and the quarters start from there.
    // The content size ignores the scale, so they are full size even if the fruit was still
    // growing.
    const eng::Vec2 at = fruit->getPosition();
    const eng::Size size = fruit->getContentSize();
    const float w = size.width, h = size.height;

    // A second cut soon after the first must not run its strokes over the first ones.
    for (eng::MotionStreak* blade : Blades) {
        blade->stopAllActions();
        blade->reset();
    }
    Is_Cut = true;
    Blades[0]->setPosition(eng::Vec2(at.x - w / 2, kFruitY));
    Blades[0]->runAction(eng::MoveBy::create(kStrokeTime, eng::Vec2(w, 0)));
    // Waits out the horizontal stroke, then jumps to the fruit's top edge and runs down: 0.1 to
    // 0.2 s after the cut.
    Blades[1]->runAction(eng::Sequence::create({eng::DelayTime::create(kStrokeTime),
                                                eng::Place::create(eng::Vec2(at.x, at.y + h / 2)),
                                                eng::MoveBy::create(kStrokeTime, eng::Vec2(0, -h))}));
    GameKit::playEffect("knife.mp3");
    eng::log("Tag...%d-%f", fruit->getTag(), double(w));

    const float V = w / 2, W = h / 2;
    // Centres of the quarters, upper row first. For a 200 x 200 fruit at (320, 720) they are (275,
    // 820), (375, 820), (275, 770) and (370, 770). The rows are 50 apart but the quarters 100
    // tall, so they start overlapped and the physics pushes them apart.
    const eng::Vec2 places[4] = {{at.x + 5 - V / 2, at.y + W},
                                 {at.x + V / 2 + 5, at.y + W},
                                 {at.x + 5 - V / 2, at.y + W / 2},
                                 {at.x + V / 2, at.y + W / 2}};
    for (int k = 0; k < 4; ++k) {
        // k % 2 is the column and the whole-number k / 2 the row, so k = 3 takes the part at (V,
        // W).
        const eng::Rect rect(V * float(k % 2), W * float(k / 2), V, W);
        // The quarters come from the same fruit drawn with its inside along the cut lines.
        eng::Sprite* quarter = eng::Sprite::create(Pictures::numbered("Fruit_Quarters_%d.png", Selected_Fruit), rect);
        quarter->setPosition(places[k]);
        quarter->setTag(Fruit_Tag++);
        eng::PhysicsBody* body = eng::PhysicsBody::createBox(quarter->getContentSize(), kMaterial);
        // A fixed mass keeps the size of the picture from deciding how heavy a quarter is.
        body->setMass(1);
        const float u1 = eng::Random::uniform(0, 1), u2 = eng::Random::uniform(0, 1);
        // Left quarters drift left and right ones right; the last is also driven down, at 130 to
        // 250.
        switch (k) {
            case 0: body->setVelocity(eng::Vec2(-10 - 20 * u1, -10 - 90 * u2)); break;
            case 1: body->setVelocity(eng::Vec2(20 + 30 * u1, 10 + 90 * u2)); break;
            case 2: body->setVelocity(eng::Vec2(-20 - 30 * u1, 30 + 50 * u2)); break;
            default: body->setVelocity(eng::Vec2(20 + 30 * u1, -130 - 120 * u2)); break;
        }
        quarter->setPhysicsBody(body);
        addChild(quarter, 0);
    }
    // Comes last, as the fruit must not be used afterwards; the caller leaves its loop right after
    // the cut.
    fruit->removeFromParent();
}

void Fruit_Cut::toss(eng::Sprite* quarter) {
    eng::AudioEngine::stopEffect(Name_Sound);
    sayName();
    const eng::Vec2 lh = tossOf(quarter->getTag());
    eng::PhysicsBody* body = quarter->getPhysicsBody();
    if (!body) return;
    // Replaces the velocity rather than adding to it, so quick taps do not pile up speed and any
    // sideways drift ends. With (350, 300) and a draw of 0.5 the quarter leaves at 475.
    body->setVelocity(eng::Vec2(0, lh.y + lh.x * eng::Random::uniform(0, 1)));
    // Unlike the speed, the spin adds to what the quarter already has.
    body->applyAngularImpulse(100);
}
