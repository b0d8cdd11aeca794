/*
 * Lays out one button for each game left shown, keeps them wiggling, and turns a tap into a change
 * of scene. isMainScreen picks the way in: when set, the buttons pop in and Scroll() runs a show
 * down and up the list; otherwise the list goes back to Level_Scroll. A button's tag carries its
 * game from buildButton() to Select(), which puts the number in LevelNo for GotoNext() to look up.
 * _buttons keeps a null for a hidden game, so the animation loops test for it.
 */
#include "Classes/shell/LevelScreen.h"

#include <cstdio>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/GameRandom.h"
#include "Classes/kit/Pictures.h"
#include "Classes/kit/TimedSoundAction.h"
#include "Classes/shell/GameGlobals.h"
#include "Classes/shell/GameTable.h"
#include "Classes/shell/GrownUpSettings.h"
#include "Classes/shell/MainScreen.h"
#include "Classes/shell/Setting_panel.h"
#include "engine/audio/AudioEngine.h"
#include "engine/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/core/Trace.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace {
constexpr float kListWidth = 620;
constexpr float kInnerHeight = 1730;
constexpr float kFirstColumnX = 100;
// Puts the three columns at x = 100, 301 and 502.
constexpr float kColumnStep = 171 + 30;
constexpr float kFirstRowY = 1630;
constexpr float kRowGap = 30;
constexpr int kWigglers = 21;  // the last two entries of the opening shuffle never wiggle

// The four turns add up to zero, so a button ends at the angle it began with; the whole takes
// delay + 4 * step seconds.
eng::FiniteTimeAction* wiggle(float delay, float step) {
    return eng::Sequence::create({eng::DelayTime::create(delay), eng::RotateBy::create(step, -15),
                                  eng::RotateBy::create(step, 15), eng::RotateBy::create(step, 15),
                                  eng::RotateBy::create(step, -15)});
}
}  // namespace

eng::Scene* LevelScreen::createScene() { return eng::createLayerScene<LevelScreen>(); }

bool LevelScreen::init() {
    if (!GameFrame::init()) return false;
    countsAsPlay = false;  // choosing a game is not playing one

    if (isBgChang) {
        isBgChang = false;
        eng::AudioEngine::playBackgroundMusic("BG_Music.mp3", true);
    }

    FrameLayout layout;
    layout.bodyZ = FrameLayout::kNone;   // the body goes above the list, below
    layout.panelZ = FrameLayout::kNone;  // the status bar comes last
    buildFrame(layout);

    float winHeight = eng::Director::getInstance()->getWinSize().height;
    _list = eng::ui::ScrollView::create();
    _list->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    _list->setPosition(eng::Vec2(15, 15));
    _list->setContentSize(eng::Size(kListWidth, winHeight - 175));
    _list->setInnerContainerSize(eng::Size(kListWidth, kInnerHeight));
    _list->setClippingEnabled(true);
    _list->setScrollBarEnabled(false);
    addChild(_list, 0);

    // Only the games a grown-up left shown, packed from the top without gaps.
    int slot = 0;
    for (int i = 0; i < kButtonCount; ++i) {
        // i stands for the game and slot for the place in the grid: with game 2 hidden, game 3
        // keeps i = 2 but moves up to slot 1.
        _order[i] = i + 1;
        if (GrownUpSettings::values().gameShown[size_t(i + 1)]) buildButton(i, slot++);
    }
    GameRandom::shuffleInPasses(_order, kButtonCount, 10);

    addPhoneBody(0);

    // Cleared here and not before the loop, because buildButton() reads it to choose the entrance
    // show.
    if (isMainScreen) {
        isMainScreen = false;
        scheduleOnce(&LevelScreen::scheduleScroll, 0.6f);
    } else {
        _list->scrollToPercentVertical(Level_Scroll, 0.2f, false);
    }

    Panel = Setting_panel::create();
    addChild(Panel, 2);
    schedule(&LevelScreen::Button_Effect, 5.5f, eng::kRepeatForever, 5.5f);
    registerListeners();
    fitToScreen();
    return true;
}

void LevelScreen::buildButton(int i, int slot) {
    eng::ui::Button* button = eng::ui::Button::create("Level_Main_button.png", "Level_Main_button.png");
    button->setScale9Enabled(false);
    button->setPressedActionEnabled(false);
    button->setTag(kTagBase + i);
    const eng::Size& size = button->getContentSize();
    // Slot 4 gives row 1, column 1: x = 301, one button height plus 30 below the first row.
    int row = slot / 3;
    button->setPosition(eng::Vec2(kFirstColumnX + kColumnStep * (slot % 3), kFirstRowY - (size.height + kRowGap) * row));

    GameKit::addCentred(button, "Level_Main_Shadow.png", -1);
    eng::Sprite* thumb = GameKit::addCentred(button, Pictures::numbered("Level_Thum_%d.png", i + 1));
    // The same tag as the button's, so that Scroll() can find the picture among the button's
    // children.
    thumb->setTag(kTagBase + i);

    if (isMainScreen) {
        // Entrance show: the buttons pop in row by row, each with a pencil sound and a wiggle.
        float d = 0.1f + 0.2f * row;
        thumb->setOpacity(100);
        button->setScale(0);
        button->runAction(GameKit::popIn(0.2f, 1.f, d));
        button->runAction(eng::Sequence::create(
            {eng::DelayTime::create(d), eng::Show::create(), TimedSoundAction::create("Pencil_Up.mp3", 0.18)}));
        button->runAction(wiggle(d, 0.12f));
        thumb->runAction(eng::Sequence::create({eng::DelayTime::create(d), eng::FadeTo::create(0.2f, 255)}));
    } else {
        thumb->setOpacity(255);
    }

    button->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { Select(sender, static_cast<int>(type)); });
    _list->addChild(button);
    _buttons[i] = button;
}

// Runs twice, with Phone_Body's opacity as the marker. At 255 it scrolls down, sets 254, which
// looks the same, and calls itself after 1.03 s, once the 0.9 s scroll is done; at 254 it scrolls
// back up and starts the wave.
void LevelScreen::Scroll() {
    if (Phone_Body->getOpacity() == 255) {
        _list->scrollToBottom(0.9f, true);
        Phone_Body->setOpacity(254);
        Phone_Body->runAction(
            eng::Sequence::create({eng::DelayTime::create(1.03f), eng::CallFunc::create([this] { Scroll(); })}));
        return;
    }
    _list->scrollToTop(1.0f, true);
    // A wave up the list over games 20 down to 1, three buttons at a time.
    for (int game = 20; game >= 1; --game) {
        // Whole-number division makes the groups: games 20 to 18 start at once, 17 to 15 after 0.1
        // s, and games 2 and 1 after 0.6 s.
        float e = 0.1f * static_cast<float>((20 - game) / 3);
        eng::ui::Button* button = _buttons[game - 1];
        if (!button) continue;  // hidden by a grown-up
        button->runAction(eng::Sequence::create({eng::DelayTime::create(e), eng::RotateBy::create(0.12f, -15),
                                                 eng::RotateBy::create(0.12f, 15), eng::RotateBy::create(0.12f, 15),
                                                 eng::RotateTo::create(0.12f, 0)}));
        eng::Node* thumb = button->getChildByTag(kTagBase + game - 1);
        thumb->runAction(eng::Sequence::create({eng::DelayTime::create(e), eng::ScaleTo::create(0.02f, 0.7f),
                                                eng::EaseBackIn::create(eng::ScaleTo::create(0.12f, 1.f))}));
    }
}

void LevelScreen::Button_Effect(float) {
    // Just the first 21 places are shuffled, so the two left out stay out. The last wiggle starts
    // at 2.1 s and ends at 2.5 s, well before the next call 5.5 s later.
    GameRandom::shuffleInPasses(_order, kWigglers, 10);
    for (int k = 0; k < kWigglers; ++k)
        if (eng::ui::Button* b = _buttons[_order[k] - 1]) b->runAction(wiggle(0.1f + 0.1f * k, 0.1f));
}

void LevelScreen::Select(eng::Ref* sender, int eventType) {
    if (eventType != static_cast<int>(eng::ui::Widget::TouchEventType::ENDED)) return;
    auto* button = static_cast<eng::ui::Button*>(sender);
    // Saved before leaving, as this list goes with the scene and the next picker reads the value
    // in init().
    Level_Scroll = _list->getScrolledPercentVertical();
    GameKit::playEffect("Btn_tap.mp3");
    eng::log("tag....%d", button->getTag());
    // Tags start at 101, so 101 gives game 1 and 123 gives game 23; the 100 here has to move with
    // kTagBase.
    LevelNo = button->getTag() - 100;
    button->runAction(GameKit::pulse());
    GotoNext();
}

void LevelScreen::GotoNext() {
    eng::log("Level....%d", LevelNo);
    const GameEntry* entry = GameTable::find(LevelNo);
    if (!entry || !entry->factory) return;  // outside 1..23, or the game is not built yet
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(0.2f, entry->factory, eng::Color3B::WHITE));
}

bool LevelScreen::onTouchBegan(eng::Touch* touch, eng::Event* event) { return GameFrame::onTouchBegan(touch, event); }

void LevelScreen::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchMoved(touch, event);
    // touchPoint is in this layer's space and the frame is placed in Phone_Body's, so the point
    // goes through world space.
    Phone_Frame->setPosition(Phone_Body->convertToNodeSpace(convertToWorldSpace(touchPoint)));
}

void LevelScreen::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    const eng::Vec2& p = Phone_Frame->getPosition();
    eng::log("Vec2(%0.2f,%0.2f)", p.x, p.y);
    tapBackButton([this] {
        eng::AudioEngine::stopAllEffects();
        // Moves nothing; it keeps an action running on Phone_Body for 1.5 s.
        Phone_Body->runAction(eng::DelayTime::create(1.5f));
    });
}

void LevelScreen::onKeyReleased(eng::KeyCode keyCode, eng::Event*) {
    if (keyCode != eng::KeyCode::KEY_BACK) return;
    // Comes before the tap sound, which it would otherwise cut off.
    eng::AudioEngine::stopAllEffects();
    GameKit::playEffect("Btn_tap.mp3");
    eng::Director::getInstance()->replaceSceneBuiltLater(&MainScreen::createScene);
}
