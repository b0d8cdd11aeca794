// The small idioms every game repeats, written once: sounds with the house defaults, the
// button pulse and pop-in, centring a child, the hint hand, the "tapped and idle" test, the
// win celebration's variants and per-letter label effects.
// Free functions over engine nodes; the celebration itself runs on the frame
// (GameFrame::celebrate) because it needs the scene's phone body, glow and scheduler.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Types.h"

namespace eng {
class FiniteTimeAction;
class Label;
class Node;
class Sprite;
}  // namespace eng

namespace GameKit {

// --- Sounds ---------------------------------------------------------------------------------
// Plays an effect with pitch 1, pan 0 and gain 1; keep the id to cut a looping sound off.
unsigned playEffect(const std::string& file, bool loop = false);
// Tells the audio engine which effects are spoken words (the kit's "Voices.txt"), so they play
// at the listener's voice volume.
void useVoiceList();
// An effect that starts together with a spoken word (a jingle under praise, a tap under a
// letter's name), played about 9 dB down so it does not mask the word.
constexpr float kUnderVoiceGain = 0.35f;
unsigned playUnderVoice(const std::string& file);
// Cuts a looping sound off if it still plays and forgets its id. Scenes call it when they go,
// however they are left, so a loop never sounds on under the next scene.
void stopLoop(unsigned& id);

// --- Actions --------------------------------------------------------------------------------
// The press pulse: scale to `scale` in `seconds`, then back to 1 in `seconds`.
eng::FiniteTimeAction* pulse(float scale = 0.8f, float seconds = 0.2f);
// Grows to `scale` in `seconds` with a back-out ease, after `delay` (none when 0).
eng::FiniteTimeAction* popIn(float seconds = 0.2f, float scale = 1.f, float delay = 0.f);

// The grid buttons' entrance, for button k (from 1) of a grid that starts 600 units low at
// scale 0: after 0.1 s it rises 600 in 0.4 s while growing to 1.18 (back-out) and settling to
// 1; from 0.2 + 0.08 * (k - 1) s it wiggles -5, 5, 5, -5 degrees, 0.15 s each. Runs it on `button`.
void riseInGridButton(eng::Node* button, int k);
constexpr float kGridButtonDrop = 600.f;
// The tip of the pointing finger in "Ind_Hand.png", as an anchor point: a hint hand with
// this anchor points exactly at its position.
constexpr eng::Vec2 kHandFingertip{0.585f, 0.87f};

// --- Nodes ----------------------------------------------------------------------------------
// The point of `parent`'s own space at the middle of its content: where a centred child goes.
eng::Vec2 centreOf(const eng::Node* parent);
// A sprite of `file` added to `parent` at its centre.
eng::Sprite* addCentred(eng::Node* parent, const std::string& file, int z = 0);
// The node's bounding box holds `point` (in its parent's space) and it runs no action: the
// usual test before a button reacts, its running pulse being the debounce.
bool tappedIdle(const eng::Node* node, const eng::Vec2& point);
// Stops the hint hand's animation and hides it; it does not come back. Null is ignored.
void dismissHintHand(eng::Sprite* hand);

// --- Win celebration ------------------------------------------------------------------------
// One win sequence as data; times are seconds from the call. GameFrame::celebrate runs it:
// lock, dim sheet (removed once hidden), FullScreen on the phone body, the glow flash peaking
// when the next puzzle comes, and the scene's `nextPuzzle`.
struct Celebration {
    float lock = 6.1f;            // plain delay on the phone body; 0: no lock of its own
    float fullScreenAt = 1.2f;    // FullScreen(85) as a delay and callback on the phone body
    float nextPuzzleAt = 5.85f;   // `nextPuzzle` scheduled once
    int dimZ = 3;                 // z of "Black_Image.png"
    bool glow = true;             // flash the scene's Win_Glow
    float glowHold = 0.25f;       // time at full glow before it fades to 80
};

// The glow fades in and out this fast; it starts this long before the next puzzle.
constexpr float kGlowFade = 0.25f;

// The standard form, as ViewDone runs it.
constexpr Celebration kStandardCelebration{};
// No glow sprite: a 6 s lock and the next puzzle at 6 s.
constexpr Celebration kCelebrationNoGlow{6.f, 1.2f, 6.f, 3, false, 0.25f};
// The dim sheet under the z-3 pieces and the next egg after 7 s; no lock or glow of its own.
constexpr Celebration kCelebrationEgg{0.f, 1.2f, 7.f, 2, false, 0.25f};
// The standard form with a shorter flash at full glow.
constexpr Celebration kCelebrationShortGlow{6.1f, 1.2f, 5.85f, 3, true, 0.15f};

// --- Per-letter label effects ---------------------------------------------------------------
// How the letters of a label are numbered for their delays: by character, so a blank keeps
// its place in the rhythm, or by drawn letter only, so the next letter follows at once.
enum class LetterCount { Characters, DrawnLetters };

// Calls `effect(letter, i)` for every letter sprite of `label` in order; blanks and line
// breaks have no sprite and are skipped. Returns the number of letters visited.
int forEachLetter(eng::Label* label, const std::function<void(eng::Sprite* letter, int i)>& effect,
                  LetterCount count = LetterCount::Characters);

// Letters growing in one after the other: each letter is set to `startScale` at once, waits
// firstDelay + step * i and grows to scale 1 in `growTime`.
struct LetterPopIn {
    float firstDelay = 0.1f;
    float step = 0.06f;
    float growTime = 0.06f;
    eng::Vec2 startScale{0, 0};  // (1, 0): flattened, full width
    bool easeBackOut = false;
    bool stopFirst = false;      // stop each letter's running actions first
    LetterCount count = LetterCount::Characters;
};
// Runs the pop-in; returns when the last letter has grown (its delay plus growTime), 0 for a
// text without letters.
float popInLetters(eng::Label* label, const LetterPopIn& how = {});

}  // namespace GameKit
