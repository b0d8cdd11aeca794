// The scaffold every mini-game (and the picker) stands on: derive the scene's layer from
// GameFrame, call buildFrame() with the scene's z-orders, registerListeners() and
// fitToScreen() in init, and use the shared pieces instead of copying them:
//   - touch handlers store the point in layer coordinates (`touchPoint`), then the game's
//     override adds its own steps; onKeyReleased sends the back key to the loading screen;
//   - input lock: lockInput(seconds) runs a plain delay on the phone body; isLocked() is true
//     while it runs any action;
//   - tapBackButton(): the back button's standard form, with a scene's extra steps and where
//     it leads afterwards as parameters;
//   - addHintHand()/runHintTap(): the pointing hand and its standard tap animation;
//   - addWinGlow(), ViewDone(), FullScreen(int): the standard win celebration; set
//     `nextPuzzle` (usually the game's Reset) and, where a game skips FullScreen's own lock,
//     `fullScreenLocksInput = false`. A game whose win differs in timing, dim z or glow calls
//     celebrate() with one of the forms in GameKit.h instead of ViewDone();
//   - the small idioms (sounds, pulse, pop-in, hint hand, letter effects) are in GameKit.h.
// A game's init then reads, for example (z-orders - / 0 / 0 / 0 / 4 / 2):
//     FrameLayout layout;
//     layout.screenZ = FrameLayout::kNone;
//     layout.bodyZ = 4;
//     buildFrame(layout);
//     addWinGlow();
//     nextPuzzle = [this] { Reset(); };
//     ... the game's own sprites ...
//     registerListeners();
//     fitToScreen();
// and its ended handler calls tapBackButton() first. Register the scene in GameTable.
#pragma once
#include <climits>
#include <functional>
#include <string>

#include "Classes/kit/GameKit.h"
#include "Classes/kit/TouchLayer.h"

namespace eng {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace eng

class Setting_panel;

// Per-scene z-orders of the frame sprites (kNone: not created) and the two movable positions.
struct FrameLayout {
    static constexpr int kNone = INT_MIN;
    int screenZ = 0;
    int topBarZ = 0;
    int frameZ = 0;
    int backZ = 0;
    int bodyZ = 0;
    int panelZ = 2;
    eng::Vec2 topBarPos{320, 1021.91f};
    eng::Vec2 framePos{320.96f, 591.1f};
};

// Where the back button leads once its pulse has started.
enum class BackButtonLeads { HostDialog, Picker };

class GameFrame : public TouchLayer {
public:
    bool init() override;
    void onExit() override;

    // The back key leads to the loading screen, whatever else runs.
    void onKeyReleased(eng::KeyCode keyCode, eng::Event* event) override;

    // Confetti burst: clap and sparkle sounds, "FullScreen.plist" at the centre. The argument
    // is not used.
    void FullScreen(int unused);
    // Standard win sequence: 6.1 s lock, dim, FullScreen after 1.2 s, `nextPuzzle` after
    // 5.85 s under the glow.
    void ViewDone();
    // A win sequence of the given form (GameKit::Celebration); ViewDone is the standard one.
    void celebrate(const GameKit::Celebration& how);

    static constexpr float kViewDoneLock = GameKit::kStandardCelebration.lock;
    static constexpr float kNextPuzzleDelay = GameKit::kStandardCelebration.nextPuzzleAt;

protected:
    void buildFrame(const FrameLayout& layout);
    // The phone body "Main_Phone_%d.png" of `Selected_Phone` at the window centre; for scenes
    // that must create it after their own sprites (layout.bodyZ = kNone).
    eng::Sprite* addPhoneBody(int z);
    static std::string phoneBodyFile();

    bool isLocked() const;
    void lockInput(float seconds);

    // True when the point hit the idle back button and the standard form ran: `extraSteps`
    // first, then "Btn_tap.mp3", the pulse, and the host dialog or the picker.
    bool tapBackButton(const std::function<void()>& extraSteps = nullptr,
                       BackButtonLeads leads = BackButtonLeads::HostDialog);
    // What the back key does in every mini-game.
    void goBackToLoading();
    // True when the point lies on the top bar (clock, battery, back button): whatever moves
    // under it is hidden there, so a game answers no tap on it for a target.
    bool onTopBar(const eng::Vec2& point) const;

    eng::Sprite* addHintHand(const eng::Vec2& position);
    static void runHintTap(eng::Sprite* hand);
    void addWinGlow(const std::string& file = "Effect.png");

    eng::Sprite* Phone_Screen = nullptr;
    eng::Sprite* Top_Bar = nullptr;
    eng::Sprite* Phone_Frame = nullptr;
    eng::Sprite* Back_Btn = nullptr;
    eng::Sprite* Phone_Body = nullptr;
    eng::Sprite* Win_Glow = nullptr;
    Setting_panel* Panel = nullptr;

    std::function<void()> nextPuzzle;
    bool fullScreenLocksInput = true;
    // Whether the seconds this scene is shown count as play time (the picker's do not).
    bool countsAsPlay = true;
};
