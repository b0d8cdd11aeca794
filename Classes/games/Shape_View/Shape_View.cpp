/*
 * Shows a scrolling list of shape buttons and, for the one chosen, a character with blinking eyes
 * and a talking mouth, its name in animated letters and its sound. init builds the list and the
 * stage, then SetScroll runs the list down and up once. Releasing a list button goes to
 * buttonPressed, which clears the old character before buildShape makes the new one; tapping the
 * character goes to ShapePressed, which replays sound and letters with a wobble. Shape_Index,
 * Shape and Mouth describe the character on show and change together, with index 0 meaning none
 * has been chosen.
 */
#include "Classes/games/Shape_View/Shape_View.h"

#include <cstdio>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/Pictures.h"
#include "Classes/shell/Setting_panel.h"
#include "engine/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Trace.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

// Positions are in the shape picture's own coordinates, since the parts become its children. Entry
// 0 is a filler so that the shape number indexes directly. In the other entries eye1 is the
// right-hand eye, which the eyeball movement in ShapePressed relies on.
const Shape_View::Face Shape_View::kFaces[kShapeCount + 1] = {
    {},
    {{159.2f, 122.16f}, {56.8f, 122.16f}, {112.27f, 81.97f}},
    {{160.49f, 124.31f}, {58.95f, 124.31f}, {113.56f, 84.12f}},
    {{210.7f, 101.45f}, {107.45f, 101.45f}, {162.06f, 62.12f}},
    {{206.7f, 147.81f}, {103.45f, 147.81f}, {156.35f, 108.47f}},
    {{184.2f, 130.66f}, {80.95f, 130.66f}, {134.71f, 92.18f}},
    {{205.35f, 160.81f}, {105.51f, 160.81f}, {156.71f, 121.47f}},
    {{171.2f, 165.45f}, {67.09f, 165.45f}, {122.56f, 126.97f}},
    {{157.35f, 166.16f}, {56.65f, 166.16f}, {109.56f, 126.83f}},
    {{205.7f, 115.45f}, {103.3f, 115.45f}, {155.35f, 76.97f}},
    {{196.05f, 148.95f}, {94.51f, 148.95f}, {145.71f, 110.47f}},
    {{213.7f, 152.1f}, {110.45f, 152.1f}, {165.06f, 114.47f}},
    {{194.35f, 152.1f}, {93.65f, 152.1f}, {145.71f, 113.62f}},
    {{185.2f, 145.1f}, {83.65f, 145.1f}, {135.71f, 105.76f}},
    {{189.7f, 148.45f}, {87.3f, 148.45f}, {142.77f, 109.12f}},
    {{186.05f, 119.52f}, {82.8f, 119.52f}, {135.71f, 78.47f}},
    {{239.85f, 109.66f}, {138.3f, 109.66f}, {191.21f, 71.18f}},
    {{159.49f, 167.95f}, {59.65f, 167.95f}, {111.71f, 130.33f}},
    {{201.17f, 159.52f}, {90.24f, 159.52f}, {144.f, 116.76f}},
    {{237.7f, 148.37f}, {132.74f, 148.37f}, {190.77f, 125.29f}},
    {{88.67f, 146.66f}, {22.11f, 146.66f}, {63.92f, 105.62f}},
    {{226.26f, 99.81f}, {123.01f, 99.81f}, {172.5f, 61.33f}},
};

namespace {

const float kColumnX[3] = {80, 275, 470};
constexpr float kFirstRowY = 1160;
// Twenty-one buttons in threes make seven rows, the last at 1160 - 6 * 158 = 212 inside the 1285
// high list.
constexpr float kRowStep = 158;
constexpr float kShapeY = 783;  // above the window centre by 215

// Runs on the closed-lid picture, so Show shuts the eye and Hide opens it. One round lasts 0.5 +
// 0.45 + 2 = 2.95 s with the eye shut for 0.45 s of it.
eng::FiniteTimeAction* blinkForever() {
    return eng::Repeat::create(eng::Sequence::create({eng::DelayTime::create(0.5f), eng::Show::create(),
                                                      eng::DelayTime::create(0.45f), eng::Hide::create(),
                                                      eng::DelayTime::create(2.f)}),
                               eng::kRepeatForever);
}

bool endedEvent(eng::ui::Widget::TouchEventType type) { return type == eng::ui::Widget::TouchEventType::ENDED; }

}  // namespace

// Numbered like kFaces and the picture and sound files, so the order here must not change on its
// own.
const char* const Shape_View::kNames[kShapeCount + 1] = {
    "",         "SQUARE",   "CIRCLE",  "RECTANGLE", "TRIANGLE", "HEART",         "STAR",      "DIAMOND",
    "OVAL",     "ELLIPSE",  "PENTAGON", "HEXAGON",  "HEPTAGON", "OCTAGON",       "NONAGON",   "PARALLELOGRAM",
    "TRAPEZIUM", "KITE",    "CROSS",   "ARROW",     "CRESCENT", "SEMICIRCLE",
};

eng::Scene* Shape_View::createScene() { return eng::createLayerScene<Shape_View>(); }

bool Shape_View::init() {
    if (!GameFrame::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();

    FrameLayout layout;
    layout.bodyZ = FrameLayout::kNone;  // the casing goes above the list and the display
    buildFrame(layout);
    // Full opacity doubles as the mark that SetScroll has not yet made its downward pass.
    Phone_Screen->setOpacity(255);

    Shape_List = eng::ui::ScrollView::create();
    Shape_List->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    Shape_List->setContentSize(eng::Size(600, 665));
    Shape_List->setInnerContainerSize(eng::Size(600, 1285));
    Shape_List->setClippingEnabled(true);
    Shape_List->setScrollBarEnabled(false);
    // Starts below its resting place and slides up 450 in 0.3 s, the same time after which
    // SetScroll is scheduled.
    Shape_List->setPosition(eng::Vec2(45, -567));
    Shape_List->runAction(eng::MoveTo::create(0.3f, eng::Vec2(45, -117)));
    Shape_List->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { Scroll_Move(sender, type); });
    addChild(Shape_List, 0);
    for (int i = 1; i <= kShapeCount; ++i) buildButton(i);

    Display_Bg = eng::ui::Button::create("Shape_screen.png", "Shape_screen.png");
    Display_Bg->setPressedActionEnabled(false);
    Display_Bg->setTag(0);
    Display_Bg->setPosition(eng::Vec2(320, 748));
    addChild(Display_Bg, 0);

    // An empty node holds the place in the drawing order: characters created later still appear
    // over the display and under the casing, which is added next at the same z.
    Shape_Holder = eng::Node::create();
    addChild(Shape_Holder, 0);

    addPhoneBody(0);

    Shape_Name = eng::Label::createWithTTF("", "POETSENONE-REGULAR.TTF", 60);
    Shape_Name->setAnchorPoint(eng::Vec2(0.5f, 0));
    Shape_Name->setPosition(eng::Vec2(win.width / 2, 560));
    Shape_Name->enableOutline(eng::Color4B(185, 42, 112, 255), 2);
    addChild(Shape_Name, 0);

    // With the list at its top, the first button lies at x 45 + 80 = 125 and y -117 + 1160 - (1285
    // - 665) = 423, close to the hand.
    Hint_Hand = addHintHand(eng::Vec2(95, 380));
    runHintTap(Hint_Hand);

    scheduleOnce([this](float) { SetScroll(); }, "Shape_View.SetScroll", 0.3f);
    registerListeners();
    fitToScreen();
    return true;
}

// Places button i in three columns, row by row: i = 5 gives row 1, column 1, so (275, 1002). The
// tag lets the shared handler recover i, and the stored button and icon let it restore their plain
// pictures later.
void Shape_View::buildButton(int i) {
    eng::ui::Button* button = eng::ui::Button::create("Common_btn.png", "Common_btn.png");
    button->setScale9Enabled(false);
    button->setPressedActionEnabled(false);
    button->setTag(kButtonTagBase + i);
    const int row = (i - 1) / 3;
    button->setPosition(eng::Vec2(kColumnX[(i - 1) % 3], kFirstRowY - kRowStep * float(row)));
    button->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { buttonPressed(sender, type); });
    GameKit::addCentred(button, "Common_btn_Shadow.png", -1);
    List_Icon[i] = GameKit::addCentred(button, Pictures::numbered("Shape_Btn%d.png", i));
    Shape_List->addChild(button);
    List_Btn[i] = button;
}

// Builds the character from a button with the face parts as children, so they move, scale and skew
// with it. Shape and Mouth are overwritten, so a previous character must already have been
// removed.
void Shape_View::buildShape(int i) {
    const std::string picture = Pictures::numbered("Shape_View%d.png", i);
    eng::ui::Button* shape = eng::ui::Button::create(picture, picture);
    shape->setPressedActionEnabled(false);
    shape->setPosition(eng::Vec2(320, kShapeY));
    shape->setOpacity(255);
    shape->setTag(i);
    shape->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { ShapePressed(sender, type); });
    Shape_Holder->addChild(shape, 0);
    Shape = shape;

    const Face& face = kFaces[i];
    for (int eye = 0; eye < 2; ++eye) {
        const eng::Vec2 at = eye == 0 ? face.eye1 : face.eye2;
        // Later pieces cover earlier ones, so the order is back, eye, ball, lid. The second eye
        // uses the same pictures mirrored.
        auto piece = [&](const char* file, int tag) {
            eng::Sprite* s = eng::Sprite::create(file);
            s->setPosition(at);
            s->setTag(tag);
            s->setFlippedX(eye == 1);
            shape->addChild(s);
            return s;
        };
        piece("Shape_Eye_Back.png", eye == 0 ? 6 : 0);
        piece("Shape_Eye.png", -1);
        piece("Shape_Eye_Ball.png", eye == 0 ? kEyeBall1Tag : kEyeBall2Tag);
        eng::Sprite* lid = piece("Shape_Eye_Close.png", -1);
        lid->setAnchorPoint(eng::Vec2(0.5f, 1));
        // The lid hangs from its top edge, so it is raised by half its height to stay centred on
        // the eye: a lid 40 high at y 122.16 has its top at 142.16.
        lid->setPosition(eng::Vec2(at.x, at.y + lid->getContentSize().height / 2));
        lid->setVisible(false);
        lid->runAction(blinkForever());
    }
    eng::Sprite* mouth = eng::Sprite::create("Shape_Lips1.png");
    // Hung from the top edge, so a lips picture of another height extends downward and the upper
    // edge stays put.
    mouth->setAnchorPoint(eng::Vec2(0.5f, 1));
    mouth->setPosition(face.mouth);
    mouth->setTag(kMouthTag);
    shape->addChild(mouth);
    Mouth = mouth;
}

// Runs twice. The first call finds opacity 255, lowers it to 254, scrolls down in 0.22 s and calls
// itself again after 0.3 s; the second finds 254 and scrolls back up. Without the change of
// opacity it would keep repeating the downward pass.
void Shape_View::SetScroll() {
    if (Phone_Screen->getOpacity() == 255) {
        Phone_Screen->setOpacity(254);
        Shape_List->scrollToBottom(0.22f, true);
        Phone_Screen->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.3f), eng::CallFunc::create([this] { SetScroll(); })}));
        return;
    }
    Shape_List->scrollToTop(0.32f, true);
}

// Any touch event on the list ends the hint, even one that does not scroll.
void Shape_View::Scroll_Move(eng::Ref*, eng::ui::Widget::TouchEventType) { GameKit::dismissHintHand(Hint_Hand); }

// Plays the given number of random lip pictures and closes on Shape_Lips1, the resting mouth, so
// talk(6) shows seven frames. The running animation is stopped first, or two would swap pictures
// on the same sprite.
void Shape_View::talk(int randomFrames) {
    eng::Sprite* mouth = Mouth;
    mouth->stopAllActions();
    eng::Animation* lips = eng::Animation::create();
    for (int k = 0; k < randomFrames; ++k)
        lips->addSpriteFrameWithFile(Pictures::numbered("Shape_Lips%d.png", int(GameRandom::mod(12)) + 1));
    lips->addSpriteFrameWithFile("Shape_Lips1.png");
    lips->setDelayPerUnit(kLipFrame);
    mouth->runAction(eng::Animate::create(lips));
}

void Shape_View::buttonPressed(eng::Ref* sender, eng::ui::Widget::TouchEventType eventType) {
    auto* button = static_cast<eng::ui::Button*>(sender);
    const int i = button->getTag() - kButtonTagBase;
    // The number indexes the arrays below, so a tag outside the list is dropped first.
    if (i < 1 || i > kShapeCount) return;
    // The character decodes on a worker while the finger is down.
    if (eventType == eng::ui::Widget::TouchEventType::BEGAN) Pictures::prefetch({Pictures::numbered("Shape_View%d.png", i)});
    if (!endedEvent(eventType)) return;

    GameKit::playEffect("Btn_tap.mp3");
    GameKit::dismissHintHand(Hint_Hand);

    // Also runs when the shown shape is chosen again: its button goes back to plain here and is
    // marked selected again below, so the clearing has to come first.
    if (Shape_Index > 0) {
        const int old = Shape_Index;
        Shape->removeFromParent();
        Shape = nullptr;
        // The mouth is a child of the removed shape, so its pointer must not outlive it.
        Mouth = nullptr;
        List_Btn[old]->loadTextures("Common_btn.png", "Common_btn.png");
        List_Icon[old]->setTexture(Pictures::numbered("Shape_Btn%d.png", old));
        GameKit::forEachLetter(Shape_Name, [](eng::Sprite* letter, int) {
            letter->stopAllActions();
            letter->setScale(0);
        });
    }

    Shape_Index = i;
    button->loadTextures("Common_btn2.png", "Common_btn2.png");
    List_Icon[i]->setTexture(Pictures::numbered("Shape_Btn_sel%d.png", i));
    eng::log("TapNo....%d", i);

    // Cuts off the sound still playing so that two names do not overlap; an id of 0 means there is
    // none to stop.
    if (Sound_Id) eng::AudioEngine::stopEffect(Sound_Id);
    Sound_Id = GameKit::playEffect(Pictures::numbered("Shape_Sound_%d.mp3", i));

    // The text must be in place before popInLetters, which works on the letters of the current
    // name.
    Shape_Name->setString(kNames[i]);
    GameKit::LetterPopIn grow;
    grow.firstDelay = 0.01f;
    grow.step = 0.1f;
    grow.growTime = 0.15f;
    grow.easeBackOut = true;
    GameKit::popInLetters(Shape_Name, grow);

    lockInput(kChooseLock);

    buildShape(i);
    eng::ui::Button* shape = Shape;
    shape->setScale(1.2f);
    // The jump has no net displacement: the character hops 30 high and lands where it began while
    // shrinking from 1.2 to 1.
    shape->runAction(eng::Spawn::create({eng::EaseBackOut::create(eng::ScaleTo::create(0.2f, 1.f)),
                                         eng::JumpBy::create(0.2f, eng::Vec2(0, 0), 30, 1)}));
    talk(6);

    button->setScale(0.8f);
    button->runAction(GameKit::popIn(0.25f));
}

void Shape_View::ShapePressed(eng::Ref* sender, eng::ui::Widget::TouchEventType eventType) {
    if (!endedEvent(eventType)) return;
    auto* shape = static_cast<eng::ui::Button*>(sender);
    // The blink runs on the lids, not on the shape, so it does not block taps here. The wobble
    // does, for 0.15 + 0.17 + 0.25 + 0.18 = 0.75 s. That outlasts the 0.44 s eyeball movement, so
    // its relative moves cannot overlap and leave the balls off centre.
    if (isLocked() || Shape_Index == 0 || shape->getNumberOfRunningActions() > 0) return;

    GameKit::playEffect("Btn_tap.mp3");
    Mouth->stopAllActions();

    shape->runAction(eng::Sequence::create(
        {eng::SkewBy::create(0.15f, -15, 0), eng::SkewTo::create(0.17f, 0, 0), eng::SkewBy::create(0.25f, 15, 0),
         eng::SkewTo::create(0.18f, 0, 0)}));
    talk(10);

    for (int tag : {kEyeBall1Tag, kEyeBall2Tag}) {
        eng::Node* ball = shape->getChildByTag(tag);
        if (!ball) continue;
        // Ball 1 is on the right, so the opposite signs drive the balls 10 apart to either side
        // before they return.
        const float dx = tag == kEyeBall1Tag ? 10.f : -10.f;
        ball->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.12f, 1.2f), eng::DelayTime::create(0.2f), eng::ScaleTo::create(0.2f, 1.f)}));
        ball->runAction(eng::Sequence::create({eng::MoveBy::create(0.12f, eng::Vec2(dx, 0)),
                                               eng::DelayTime::create(0.2f),
                                               eng::MoveBy::create(0.12f, eng::Vec2(-dx, 0))}));
    }

    if (Sound_Id) eng::AudioEngine::stopEffect(Sound_Id);
    Sound_Id = GameKit::playEffect(Pictures::numbered("Shape_Sound_%d.mp3", Shape_Index));

    // Letter k starts at 0.01 + 0.1k and turns for 0.2 s, growing mirrored and then flipping
    // round. The ninth letter of RECTANGLE (k = 8) runs from 0.81 to 1.01 s, past the 0.75 s
    // wobble, so a new tap can find letters still moving; hence the stop and the return to scale
    // 0.
    GameKit::forEachLetter(Shape_Name, [](eng::Sprite* letter, int k) {
        letter->stopAllActions();
        letter->setScale(0);
        letter->runAction(eng::Sequence::create({eng::DelayTime::create(0.01f + 0.1f * float(k)),
                                                 eng::ScaleTo::create(0.1f, -1, 1), eng::ScaleTo::create(0.1f, 1, 1)}));
    });
}

void Shape_View::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    // Called without the extra lock callback that Pop_It_Play passes.
    tapBackButton();
}
