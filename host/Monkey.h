// Random input for robustness runs: taps, drags, long presses, back keys and
// background/foreground pairs spread over the screen, deterministic for a seed. Host dialogs are
// answered at random, except that leaving the app is never accepted. Now and then the monkey
// acts like a child who wants a particular game: it taps something on the screen, presses back
// in a game, or taps a game's button in the picker (preferring games not seen yet), so that a
// long run reaches every game that exists.
// The grown-up mode adds, now and then, a grown-up acting by touch alone: the title's exit
// dialog (back key, then No, a short press on Yes or a touch beside the panel), the in-game back
// dialog (back arrow, then No or Yes), and the cog held 3 s, the gate's sum read off its labels
// and its key tapped (now and then a wrong one), then a few changes in the corner. The child's
// own draws are the same in both modes, so a plain seed means what it always meant.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace host {

class Harness;

struct MonkeyOptions {
    bool grownUp = false;
};

struct GrownUpCounts {
    unsigned long long exitOpened = 0, exitAnswered = 0;  // the title's "Leave Toy Phone?"
    unsigned long long backOpened = 0, backAnswered = 0;  // a game's "Leave this game?"
    unsigned long long gateOpened = 0, wrongKeys = 0, cornerEntries = 0, cornerActions = 0;
    unsigned long long faults = 0;  // a touch that did not do what it should (each printed)
};

struct MonkeyResult {
    unsigned long long events = 0;
    unsigned long long sceneEntries = 0;
    unsigned long long errors = 0;       // "error" lines seen
    std::set<std::string> scenes;        // every scene entered
    std::vector<std::string> missing;    // existing scenes never entered
    GrownUpCounts grownUp;
    // Grown-up mode: the dialogs never opened and answered and the corner never entered
    // ("exit_dialog", "back_dialog", "corner").
    std::vector<std::string> unreached;
};

// Runs `events` random events. `print` gets a line per scene entered, every error line and the
// summary line.
MonkeyResult runMonkey(Harness& harness, unsigned long long events, unsigned long long seed,
                       const std::function<void(const std::string&)>& print, const MonkeyOptions& options = {});

// The scenes a monkey run should reach: the shell screens and every game that exists.
std::vector<std::string> monkeyTargetScenes();

}  // namespace host
