/*
 * Runs a phone number pad with a pop-up for calls and messages. PopUp_Open decides whether a press
 * goes to the keys or to the pop-up. A repeating tick opens an incoming call or message when the
 * pad is left alone, while the contact key starts an outgoing call; both stop the tick, and
 * Call_Cut or Mess_Reject closes the pop-up and starts it again. Sound_Id holds the current
 * looping ringtone or talk, which must be stopped before another loop takes its place. Tapping a
 * message leaves for the Chatting scene.
 */
#include "Classes/games/Calling_Screen/Calling_Screen.h"

#include <cstdio>
#include <string>

#include "Classes/games/Chatting/Chatting.h"
#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/Pictures.h"
#include "Classes/kit/TimedSoundAction.h"
#include "engine/Actions.h"
#include "engine/scene/Animation.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/text/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"

namespace {
const eng::Vec2 kCentre(320, 568);
const eng::Color4B kKeyOutline(179, 38, 106, 255);
const eng::Color4B kSelectedOutline(65, 133, 31, 255);
const eng::Color4B kDigitColour(197, 47, 119, 255);
constexpr float kKeyGap = 50;
constexpr float kRowGap = 14;

}  // namespace

eng::Scene* Calling_Screen::createScene() { return eng::createLayerScene<Calling_Screen>(); }

// Stops a ringtone or talk that is still looping, since a looped sound does not end by itself when
// the screen goes.
Calling_Screen::~Calling_Screen() { GameKit::stopLoop(Sound_Id); }

bool Calling_Screen::init() {
    if (!GameFrame::init()) return false;

    // The call bar goes first so the phone body, created next at the same z, covers it.
    Call_Bar = Pictures::add(this, "Phone_Top_blue.png", eng::Vec2(322.56f, 1034.77f), 3);
    FrameLayout layout;
    layout.screenZ = 0;
    layout.topBarZ = 0;
    layout.frameZ = 2;
    layout.backZ = FrameLayout::kNone;  // created after the status bar, below
    layout.bodyZ = 3;
    layout.panelZ = 3;
    buildFrame(layout);

    buildDisplay();
    buildKeys();
    Back_Btn = Pictures::add(this, "Phone_Top_Back.png", eng::Vec2(82.77f, 1032.21f), 3);
    // The dimming picture shares z 3 with the back button before it and the pop-up after it, so it
    // darkens the first and stays behind the second. Opacity 0 keeps it unseen until openPopUp.
    Dim_Overlay = Pictures::add(this, "Calling_bg.png", kCentre, 3);
    Dim_Overlay->setOpacity(0);
    buildPopUp();

    // Needs both the keys and the caller's eyes, so it comes after buildKeys and buildPopUp.
    popInKeys();
    startTick();
    registerListeners();
    fitToScreen();
    return true;
}

// Lays out four digit labels in slots 1 to 4; index 0 is not used. The placeholder "4" only gives
// each label a width for spacing: at a width of 90 the centres fall at x 128, 228, 328 and 428.
// Scale 0 hides the placeholders until pressDigit fills a slot.
void Calling_Screen::buildDisplay() {
    Display = Pictures::add(this, "Calling_Screen.png", eng::Vec2(320, 818));
    float x = 128;
    for (int slot = 1; slot <= 4; ++slot) {
        eng::Label* label = eng::Label::createWithTTF("4", "Chewy Bubble.ttf", 165);
        label->setTextColor(kDigitColour);
        label->setAnchorPoint(eng::Vec2(0.5f, 0.f));
        label->setPosition(eng::Vec2(x, 745));
        label->setScale(0);
        addChild(label, 0);
        Digit_Label[slot] = label;
        x += label->getContentSize().width + 10;
    }
    Display_Frame = Pictures::add(this, "Calling_Frame.png", Display->getPosition());
}

// Places the keys in a grid whose steps come from the size of the common key picture. For a key of
// 100 by 100 the steps are 150 and 114, so digit 8 (row 2, column 1) lands at (283, 342) and the
// bottom row at y 228. The bottom row holds clear, 0 and contact from left to right.
void Calling_Screen::buildKeys() {
    const eng::Size keySize = eng::Sprite::create("Common_btn.png")->getContentSize();
    const float stepX = keySize.width + kKeyGap;
    const float stepY = keySize.height + kRowGap;
    const float bottomY = 570 - 3 * stepY;

    auto addKey = [this](const std::string& file, const std::string& shadow, const eng::Vec2& pos, bool bottomRow) {
        eng::Sprite* key = Pictures::add(this, file, pos);
        // Keys start at scale 0 and are brought up by popInKeys.
        key->setScale(0);
        eng::Vec2 shadowPos = GameKit::centreOf(key);
        if (bottomRow) shadowPos.y -= 5;
        Pictures::add(key, shadow, shadowPos, -1);
        return key;
    };
    auto addDigitKey = [&](int digit, const eng::Vec2& pos, bool bottomRow) {
        eng::Sprite* key = addKey("Common_btn.png", "Common_btn_Shadow.png", pos, bottomRow);
        // tapKeys reads the digit back from this tag, so it must stay equal to the key's index in
        // Keys.
        key->setTag(digit);
        eng::Label* label = eng::Label::createWithTTF(std::to_string(digit), "POETSENONE-REGULAR.TTF", 70);
        label->enableOutline(kKeyOutline, 4);
        label->setPosition(GameKit::centreOf(key) + eng::Vec2(0, 5));
        key->addChild(label, 0);
        Keys[digit] = key;
        Key_Label[digit] = label;
    };

    for (int digit = 1; digit <= 9; ++digit) {
        int row = (digit - 1) / 3, column = (digit - 1) % 3;
        addDigitKey(digit, eng::Vec2(133 + column * stepX, 570 - row * stepY), false);
    }
    addDigitKey(0, eng::Vec2(133 + stepX, bottomY), true);
    Contact_Key = addKey("Calling_Contact.png", "Calling_Contact_Shadow.png", eng::Vec2(133 + 2 * stepX, bottomY), true);
    Clear_Key = addKey("Calling_Clear.png", "Calling_Clear_Shadow.png", eng::Vec2(133, bottomY), true);
}

// Builds the parts of all three pop-ups, outgoing call, incoming call and message, in one layer;
// the start methods then choose which are visible. The parts share one z, so the order of creation
// is the drawing order: the panel and frame cover the lower part of the caller, and the buttons
// lie on top.
void Calling_Screen::buildPopUp() {
    PopUp = eng::Layer::create();
    PopUp->setScale(0);
    addChild(PopUp, 3);

    Pop_Back = Pictures::add(PopUp, "Call_Pop_Bg1.png", kCentre);
    Caller = Pictures::add(PopUp, "Call_Prince.png", eng::Vec2(320, 548));
    Caller->setAnchorPoint(eng::Vec2(0.5f, 0.1f));
    const float eyesX = Caller->getContentSize().width / 2;
    Eyes_Open = Pictures::add(Caller, "Call_Prince_Eye.png", eng::Vec2(eyesX, 65));
    // Lies exactly over the open eyes; popInKeys blinks by showing one picture while hiding the
    // other.
    Eyes_Closed = Pictures::add(Caller, "Call_Prince_close.png", eng::Vec2(eyesX, 65));
    Eyes_Closed->setVisible(false);

    Call_Header = Pictures::add(PopUp, "Call_Pop_Top.png", kCentre);
    Call_Header->setVisible(false);
    Dial_Waves = Pictures::add(Call_Header, "Dial_Effect_1.png", GameKit::centreOf(Call_Header) + eng::Vec2(0, 85));
    Dial_Waves->setVisible(false);

    Pop_Panel = Pictures::add(PopUp, "Call_Pop_Bg2.png", kCentre);
    Pop_Frame = Pictures::add(PopUp, "Call_Pop_Frame.png", kCentre);

    Hang_Up = Pictures::add(PopUp, "Pop_Call_Cut.png", eng::Vec2(320, 473));
    GameKit::addCentred(Hang_Up, "Pop_Call_Cut_Shadow.png", -1);
    Hang_Up->setVisible(false);

    Answer = Pictures::add(PopUp, "Call_In_Pickup1.png", eng::Vec2(440, 473));
    Answer_Inner = GameKit::addCentred(Answer, "Call_In_Pickup2.png");
    GameKit::addCentred(Answer, "Call_In_Pickup_shadow.png", -1)->setFlippedX(true);
    Answer->setVisible(false);

    Decline = Pictures::add(PopUp, "Call_In_Cut1.png", eng::Vec2(200, 473));
    Decline_Inner = GameKit::addCentred(Decline, "Call_In_Cut2.png");
    GameKit::addCentred(Decline, "Call_In_Pickup_shadow.png", -1);
    Decline->setVisible(false);

    Message = Pictures::add(PopUp, "Calling_Mess.png", kCentre);
    Message->setVisible(false);
    Mess_Close = Pictures::add(PopUp, "Mess_close.png", eng::Vec2(568, 980));
    Mess_Close->setVisible(false);
    Mess_Close->setScale(0);
}

void Calling_Screen::popInKeys() {
    auto popIn = [](eng::Sprite* key, float delay, bool withSound) {
        key->runAction(eng::Sequence::create(
            {eng::DelayTime::create(delay), GameKit::popIn(),
             eng::RotateBy::create(0.12f, -15), eng::RotateBy::create(0.12f, 15)}));
        if (withSound)
            key->runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::Show::create(),
                                                  TimedSoundAction::create("Pencil_Up.mp3", 0.18)}));
    };
    // Integer division gives one delay per row: 0.1 s for 1 to 3, 0.3 s for 4 to 6 and 0.5 s for 7
    // to 9. The bottom row follows at 0.7 s, where key 0 stays silent beside two keys that sound.
    for (int digit = 1; digit <= 9; ++digit) popIn(Keys[digit], 0.1f + 0.2f * float((digit - 1) / 3), true);
    popIn(Contact_Key, 0.7f, true);
    popIn(Clear_Key, 0.7f, true);
    popIn(Keys[0], 0.7f, false);

    // Both eye loops last 0.65 s and swap at 0.3 and 0.45 s. Their times must be changed together,
    // or the eyes would drift apart and show both pictures or neither.
    Eyes_Closed->runAction(eng::Repeat::create(
        eng::Sequence::create({eng::DelayTime::create(0.3f), eng::Show::create(), eng::DelayTime::create(0.15f),
                               eng::Hide::create(), eng::DelayTime::create(0.2f)}), eng::kRepeatForever));
    Eyes_Open->runAction(eng::Repeat::create(
        eng::Sequence::create({eng::DelayTime::create(0.3f), eng::Hide::create(), eng::DelayTime::create(0.15f),
                               eng::Show::create(), eng::DelayTime::create(0.2f)}), eng::kRepeatForever));
}

void Calling_Screen::startTick() { schedule(&Calling_Screen::Reset_Number, kTickInterval); }

// Opens an incoming call or message on the third tick without a key press: the counter reads 0,
// then 1, then 2 before counting. tapKeys sets it back to 0, so each key press buys three more
// ticks.
void Calling_Screen::Reset_Number(float) {
    const int quietBefore = Quiet_Ticks;
    ++Quiet_Ticks;
    ++Idle_Ticks;
    if (quietBefore < 2) return;

    Quiet_Ticks = 0;
    // The tick must rest while the pop-up is open, or a second call could start over the first.
    // Call_Cut and Mess_Reject start it again.
    unschedule(&Calling_Screen::Reset_Number);
    // An outgoing call cut before its four seconds were up leaves the header visible, so it is
    // hidden here for the incoming pop-up.
    Call_Header->setVisible(false);
    PopUp_Open = true;
    if (GameRandom::mod(2) == 0)
        startIncomingCall();
    else
        startIncomingMessage();
    openPopUp();
}

void Calling_Screen::startIncomingCall() {
    Message->setVisible(false);
    Mess_Close->setVisible(false);
    // An earlier message hides the caller, panel, frame and background, and an earlier answered
    // call hides the answer button, so all are shown again.
    for (eng::Sprite* shown : {Caller, Pop_Panel, Pop_Frame, Pop_Back, Answer, Decline}) shown->setVisible(true);
    Hang_Up->setVisible(false);
    Answer_Inner->runAction(eng::Repeat::create(
        eng::Sequence::create({eng::RotateBy::create(0.15f, -5), eng::RotateBy::create(0.15f, 5),
                               eng::RotateBy::create(0.15f, 5), eng::RotateBy::create(0.15f, -5)}),
        eng::kRepeatForever));
    Decline_Inner->runAction(eng::Repeat::create(
        eng::Sequence::create({eng::DelayTime::create(0.15f), eng::ScaleTo::create(0.15f, 0.8f),
                               eng::ScaleTo::create(0.15f, 1.f)}),
        eng::kRepeatForever));
    // The id is kept so that answering, declining or leaving the screen can stop the loop.
    Sound_Id = GameKit::playEffect("Incoming_Call_Ringtone.mp3", true);
}

void Calling_Screen::startIncomingMessage() {
    Caller->setVisible(false);
    Pop_Panel->setVisible(false);
    // closeMessage slides the message down to y -300, so its place has to be restored before it is
    // shown again.
    Message->setPosition(kCentre);
    for (eng::Sprite* hidden : {Answer, Decline, Hang_Up}) hidden->setVisible(false);
    Message->setVisible(true);
    Message->setScale(0);
    GameKit::playEffect("Incoming_Message.mp3");
    Message->runAction(eng::Spawn::create({eng::RotateBy::create(0.5f, 360), eng::ScaleTo::create(0.5f, 1.f)}));
    Message->runAction(eng::JumpBy::create(0.6f, eng::Vec2::ZERO, 70, 2));
    Mess_Close->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.4f), eng::Show::create(), eng::ScaleTo::create(0.2f, 1.f)}));
    Pop_Frame->setVisible(false);
    Pop_Back->setVisible(false);
}

// Shared by calls and messages. Input is locked for the same 0.2 s the layer takes to grow, so no
// tap is tested against buttons that are still changing size.
void Calling_Screen::openPopUp() {
    Dim_Overlay->setOpacity(80);
    Dim_Overlay->runAction(eng::FadeTo::create(0.2f, 255));
    PopUp->runAction(eng::ScaleTo::create(0.2f, 1.f));
    lockInput(0.2f);
}

bool Calling_Screen::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    // The touch is still claimed while input is locked; only the key and pop-up handling is
    // skipped.
    if (isLocked()) return true;
    if (PopUp_Open)
        tapPopUp();
    else
        tapKeys();
    return true;
}

void Calling_Screen::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    // The back button works on release and only from the bare pad. A press that has just opened
    // the pop-up also ends here, as PopUp_Open is already set.
    if (PopUp_Open) return;
    tapBackButton(
        [this] {
            Dim_Overlay->stopAllActions();
            unschedule(&Calling_Screen::Call_Start);
            // The pad keeps running under the fade: no incoming call may start ringing there.
            unschedule(&Calling_Screen::Reset_Number);
            eng::AudioEngine::stopEffect(Sound_Id);
            eng::AudioEngine::stopAllEffects();
            lockInput(1.5f);
        },
        BackButtonLeads::Picker);
}

bool Calling_Screen::popUpButtonHit(eng::Sprite* button, const eng::Vec2& popUpPoint) const {
    // A hidden button keeps its place and size, so visibility has to be checked as well as the
    // hit.
    return button->isVisible() && GameKit::tappedIdle(button, popUpPoint);
}

void Calling_Screen::tapPopUp() {
    // The buttons are children of PopUp, so the touch goes from this layer to world space and from
    // there into the pop-up's own space. The first button hit takes the tap.
    const eng::Vec2 point = PopUp->convertToNodeSpace(convertToWorldSpace(touchPoint));
    if (popUpButtonHit(Hang_Up, point)) {
        endCallWith(Hang_Up);
    } else if (popUpButtonHit(Decline, point)) {
        Answer_Inner->stopAllActions();
        // Stopping the wobble midway leaves the icon tilted and the other one shrunk, so both are
        // put back for the next call.
        Answer_Inner->setRotation(0);
        Decline_Inner->stopAllActions();
        Decline_Inner->setScale(1);
        endCallWith(Decline);
    } else if (popUpButtonHit(Answer, point)) {
        answerCall();
    } else if (popUpButtonHit(Message, point)) {
        tapMessage();
    } else if (Message->isVisible() && popUpButtonHit(Mess_Close, point)) {
        closeMessage();
    }
}

// Ends a call from either the hang-up or the decline button. The pending talk and all sounds are
// stopped before the hang-up sound plays, since stopAllEffects would cut that one too. Call_Cut
// then closes the pop-up once the button has popped back.
void Calling_Screen::endCallWith(eng::Sprite* button) {
    unschedule(&Calling_Screen::Call_Start);
    eng::AudioEngine::stopEffect(Sound_Id);
    Dim_Overlay->stopAllActions();  // cuts a ring sound still pending on it
    eng::AudioEngine::stopAllEffects();
    GameKit::playEffect("phone_hang_up_1.mp3");
    button->setScale(0.8f);
    button->runAction(eng::Sequence::create(
        {GameKit::popIn(), eng::CallFunc::create([this] { Call_Cut(); })}));
    eng::Sprite* dim = Dim_Overlay;
    // Started after stopAllActions above, which would otherwise cancel it. The overlay fades to 80
    // and then drops straight to 0, the reverse of the jump to 80 in openPopUp.
    Dim_Overlay->runAction(
        eng::Sequence::create({eng::FadeTo::create(0.4f, 80), eng::CallFunc::create([dim] { dim->setOpacity(0); })}));
}

void Calling_Screen::answerCall() {
    Answer_Inner->stopAllActions();
    Answer_Inner->setRotation(0);
    Decline_Inner->stopAllActions();
    Decline_Inner->setScale(1);
    // Must come before Call_Start, which overwrites Sound_Id; the ringtone's id would then be lost
    // while it kept looping.
    eng::AudioEngine::stopEffect(Sound_Id);
    GameKit::playEffect("phone_pick_up_3.mp3");
    Decline->runAction(eng::Sequence::create({eng::DelayTime::create(0.2f), eng::Hide::create()}));
    Hang_Up->runAction(eng::Sequence::create({eng::DelayTime::create(0.2f), eng::Show::create()}));
    Answer->setScale(0.8f);
    Answer->runAction(
        eng::Sequence::create({GameKit::popIn(), eng::Hide::create(), eng::CallFunc::create([this] { Call_Start(0); })}));
}

void Calling_Screen::tapMessage() {
    GameKit::playEffect("Btn_tap.mp3");
    Message->runAction(GameKit::pulse(0.8f, 0.15f));
    Message->runAction(eng::JumpBy::create(0.25f, eng::Vec2::ZERO, 90, 2));
    // The delay equals the length of the hop, so the message finishes moving before the scene
    // changes.
    scheduleOnce(&Calling_Screen::Gomessage, 0.25f);
}

// The close button's pulse takes 0.3 s and the message needs 0.25 s to slide off, so the message
// is gone before Mess_Reject shrinks the pop-up. PopUp_Open stays true until then.
void Calling_Screen::closeMessage() {
    GameKit::playEffect("Btn_tap.mp3");
    eng::Sprite* close = Mess_Close;
    Mess_Close->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(0.15f, 0.8f), eng::ScaleTo::create(0.15f, 1.f),
         eng::CallFunc::create([this, close] {
             Mess_Reject();
             close->setVisible(false);
         })}));
    Message->runAction(eng::Sequence::create({eng::MoveTo::create(0.25f, eng::Vec2(320, -300)), eng::Hide::create()}));
    eng::Sprite* dim = Dim_Overlay;
    Dim_Overlay->runAction(
        eng::Sequence::create({eng::FadeTo::create(0.6f, 80), eng::CallFunc::create([dim] { dim->setOpacity(0); })}));
    lockInput(0.6f);
}

// Gives the press to the first key whose box contains it, digits before contact and clear, and
// returns so that one press acts on one key. A press between the keys changes nothing and does not
// reset the quiet count.
void Calling_Screen::tapKeys() {
    eng::Sprite* order[12];
    for (int digit = 0; digit <= 9; ++digit) order[digit] = Keys[digit];
    order[10] = Contact_Key;
    order[11] = Clear_Key;
    for (eng::Sprite* key : order) {
        if (!key->getBoundingBox().containsPoint(touchPoint)) continue;
        Quiet_Ticks = 0;
        Idle_Ticks = 0;
        key->runAction(GameKit::pulse());
        if (key == Contact_Key)
            startOutgoingCall();
        else if (key == Clear_Key)
            clearDisplay();
        else
            pressDigit(key->getTag());
        return;
    }
}

void Calling_Screen::deselectKey() {
    // -1 means that no key is lit, so callers need not check first.
    if (Selected_Key < 0) return;
    Keys[Selected_Key]->setTexture("Common_btn.png");
    Key_Label[Selected_Key]->enableOutline(kKeyOutline, 4);
    Selected_Key = -1;
}

// Lights the pressed key and enters its digit. Next_Slot runs from 1 to 4 while there is room and
// stays at 5 once the display is full; from then on the digits shift left, so 1 2 3 4 followed by
// 5 becomes 2 3 4 5.
void Calling_Screen::pressDigit(int digit) {
    deselectKey();
    Selected_Key = digit;
    Keys[digit]->setTexture("Common_btn2.png");
    Key_Label[digit]->enableOutline(kSelectedOutline, 4);
    GameKit::playEffect(Pictures::numbered("Dialing_Num_%d.mp3", digit));

    if (Next_Slot <= 4) {
        Digits[Next_Slot] = digit;
        eng::Label* label = Digit_Label[Next_Slot];
        label->setString(std::to_string(digit));
        // fadeOutDigits leaves the labels at opacity 0, so a digit entered after a call would be
        // invisible without this.
        label->setOpacity(255);
        label->runAction(GameKit::popIn());
        ++Next_Slot;
        return;
    }
    // Display full: the first digit drops off, the new one pops in on the right.
    for (int slot = 1; slot <= 3; ++slot) {
        Digits[slot] = Digits[slot + 1];
        // A pop-in still running would go on changing the scale of a label that now shows another
        // digit, so it is cut and the label set to full size.
        Digit_Label[slot]->stopAllActions();
        Digit_Label[slot]->setScale(1);
        Digit_Label[slot]->setString(std::to_string(Digits[slot]));
    }
    Digits[4] = digit;
    eng::Label* last = Digit_Label[4];
    last->stopAllActions();
    last->setScale(0);
    last->setOpacity(255);
    last->setString(std::to_string(digit));
    last->runAction(GameKit::popIn());
}

void Calling_Screen::startOutgoingCall() {
    // Stops the tick so that no incoming call can break into the outgoing one.
    unschedule(&Calling_Screen::Reset_Number);
    PopUp_Open = true;
    scheduleOnce(&Calling_Screen::Call_Start, kTalkDelay);
    for (eng::Sprite* shown : {Caller, Pop_Panel, Pop_Back, Pop_Frame}) shown->setVisible(true);
    Answer->setVisible(false);
    Decline->setVisible(false);
    Hang_Up->setVisible(true);
    openPopUp();

    // The ring sounds are queued on the overlay, so stopping its actions in endCallWith silences
    // those still to come. They are added after openPopUp and run alongside its fade.
    Dim_Overlay->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.2f), TimedSoundAction::create("Ring.mp3", 1.82),
         TimedSoundAction::create("Ring.mp3", 2.0), TimedSoundAction::create("phone_pick_up_3.mp3", 0.84)}));

    eng::Animation* waves = eng::Animation::create();
    for (int frame : {1, 2, 3, 3, 3, 2, 1}) waves->addSpriteFrameWithFile(Pictures::numbered("Dial_Effect_%d.png", frame));
    waves->setDelayPerUnit(0.18f);
    // One round is 0.2 s of delay plus seven frames of 0.18 s, 1.46 s in all, and three rounds
    // take 4.38 s. The header holding the waves hides after 4 s, so the tail of the last round is
    // not seen.
    Dial_Waves->runAction(eng::Repeat::create(
        eng::Sequence::create({eng::DelayTime::create(0.2f), eng::Show::create(), eng::Animate::create(waves)}), 3));
    Call_Header->runAction(eng::Sequence::create({eng::Show::create(), eng::DelayTime::create(4.f), eng::Hide::create()}));
}

void Calling_Screen::clearDisplay() {
    GameKit::playEffect("Btn_tap.mp3");
    // Digits keeps its old values; with Next_Slot back at 1 they are overwritten as new digits
    // come in.
    Next_Slot = 1;
    for (int slot = 1; slot <= 4; ++slot) {
        // Without this a digit still popping in would grow back after being cleared.
        Digit_Label[slot]->stopAllActions();
        Digit_Label[slot]->setScale(0);
    }
    deselectKey();
    lockInput(0.5f);
}

// Loops one of three talks, numbered 1 to 3, until the call is cut. The scheduler calls it for an
// outgoing call after kTalkDelay, and answerCall calls it directly with an unused 0.
void Calling_Screen::Call_Start(float) {
    const int talk = int(GameRandom::mod(3)) + 1;
    Sound_Id = GameKit::playEffect(Pictures::numbered("Talking_%d.mp3", talk), true);
}

// Fades the digits over 0.12 s and then flattens them to zero height, so the next pop-in starts
// from a hidden label.
void Calling_Screen::fadeOutDigits() {
    for (int slot = 1; slot <= 4; ++slot) {
        eng::Label* label = Digit_Label[slot];
        label->runAction(eng::Sequence::create({eng::FadeTo::create(0.12f, 0), eng::CallFunc::create([label] {
                                                    label->setScale(1.f, 0.f);
                                                    label->setOpacity(0);
                                                })}));
    }
}

// Returns from a call to the pad, run by endCallWith once the button's pop is over. It empties the
// display, unlights the key, closes the pop-up and restarts the tick stopped when the call began.
void Calling_Screen::Call_Cut() {
    Contact_Key->setTexture("Calling_Contact.png");
    Idle_Ticks = 0;
    deselectKey();
    Next_Slot = 1;
    fadeOutDigits();
    // The wave rounds and the header's timed hide may still be running after an early hang-up.
    // Left alone, they would carry over into a call placed soon after and could hide its header
    // too early.
    Dial_Waves->stopAllActions();
    Dial_Waves->setTexture("Dial_Effect_1.png");
    Call_Header->stopAllActions();
    PopUp_Open = false;
    lockInput(0.2f);
    PopUp->runAction(eng::ScaleTo::create(0.2f, 0.f));
    startTick();
}

// The message's counterpart of Call_Cut: no waves or header need stopping here, but the display is
// emptied and the tick restarted in the same way.
void Calling_Screen::Mess_Reject() {
    Next_Slot = 1;
    fadeOutDigits();
    Contact_Key->setTexture("Calling_Contact.png");
    Idle_Ticks = 0;
    PopUp->runAction(eng::ScaleTo::create(0.2f, 0.f));
    PopUp_Open = false;
    lockInput(0.2f);
    startTick();
}

void Calling_Screen::Gomessage(float) {
    // The transition is given the function that creates the chat scene, not a finished scene.
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(0.2f, &Chatting::createScene, eng::Color3B::WHITE));
}
