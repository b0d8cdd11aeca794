/*
 * Builds a settings screen of three pages, stacked as nodes of which one is visible at a time.
 * init() creates the page nodes, lets the three builders fill them, then shows the main page and
 * writes the current values. A tap that changes a setting takes a copy of GrownUpSettings' values,
 * edits it, hands it back through change() and calls refresh(), which rewrites the labels and game
 * tiles from the stored values; the widgets themselves hold no settings.
 */
#include "Classes/shell/GrownUpCorner.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/Pictures.h"
#include "Classes/kit/PlayTime.h"
#include "Classes/shell/AppDelegate.h"
#include "Classes/shell/GameTable.h"
#include "Classes/shell/GrownUpGate.h"
#include "Classes/shell/GrownUpSettings.h"
#include "Classes/shell/MainScreen.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Trace.h"
#include "engine/scene/SceneFactory.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace {

const eng::Color4B kInk(59, 42, 92, 255);

// A button with a centred text that calls `onTap` when a finger lifts on it.
eng::ui::Button* button(eng::Node* parent, const std::string& picture, const std::string& label, float size,
                        const eng::Vec2& at, std::function<void()> onTap, eng::Label** labelOut = nullptr) {
    eng::ui::Button* b = eng::ui::Button::create(picture);
    b->setPosition(at);
    eng::Label* l = GrownUpGate::addText(b, label, size, GameKit::centreOf(b));
    // Buttons made with an empty text pass labelOut, so refresh() can fill in and later rewrite
    // the wording.
    if (labelOut) *labelOut = l;
    b->addTouchEventListener([onTap = std::move(onTap)](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type != eng::ui::Widget::TouchEventType::ENDED) return;
        GameKit::playEffect("Btn_tap.mp3");
        onTap();
    });
    parent->addChild(b, 5);
    return b;
}

std::string percent(int v) { return std::to_string(v) + "%"; }

// The edit works on a copy, and change() receives the complete set in one call; fields the edit
// leaves alone keep their values.
void changeSettings(const std::function<void(GrownUpValues&)>& edit) {
    GrownUpValues v = GrownUpSettings::values();
    edit(v);
    GrownUpSettings::change(v);
}

// Keeps volumes within 0 to 100: 95 plus 10 gives 100, and 5 minus 10 gives 0.
int stepped(int value, int by) { return std::clamp(value + by, 0, 100); }

}  // namespace

eng::Scene* GrownUpCorner::createScene() { return eng::createLayerScene<GrownUpCorner>(); }

bool GrownUpCorner::init() {
    if (!GameFrame::init()) return false;
    countsAsPlay = false;
    FrameLayout layout;
    buildFrame(layout);
    // The loop variable is a reference to the pointer, so the new nodes land in _pages; the
    // builders below add to them and need them first.
    for (eng::Node*& page : _pages) {
        page = eng::Node::create();
        addChild(page, 4);
    }
    buildMain();
    buildGames();
    buildAbout();
    show(Page::Main);
    // Has to follow buildMain(), which sets the label pointers that refresh() writes through.
    refresh();
    registerListeners();
    fitToScreen();
    return true;
}

void GrownUpCorner::buildMain() {
    eng::Node* p = _pages[int(Page::Main)];
    GrownUpGate::addText(p, "Grown-ups' corner", 50, eng::Vec2(320, 925));
    // One row per volume: value is the address of the member that receives the label, and field
    // selects which number in GrownUpValues the row's two buttons change.
    struct Row {
        const char* name;
        eng::Label** value;
        int GrownUpValues::*field;
        float y;
    };
    const Row rows[] = {{"Music", &_music, &GrownUpValues::musicVolume, 835},
                        {"Sound effects", &_effects, &GrownUpValues::effectsVolume, 730},
                        {"Spoken words", &_voice, &GrownUpValues::voiceVolume, 625}};
    for (const Row& r : rows) {
        GrownUpGate::addText(p, r.name, 38, eng::Vec2(160, r.y + 18));
        *r.value = GrownUpGate::addText(p, "", 38, eng::Vec2(160, r.y - 22));
        // The taps come after rows has gone out of scope, so the lambdas capture this copy and not
        // r.
        auto field = r.field;
        button(p, "Corner_Small.png", "-", 60, eng::Vec2(420, r.y), [this, field] {
            changeSettings([field](GrownUpValues& v) { v.*field = stepped(v.*field, -GrownUpValues::kVolumeStep); });
            refresh();
        });
        button(p, "Corner_Small.png", "+", 60, eng::Vec2(540, r.y), [this, field] {
            changeSettings([field](GrownUpValues& v) { v.*field = stepped(v.*field, GrownUpValues::kVolumeStep); });
            refresh();
        });
    }
    button(p, "Corner_Wide.png", "", 38, eng::Vec2(320, 520), [this] {
        changeSettings([](GrownUpValues& v) { v.muted = !v.muted; });
        refresh();
    }, &_mute);
    button(p, "Corner_Wide.png", "", 38, eng::Vec2(320, 415), [this] {
        PlayTime::reset();  // a new limit counts from now (and is stored with it)
        changeSettings([](GrownUpValues& v) {
            const int* limits = GrownUpSettings::kPlayLimits;
            const int n = int(std::size(GrownUpSettings::kPlayLimits));
            // Steps to the next limit and wraps round: with 4 limits, say, index 3 leads to (3 +
            // 1) % 4 = 0. A stored value that is not in the list gives at = 4, and so index 1.
            const int at = int(std::find(limits, limits + n, v.playLimitMinutes) - limits);
            v.playLimitMinutes = limits[(at + 1) % n];
        });
        refresh();
    }, &_limit);
    button(p, "Corner_Wide.png", "", 38, eng::Vec2(320, 310), [this] {
        changeSettings([](GrownUpValues& v) { v.lockedFullScreen = !v.lockedFullScreen; });
        refresh();
    }, &_lock);
    button(p, "Corner_Wide.png", "", 38, eng::Vec2(320, 205), [this] { show(Page::Games); }, &_shown);
    button(p, "Corner_Half.png", "About", 38, eng::Vec2(170, 100), [this] { show(Page::About); });
    button(p, "Corner_Half.png", "Leave", 38, eng::Vec2(470, 100), [this] { this->leave(); });
}

void GrownUpCorner::buildGames() {
    eng::Node* p = _pages[int(Page::Games)];
    GrownUpGate::addText(p, "Games shown", 50, eng::Vec2(320, 925));
    for (int n = 1; n <= GameTable::kGameCount; ++n) {
        eng::ui::Button* tile = eng::ui::Button::create(Pictures::numbered("Level_Thum_%d.png", n));
        tile->setScale(0.74f);
        // Five tiles a row, from the top left: game 8 has column 7 % 5 = 2 and row 7 / 5 = 1, so
        // it sits at (320, 707).
        tile->setPosition(eng::Vec2(96 + 112 * float((n - 1) % 5), 825 - 118 * float((n - 1) / 5)));
        // refresh() finds the tile again by this tag; game 8 has 5108.
        tile->setTag(kGameTileTagBase + n);
        tile->addTouchEventListener([this, n](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type != eng::ui::Widget::TouchEventType::ENDED) return;
            GameKit::playEffect("Btn_tap.mp3");
            GrownUpValues v = GrownUpSettings::values();
            // Turning a game on is not restricted; turning it off needs another one that is still
            // shown, otherwise the tap ends here with nothing stored.
            if (v.gameShown[size_t(n)] && !GrownUpSettings::anotherShown(v, n)) return;  // one stays
            v.gameShown[size_t(n)] = !v.gameShown[size_t(n)];
            GrownUpSettings::change(v);
            refresh();
        });
        p->addChild(tile, 5);
    }
    button(p, "Corner_Wide.png", "Done", 40, eng::Vec2(320, 100), [this] { show(Page::Main); });
}

void GrownUpCorner::buildAbout() {
    eng::Node* p = _pages[int(Page::About)];
    GrownUpGate::addText(p, "Toy Phone 1.0.0", 50, eng::Vec2(320, 925));
    GrownUpGate::addText(p, "A toy phone for small children", 32, eng::Vec2(320, 875));
    GrownUpGate::addText(p, "Code: MIT licence. Pictures and sounds: CC BY 4.0", 24, eng::Vec2(320, 835));
    eng::ui::ScrollView* list = eng::ui::ScrollView::create();
    list->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    list->setPosition(eng::Vec2(50, 170));
    list->setContentSize(eng::Size(540, 630));  // below the licence line
    list->setClippingEnabled(true);
    list->setScrollBarEnabled(false);
    // This text stays in place when readFile() returns nothing.
    std::string credits = "(the credits file cannot be read)";
    if (auto bytes = eng::FileUtils::instance().readFile("CREDITS.md")) credits.assign(bytes->begin(), bytes->end());
    eng::Label* body = eng::Label::createWithTTF(credits, "POETSENONE-REGULAR.TTF", 20, eng::Size(540, 0));
    body->setTextColor(kInk);
    body->setAnchorPoint(eng::Vec2(0, 1));
    // At least as high as the visible window, so short credits start at its top: a text 200 high
    // gives 630 and runs from 630 down to 430, while one 1500 high gives a 1500 high container to
    // scroll.
    const float height = std::max(630.f, body->getContentSize().height);
    list->setInnerContainerSize(eng::Size(540, height));
    body->setPosition(eng::Vec2(0, height));
    list->addChild(body);
    p->addChild(list, 5);
    button(p, "Corner_Wide.png", "Done", 40, eng::Vec2(320, 100), [this] { show(Page::Main); });
}

void GrownUpCorner::show(Page page) {
    // The Page values serve as indexes into _pages, so the enum order, the array size and this
    // loop's bound go together.
    for (int k = 0; k < 3; ++k) _pages[k]->setVisible(k == int(page));
    eng::log("grown-ups: page %d", int(page));
}

void GrownUpCorner::refresh() {
    const GrownUpValues& v = GrownUpSettings::values();
    _music->setString(percent(v.musicVolume));
    _effects->setString(percent(v.effectsVolume));
    _voice->setString(percent(v.voiceVolume));
    _mute->setString(std::string("Mute all: ") + (v.muted ? "on" : "off"));
    // A limit of 0 counts as false here and reads as "no limit".
    _limit->setString("Play time: " + (v.playLimitMinutes ? std::to_string(v.playLimitMinutes) + " minutes" : std::string("no limit")));
    _lock->setString(std::string("Locked full screen: ") + (v.lockedFullScreen ? "on" : "off"));
    // Entries are indexed by game number from 1, so slot 0 is left out of the count.
    const int shown = int(std::count(v.gameShown.begin() + 1, v.gameShown.end(), true));
    _shown->setString("Games shown: " + std::to_string(shown) + " of " + std::to_string(GameTable::kGameCount));
    for (int n = 1; n <= GameTable::kGameCount; ++n)
        if (eng::Node* tile = _pages[int(Page::Games)]->getChildByTag(kGameTileTagBase + n)) {
            tile->setOpacity(v.gameShown[size_t(n)] ? 255 : 70);
            tile->setColor(v.gameShown[size_t(n)] ? eng::Color3B::WHITE : eng::Color3B::GRAY);
        }
}

// Asks the host for its exit dialog and changes nothing on this screen, so the corner is still
// there if the dialog is dismissed.
void GrownUpCorner::leave() {
    eng::log("grown-ups: leave asked; the exit dialog opens");
    AppDelegate::ExitPopUp();
}

bool GrownUpCorner::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchBegan(touch, event);
    return true;
}

void GrownUpCorner::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    GameFrame::onTouchEnded(touch, event);
    if (Back_Btn && Back_Btn->getBoundingBox().containsPoint(touchPoint))
        eng::Director::getInstance()->replaceSceneBuiltLater(&MainScreen::createScene);
}

void GrownUpCorner::onKeyReleased(eng::KeyCode keyCode, eng::Event*) {
    if (keyCode == eng::KeyCode::KEY_BACK) eng::Director::getInstance()->replaceSceneBuiltLater(&MainScreen::createScene);
}
