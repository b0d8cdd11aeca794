/*
 * Puts a small test between the child's screens and the grown-ups' corner. addEntry() places a cog
 * that must be held until its tint finishes; this opens the gate, whose init() asks a random sum
 * and offers four keys. answer() sends the right key to the corner and a wrong one back to the
 * title; the back arrow, the back key and a run-out wait also lead to the title.
 */
#include "Classes/shell/GrownUpGate.h"

#include <algorithm>
#include <string>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/shell/GrownUpCorner.h"
#include "Classes/shell/MainScreen.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Trace.h"
#include "engine/scene/SceneFactory.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"

namespace {

// Indexed by the number itself, so zero and one must stay although the numbers asked start at two.
const char* const kNumberWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
// Lets the release stop the hold alone and not other actions on the cog.
constexpr int kHoldTag = 7301;

void backToTitle() { eng::Director::getInstance()->replaceSceneBuiltLater(&MainScreen::createScene); }

}  // namespace

eng::Label* GrownUpGate::addText(eng::Node* parent, const std::string& s, float size, const eng::Vec2& at) {
    eng::Label* l = eng::Label::createWithTTF(s, "POETSENONE-REGULAR.TTF", size);
    l->setTextColor(eng::Color4B(59, 42, 92, 255));
    l->setPosition(at);
    parent->addChild(l, 5);
    return l;
}

void GrownUpGate::addEntry(eng::Node* screen, const eng::Vec2& at) {
    eng::ui::Button* cog = eng::ui::Button::create("Corner_Btn.png");
    cog->setPressedActionEnabled(false);
    cog->setPosition(at);
    cog->addTouchEventListener([cog](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        using T = eng::ui::Widget::TouchEventType;
        if (type == T::BEGAN) {
            // The cog fills with colour while it is held; the gate opens when it is full.
            cog->stopActionByTag(kHoldTag);
            // Tint and opening are one sequence, so stopping it before the tint is over also
            // cancels the opening.
            eng::Action* hold = eng::Sequence::create(
                {eng::TintTo::create(kHoldSeconds, 255, 196, 64), eng::CallFunc::create([] {
                     eng::log("grown-ups: the cog was held; the gate opens");
                     eng::Director::getInstance()->replaceSceneBuiltLater(&GrownUpGate::createScene);
                 })});
            hold->setTag(kHoldTag);
            cog->runAction(hold);
        } else if (type == T::ENDED || type == T::CANCELED) {
            cog->stopActionByTag(kHoldTag);  // let go early: nothing happens
            // Takes back a partial tint, so the next hold starts from white.
            cog->setColor(eng::Color3B::WHITE);
        }
    });
    screen->addChild(cog, 20);
}

eng::Scene* GrownUpGate::createScene() { return eng::createLayerScene<GrownUpGate>(); }

bool GrownUpGate::init() {
    if (!GameFrame::init()) return false;
    countsAsPlay = false;
    FrameLayout layout;
    buildFrame(layout);
    // With mod(8) giving 0 to 7, both numbers are 2 to 9 and the sum is 4 to 18.
    const int a = 2 + int(GameRandom::mod(8)), b = 2 + int(GameRandom::mod(8));
    _right = a + b;
    addText(this, "Grown-ups only", 54, eng::Vec2(320, 880));
    addText(this, std::string("Tap ") + kNumberWords[a] + " plus " + kNumberWords[b], 44, eng::Vec2(320, 780));
    addText(this, std::to_string(a) + " + " + std::to_string(b), 80, eng::Vec2(320, 660));
    // The right sum and three others near it, in a shuffled order.
    int values[kKeys] = {_right, _right + 1, _right - 1, _right + 2};
    // The four offsets 0, 1, -1 and 2 differ, so one key alone is right: 3 + 4 gives 7, 8, 6 and
    // 9.
    GameRandom::shuffleInPasses(values, kKeys, 3);
    eng::log("grown-ups: the gate asks %d + %d; keys %d %d %d %d", a, b, values[0], values[1], values[2], values[3]);
    for (int k = 0; k < kKeys; ++k) {
        const int v = values[k];
        eng::ui::Button* key = eng::ui::Button::create("Corner_Key.png");
        // A two by two block: keys 0 and 1 on the upper row, 2 and 3 below, even ones on the left.
        key->setPosition(eng::Vec2(k % 2 ? 430.f : 210.f, k < 2 ? 470.f : 300.f));
        key->setTag(1000 + v);
        addText(key, std::to_string(v), 64, eng::Vec2(75, 60));
        key->addTouchEventListener([this, v](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::ENDED) answer(v);
        });
        addChild(key, 5);
    }
    runAction(eng::Sequence::create({eng::DelayTime::create(kAnswerSeconds), eng::CallFunc::create([] {
                                         eng::log("grown-ups: no answer; back to the title");
                                         backToTitle();
                                     })}));
    registerListeners();
    fitToScreen();
    return true;
}

bool GrownUpGate::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    return true;
}

void GrownUpGate::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    if (Back_Btn && Back_Btn->getBoundingBox().containsPoint(touchPoint)) backToTitle();
}

void GrownUpGate::answer(int value) {
    GameKit::playEffect("Btn_tap.mp3");
    // Ends the waiting sequence started in init(), which could otherwise still send a right answer
    // back to the title.
    stopAllActions();
    // One try per visit: a wrong key leaves the gate, and coming back draws a new sum.
    if (value != _right) {
        eng::log("grown-ups: %d is not the sum; back to the title", value);
        backToTitle();
        return;
    }
    eng::log("grown-ups: the corner opens");
    eng::Director::getInstance()->replaceSceneBuiltLater(&GrownUpCorner::createScene);
}

void GrownUpGate::onKeyReleased(eng::KeyCode keyCode, eng::Event*) {
    if (keyCode == eng::KeyCode::KEY_BACK) backToTitle();
}
