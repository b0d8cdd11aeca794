/*
 * Shows one vehicle at a time, drives it across a clipped play area and then names it. init builds
 * the screen with vehicle 1 and schedules the first SetVehicle; after that a tap on the vehicle
 * runs SetVehicle again, while a tap on a button goes to chooseButton, which removes the old
 * vehicle and times buildVehicle and SetVehicle for the new one. SetVehicle's action sequence ends
 * in StopVehicle. They share Selected_Vehicle, the pointers to what is built, and Vehicle_Sound,
 * the id of the latest engine loop or spoken name. buildVehicle must have run before SetVehicle,
 * which uses the body without a null test.
 */
#include "Classes/games/Vehicle_Run/Vehicle_Run.h"

#include "Classes/kit/GameKit.h"
#include "Classes/kit/Pictures.h"
#include "Classes/kit/TimedSoundAction.h"
#include "engine/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Trace.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/ClippingNode.h"
#include "engine/text/Label.h"

const eng::Vec2 Vehicle_Run::kPlayAreaPos(320, 729);
// Under every vehicle at rest (the train's wheels end at 576), its descenders above the play
// area's border (492).
const eng::Vec2 Vehicle_Run::kNamePos(320, 540);

// Row n - 1 belongs to vehicle n. The first pair is where the body rests; part positions are in
// the body's own coordinates, and z -1 puts a part behind the body. The last number must equal the
// parts listed, as buildVehicle reads just that many.
const Vehicle_Run::Vehicle Vehicle_Run::kVehicleTable[kVehicles] = {
    {{327.68f, 770.24f}, {{"Veh1_Part2.png", {271.83f, 41.3f}, 0}, {"Veh1_Part3.png", {66.18f, 7.09f}, 0}}, 2},
    {{327.68f, 770.24f}, {}, 0},
    {{327.68f, 810.24f}, {}, 0},
    {{327.68f, 755.24f}, {{"Veh4_Part2.png", {73.51f, 25.49f}, 0}, {"Veh4_Part2.png", {364.5f, 25.49f}, 0}}, 2},
    {{327.68f, 780.24f},
     {{"Veh5_Part2.png", {351.59f, 20.09f}, 0}, {"Veh5_Part2.png", {260, 25.49f}, 0}, {"Veh5_Part2.png", {65.73f, 20.95f}, 0}},
     3},
    {{327.68f, 780.24f}, {{"Veh6_Part2.png", {208.03f, 38.45f}, -1}, {"Veh6_Part2.png", {20.3f, 38.45f}, -1}}, 2},
    {{327.68f, 735}, {{"Veh7_Part2.png", {346.75f, 8.91f}, 0}, {"Veh7_Part2.png", {100, 8.91f}, 0}}, 2},
    {{327.68f, 715}, {{"Veh8_Part2.png", {92.31f, 14.23f}, 0}, {"Veh8_Part2.png", {409.46f, 14.23f}, 0}}, 2},
    {{307.2f, 656}, {}, 0},
};

namespace {
constexpr float kWheelTurn = -360.f;  // degrees per second: a leftward drive turns them anticlockwise

// Buttons fill a 3 by 3 grid row by row from the top left. For k = 5, 4 % 3 = 1 and 4 / 3 = 1 give
// (320, 252); k must stay within 1..9.
eng::Vec2 buttonPos(int k) {
    static const float xs[3] = {130, 320, 510};
    static const float ys[3] = {405, 252, 99};
    return eng::Vec2(xs[(k - 1) % 3], ys[(k - 1) / 3]);
}
}  // namespace

eng::Scene* Vehicle_Run::createScene() { return eng::createLayerScene<Vehicle_Run>(); }

// The engine sound loops without end, so it has to be stopped when the layer goes.
Vehicle_Run::~Vehicle_Run() { GameKit::stopLoop(Vehicle_Sound); }

bool Vehicle_Run::init() {
    if (!GameFrame::init()) return false;

    // Both lists are read at n - 1, so their order must follow the button numbers.
    Vehicle_Names = {"Tractor", "Aeroplane", "Boat", "Car", "Truck", "Bicycle", "Ambulance", "Police Car", "Train"};
    Outline_Colours = {{209, 22, 15},  {163, 60, 159}, {28, 139, 206}, {217, 92, 27},  {187, 44, 88}, {31, 128, 84},
                       {237, 163, 1},  {249, 152, 103}, {84, 162, 57},  {52, 52, 48},   {88, 8, 135},  {111, 42, 3}};

    FrameLayout layout;
    layout.bodyZ = 4;
    buildFrame(layout);

    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Vec2 area(win.width / 2, kPlayAreaPos.y);
    Play_Area = Pictures::add(this, "Veh_Com_Bg_Scr.png", area, 0);
    // The clip rectangle below is taken once from this first picture; later drives change just the
    // texture.
    Backdrop = Pictures::add(this, "Veh1_Bg.png", area, 0);

    // Vehicles driving out and in are cut at the backdrop's edge, not drawn over the border.
    Vehicle_Holder = eng::ClippingNode::create(Backdrop->getBoundingBox());
    addChild(Vehicle_Holder, 0);
    // Vehicle 1 is built here because no button tap brings it; Selected_Vehicle already starts at
    // 1, which is also why button 1 gets the selected pictures below.
    buildVehicle(1, eng::Vec2(kStartX, kVehicleTable[0].rest.y));

    Win_Glow = Pictures::add(this, "Veh_Effect.png", area, 3);
    Win_Glow->setOpacity(0);

    for (int k = 1; k <= kVehicles; ++k) {
        const eng::Vec2 at = buttonPos(k);
        // Each button starts at scale 0 and kGridButtonDrop below its grid place, ready for
        // riseInGridButton.
        Buttons[k] = Pictures::add(this, k == 1 ? "Common_btn2.png" : "Common_btn.png",
                                   eng::Vec2(at.x, at.y - GameKit::kGridButtonDrop), 3);
        Buttons[k]->setScale(0);
        GameKit::addCentred(Buttons[k], "Letter_btn_shadow.png", -1);
        Icons[k] = GameKit::addCentred(Buttons[k], Pictures::numbered(k == 1 ? "Veh_Btn%d_2.png" : "Veh_Btn%d_1.png", k));
        GameKit::riseInGridButton(Buttons[k], k);
    }

    Name_Label = eng::Label::createWithTTF("", "POETSENONE-REGULAR.TTF", 55);
    Name_Label->setPosition(eng::Vec2(win.width / 2, kNamePos.y));
    addChild(Name_Label, 0);

    const eng::Vec2 first = buttonPos(1);
    Sound_Carrier = Pictures::add(this, "Ind_Hand.png", eng::Vec2(first.x - 40, first.y + 580), 10);
    Sound_Carrier->setVisible(false);

    // The first drive starts after 0.2 s; touches wait for it.
    Phone_Body->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.2f), eng::CallFunc::create([this] { SetVehicle(1); })}));

    registerListeners();
    fitToScreen();
    return true;
}

// The parts are children of the body, so they travel with it and leave with it. Slots past
// partCount stay null, and the turning loops use the first null as their end.
void Vehicle_Run::buildVehicle(int n, const eng::Vec2& at) {
    const Vehicle& v = kVehicleTable[n - 1];
    Vehicles[n] = Pictures::add(Vehicle_Holder, Pictures::numbered("Veh%d_Part1.png", n), at, 0);
    for (int p = 0; p < v.partCount; ++p)
        Parts[n][p] = Pictures::add(Vehicles[n], v.parts[p].file, v.parts[p].pos, v.parts[p].z);
}

// The 0.2 s delay matches the pause at the start of SetVehicle's sequence, so wheels and vehicle
// set off together.
void Vehicle_Run::startTurning(int n) {
    for (int p = 0; p < kMaxParts && Parts[n][p]; ++p)
        Parts[n][p]->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.2f),
             eng::Repeat::create(eng::RotateBy::create(1.f, kWheelTurn), eng::kRepeatForever)}));
}

void Vehicle_Run::stopTurning(int n) {
    if (!Vehicles[n]) return;
    for (int p = 0; p < kMaxParts && Parts[n][p]; ++p) Parts[n][p]->stopAllActions();
}

// Vehicle n must be built already. One drive lasts 0.2 + 1.5 + 0.2 + 1.5 = 3.4 s, the jump from
// the left side to the right taking no time of its own.
void Vehicle_Run::SetVehicle(int n) {
    Backdrop->setTexture(Pictures::numbered("Veh%d_Bg.png", n));
    eng::AudioEngine::stopEffect(Vehicle_Sound);
    Vehicle_Sound = GameKit::playEffect(Pictures::numbered("Veh_Snd_%d.mp3", n), true);

    const eng::Vec2 rest = kVehicleTable[n - 1].rest;
    eng::Sprite* vehicle = Vehicles[n];
    // A newly built body is still at kOffRight, so this is what puts it on view before it drives
    // off.
    vehicle->setPosition(rest);
    vehicle->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.2f), eng::MoveTo::create(kDriveTime, eng::Vec2(kOffLeft, rest.y)),
         eng::DelayTime::create(0.2f), eng::Place::create(eng::Vec2(kOffRight, rest.y)),
         eng::MoveTo::create(kDriveTime, rest), eng::CallFunc::create([this] { StopVehicle(); })}));
    // Stopping first keeps a second spin from being added to one still running, which would double
    // the speed.
    stopTurning(n);
    startTurning(n);
}

// Reads Selected_Vehicle instead of taking a number; that fits because chooseButton removes the
// former vehicle, and its pending call to this method, before the selection changes.
void Vehicle_Run::StopVehicle() {
    const int n = Selected_Vehicle;
    Name_Label->setString(Vehicle_Names[size_t(n - 1)]);
    Name_Label->enableOutline(eng::Color4B(Outline_Colours[size_t(n - 1)], 255), 3);
    // Blanks ("Police Car") have no letter sprite; the kit skips them.
    GameKit::LetterPopIn how;
    const float typing = GameKit::popInLetters(Name_Label, how);
    Sound_Carrier->runAction(TimedSoundAction::create("Type_Sound.mp3", typing));

    eng::AudioEngine::stopEffect(Vehicle_Sound);
    // The id now belongs to the spoken name, so a new drive or the back button cuts the name off
    // too.
    Vehicle_Sound = GameKit::playEffect(Pictures::numbered("Veh%d.mp3", n));
    stopTurning(n);
}

bool Vehicle_Run::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    return !isLocked();
}

void Vehicle_Run::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    eng::log("Vec2(%0.2f,%0.2f)", touchPoint.x, touchPoint.y);
    if (!isLocked()) {
        const int n = Selected_Vehicle;
        // Every touch takes the selected look away; only a button tap gives it back.
        Buttons[n]->setTexture("Common_btn.png");
        Icons[n]->setTexture(Pictures::numbered("Veh_Btn%d_1.png", n));

        // The body is null for the first 0.25 s after a choice.
        if (Vehicles[n] && GameKit::tappedIdle(Vehicles[n], touchPoint)) {
            eng::AudioEngine::stopEffect(Vehicle_Sound);
            GameKit::playEffect("Btn_tap.mp3");
            SetVehicle(n);
        }
        for (int c = 1; c <= kVehicles; ++c) {
            if (GameKit::tappedIdle(Buttons[c], touchPoint)) {
                chooseButton(c);
                break;
            }
        }
    }
    // Outside the lock test, so the back button is checked at the end of every touch.
    tapBackButton([this] { eng::AudioEngine::stopEffect(Vehicle_Sound); });
}

// Clears away sound, name and old vehicle at once, then lets the new one arrive by timed steps.
// Choosing the current button again takes the same path and rebuilds its vehicle.
void Vehicle_Run::chooseButton(int c) {
    Sound_Carrier->stopAllActions();  // cuts the typing sound off
    Sound_Carrier->setVisible(false);
    eng::AudioEngine::stopAllEffects();
    eng::AudioEngine::stopEffect(Vehicle_Sound);
    Buttons[c]->runAction(GameKit::pulse());
    GameKit::playEffect("Btn_tap.mp3");

    eng::Sprite* glow = Win_Glow;
    // A choice made within the 0.6 s of an earlier glow restarts it. The last steps drop the
    // opacity from 100 to 0 while hidden, then show the sprite again so that the next fade can be
    // seen.
    glow->stopAllActions();
    glow->runAction(eng::Sequence::create({eng::FadeTo::create(0.25f, 255), eng::DelayTime::create(0.1f),
                                           eng::FadeTo::create(0.25f, 100), eng::Hide::create(),
                                           eng::CallFunc::create([glow] { glow->setOpacity(0); }), eng::Show::create()}));

    const int old = Selected_Vehicle;
    GameKit::forEachLetter(Name_Label, [](eng::Sprite* letter, int) {
        letter->stopAllActions();
        letter->setScale(0);
    });
    // A choice still on its way (within its first 0.3 s) is called off too.
    Vehicle_Holder->stopAllActions();
    // Removing the body ends its drive, StopVehicle call included. The pointers are cleared
    // because the taps and turning loops test them for null.
    if (eng::Sprite* previous = Vehicles[old]) {
        previous->removeFromParent();
        Vehicles[old] = nullptr;
        for (eng::Sprite*& part : Parts[old]) part = nullptr;
    }

    Selected_Vehicle = c;
    // It and its backdrop decode on a worker until the vehicle comes, 0.25 s from now.
    Pictures::prefetch({Pictures::numbered("Veh%d_Part1.png", c), Pictures::numbered("Veh%d_Bg.png", c)});
    Buttons[c]->setTexture("Common_btn2.png");
    Icons[c]->setTexture(Pictures::numbered("Veh_Btn%d_2.png", c));

    const float restY = kVehicleTable[c - 1].rest.y;
    // Runs on the holder, which outlives the vehicles, so one stopAllActions there cancels both
    // steps. Build at 0.25 s, drive from 0.3 s, name at 0.3 + 3.4 = 3.7 s after the tap.
    Vehicle_Holder->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.25f), eng::CallFunc::create([this, c, restY] { buildVehicle(c, eng::Vec2(kOffRight, restY)); }),
         eng::DelayTime::create(0.05f), eng::CallFunc::create([this, c] { SetVehicle(c); })}));
}
