/*
 * Builds a status line out of a text label and sprites, then keeps it moving without any outside
 * driver. `init` places the children, starts the signal loops, schedules the per-frame clock
 * update and makes the first call to the battery routine. From there the battery keeps itself
 * going: each phase ends with a callback that starts the next one. The phase is stored in the
 * opacity of `_battery[0]`, so that value has to be set before the first call.
 */
#include "Classes/shell/Setting_panel.h"

#include <cstdio>
#include <cstring>

#include "Classes/kit/Pictures.h"
#include "engine/Actions.h"
#include "engine/scene/Animation.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/text/Label.h"
#include "engine/core/LocalClock.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"

namespace {
const eng::Vec2 kClockPos(322.56f, 1064);
const eng::Vec2 kBatteryPos(556.37f, 1057.81f);
const eng::Vec2 kSignalPos(483.84f, 1059.52f);

// A picture change as a one-frame animation that keeps the new picture.
eng::FiniteTimeAction* pictureChange(const char* file) {
    eng::Animation* animation = eng::Animation::create();
    animation->addSpriteFrameWithFile(file);
    animation->setDelayPerUnit(0.01f);
    animation->setRestoreOriginalFrame(false);
    return eng::Animate::create(animation);
}

// One signal bar's 3.5 s loop: hidden from `dropAt` for `gone` seconds.
eng::Action* signalLoop(float dropAt, float gone, float rest) {
    // The three waits must add up to the same total for each bar, otherwise the bars drift apart
    // after a few rounds.
    return eng::Repeat::create(
        eng::Sequence::create({eng::DelayTime::create(dropAt), eng::Hide::create(),
                               eng::DelayTime::create(gone), eng::Show::create(),
                               eng::DelayTime::create(rest)}),
        eng::kRepeatForever);
}
}  // namespace

eng::Scene* Setting_panel::createScene() { return eng::createLayerScene<Setting_panel>(); }

Setting_panel* Setting_panel::create() { return eng::makeAutoreleased<Setting_panel>(); }

bool Setting_panel::init() {
    if (!eng::Layer::init()) return false;

    _clock = eng::Label::createWithTTF("0", "POETSENONE-REGULAR.TTF", 40);
    _clock->setPosition(kClockPos);
    addChild(_clock, 0);

    for (int i = 0; i < 5; ++i) {
        _battery[i] = eng::Sprite::create(Pictures::numbered("Phone_Top_Bettry%d.png", i + 1));
        _battery[i]->setPosition(kBatteryPos);
        // Only the first two sprites start visible; the others wait for the charge phase to show
        // them.
        _battery[i]->setVisible(i < 2);
        addChild(_battery[i], 3);
    }
    _battery[0]->setOpacity(255);
    // This is the picture the drain phase ends on, so the first charge starts from the same state
    // as later ones.
    _battery[1]->setTexture("Phone_Top_Bettry6.png");

    for (int i = 0; i < 4; ++i) {
        _signal[i] = eng::Sprite::create(Pictures::numbered("Phone_Top_net%d.png", i + 1));
        _signal[i]->setPosition(kSignalPos);
        addChild(_signal[i], 3);
    }
    // Bars drop from the top (4, 3, 2) and come back from the bottom (2, 3, 4).
    _signal[3]->runAction(signalLoop(1.0f, 1.5f, 1.0f));
    // Hidden from 1.3 s to 2.3 s, inside bar 4's gap of 1.0 s to 2.5 s; bar 2's gap, 1.5 s to 2.0
    // s, lies inside this one.
    _signal[2]->runAction(signalLoop(1.3f, 1.0f, 1.2f));
    _signal[1]->runAction(signalLoop(1.5f, 0.5f, 1.5f));

    schedule(&Setting_panel::SetTime, 0);
    Bettry_Effect();
    return true;
}

// Each branch flips the marker first, so the callback 8.5 s later takes the other branch; a full
// cycle is about 17 s. With any opacity other than 255 or 254 neither branch runs and the loop
// stops.
void Setting_panel::Bettry_Effect() {
    auto again = eng::CallFunc::create([this] { Bettry_Effect(); });
    if (_battery[0]->getOpacity() == 255) {
        _battery[0]->setOpacity(254);
        _battery[1]->runAction(eng::Sequence::create(
            {eng::DelayTime::create(1.5f), pictureChange("Phone_Top_Bettry2.png")}));
        _battery[2]->runAction(eng::Sequence::create({eng::DelayTime::create(3.0f), eng::Show::create()}));
        _battery[3]->runAction(eng::Sequence::create({eng::DelayTime::create(4.5f), eng::Show::create()}));
        // The last step carries `again`, so the next phase cannot start while this one's changes
        // are still pending.
        _battery[4]->runAction(eng::Sequence::create(
            {eng::DelayTime::create(7.0f), eng::Show::create(), eng::DelayTime::create(1.5f), again}));
    } else if (_battery[0]->getOpacity() == 254) {
        _battery[0]->setOpacity(255);
        _battery[4]->runAction(eng::Sequence::create({eng::DelayTime::create(1.5f), eng::Hide::create()}));
        _battery[3]->runAction(eng::Sequence::create({eng::DelayTime::create(3.0f), eng::Hide::create()}));
        _battery[2]->runAction(eng::Sequence::create({eng::DelayTime::create(4.5f), eng::Hide::create()}));
        _battery[1]->runAction(eng::Sequence::create({eng::DelayTime::create(7.0f),
                                                      pictureChange("Phone_Top_Bettry6.png"),
                                                      eng::DelayTime::create(1.5f), again}));
    }
}

void Setting_panel::SetTime(float) {
    eng::TimeOfDay now = eng::LocalClock::now();
    // 13 to 23 become 1 to 11, while 0 stays 0: five past midnight reads "00:05", and 15:07 reads
    // "03:07". `getHour` returns this converted value, so it cannot tell morning from afternoon.
    _hour = now.hour >= 13 ? now.hour - 12 : now.hour;
    _minute = now.minute;
    char text[32];
    if (_hour <= 9 && _minute <= 9)
        std::snprintf(text, sizeof text, "0%d:0%d", _hour, _minute);
    else if (_hour <= 9)
        std::snprintf(text, sizeof text, "0%d:%d", _hour, _minute);
    else if (_minute <= 9)
        std::snprintf(text, sizeof text, "%d:0%d", _hour, _minute);
    else
        std::snprintf(text, sizeof text, "%d:%d", _hour, _minute);
    // The text changes once a minute; relayout only then.
    if (std::strcmp(text, _shown) != 0) {
        // `_shown` starts as "0", which no formatted time equals, so the first call always
        // replaces the label's placeholder.
        std::memcpy(_shown, text, sizeof _shown);
        _clock->setString(text);
    }
}

void Setting_panel::onKeyReleased(eng::KeyCode, eng::Event*) {}

// The listener pointer starts null, so the check is what makes this callable at all times.
void Setting_panel::setTouchOn() {
    if (_touchListener) _touchListener->setEnabled(true);
}

void Setting_panel::setTouchOff() {
    if (_touchListener) _touchListener->setEnabled(false);
}
