// Random input for robustness runs: taps, drags, long presses, back keys and
// background/foreground pairs spread over the screen, deterministic for a seed. Host dialogs are
// answered at random, except that leaving the app is never accepted. Now and then the monkey
// acts like a child who wants a particular game: it taps something on the screen, presses back
// in a game, or taps a game's button in the picker (preferring games not seen yet), so that a
// long run reaches every game that exists.
#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace host {

class Harness;

struct MonkeyResult {
    unsigned long long events = 0;
    unsigned long long sceneEntries = 0;
    unsigned long long errors = 0;       // "error" lines seen
    std::set<std::string> scenes;        // every scene entered
    std::vector<std::string> missing;    // existing scenes never entered
};

// Runs `events` random events. `print` gets a line per scene entered, every error line and the
// summary line.
MonkeyResult runMonkey(Harness& harness, unsigned long long events, unsigned long long seed,
                       const std::function<void(const std::string&)>& print);

// The scenes a monkey run should reach: the shell screens and every game that exists.
std::vector<std::string> monkeyTargetScenes();

}  // namespace host
