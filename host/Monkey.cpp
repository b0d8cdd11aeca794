#include "host/Monkey.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <regex>

#include "Classes/shell/GameTable.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "host/Harness.h"
#include "host/StopSignal.h"

namespace host {

namespace {

constexpr const char* kPicker = "LevelScreen";
constexpr int kButtonTagBase = 100;  // the picker's button of game N carries tag 100 + N
// The picker's list shows buttons between these heights (design units).
constexpr float kListBottom = 90, kListTop = 900;

// Null during a fade or when no scene runs; aimedEvent() then has no target.
eng::Scene* settledScene() {
    eng::Scene* s = eng::Director::getInstance()->getRunningScene();
    if (dynamic_cast<eng::TransitionFade*>(s)) return nullptr;  // mid-fade: nothing to aim at
    return s;
}

// The bounding box is in the parent's space, so the parent does the conversion; a root's box is
// used as it is.
eng::Vec2 worldCentre(eng::Node* n) {
    eng::Rect r = n->getBoundingBox();
    eng::Vec2 c(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    return n->getParent() ? n->getParent()->convertToWorldSpace(c) : c;
}

// Checks the node and its ancestors for being hidden or scaled to zero. Position is left to the
// caller.
bool shownOnScreen(eng::Node* n) {
    for (eng::Node* p = n; p; p = p->getParent())
        if (!p->isVisible() || p->getScaleX() == 0 || p->getScaleY() == 0) return false;
    return true;
}

eng::ui::Button* findButton(eng::Node* n, int tag) {
    if (auto* b = dynamic_cast<eng::ui::Button*>(n); b && b->getTag() == tag) return b;
    for (eng::Node* c : n->getChildren())
        if (auto* b = findButton(c, tag)) return b;
    return nullptr;
}

void collectSprites(eng::Node* n, std::vector<eng::Node*>& out) {
    // A hidden node takes its whole subtree out of the candidates.
    if (!n->isVisible()) return;
    if (dynamic_cast<eng::Sprite*>(n) || dynamic_cast<eng::ui::Button*>(n)) out.push_back(n);
    for (eng::Node* c : n->getChildren()) collectSprites(c, out);
}

bool onScreen(const eng::Vec2& p) { return p.x >= 0 && p.x <= 640 && p.y >= 0 && p.y <= 1136; }

// What a grown-up sees: nodes shown on the screen, found by their picture or their text.
void collectShown(eng::Node* n, const std::function<bool(eng::Node*)>& want, std::vector<eng::Node*>& out) {
    if (!n->isVisible() || n->getScaleX() == 0 || n->getScaleY() == 0) return;
    if (want(n)) out.push_back(n);
    for (eng::Node* c : n->getChildren()) collectShown(c, want, out);
}

std::vector<eng::Node*> shown(eng::Node* root, const std::function<bool(eng::Node*)>& want) {
    std::vector<eng::Node*> out;
    if (root) collectShown(root, want, out);
    return out;
}

// The text written on a button (its first label child), "" when it has none.
std::string textOn(eng::Node* n) {
    for (eng::Node* c : n->getChildren())
        if (auto* l = dynamic_cast<eng::Label*>(c)) return l->getString();
    return "";
}

bool isButtonWithText(eng::Node* n) {
    return (dynamic_cast<eng::ui::Button*>(n) || dynamic_cast<eng::Sprite*>(n)) && !textOn(n).empty();
}

eng::Node* buttonWithText(eng::Node* root, const std::string& text) {
    for (eng::Node* n : shown(root, isButtonWithText))
        if (textOn(n) == text) return n;
    return nullptr;
}

eng::Node* shownPicture(eng::Node* root, const std::string& file) {
    auto all = shown(root, [&](eng::Node* n) {
        if (auto* b = dynamic_cast<eng::ui::Button*>(n)) return b->getNormalFile() == file;
        if (auto* s = dynamic_cast<eng::Sprite*>(n)) return s->getFileName() == file;
        return false;
    });
    return all.empty() ? nullptr : all.front();
}

constexpr const char* kTitle = "MainScreen";
constexpr const char* kBreak = "Break_Screen";
constexpr const char* kGate = "GrownUpGate";
constexpr const char* kCorner = "GrownUpCorner";
constexpr int kCogHoldFrames = 190;      // the gate asks for 3 s
constexpr int kShortYesFrames = 110;     // under the exit dialog's 2 s
constexpr int kMaxHiddenGames = 3;       // the grown-up hides a few games, never all
constexpr double kGrownUpChance = 0.01;  // per event

// The scene on the screen, once no fade is under way and no other scene is about to replace it
// (a grown-up acts on what is there; the child's taps go wherever they fall).
eng::Scene* shownScene() {
    return eng::Director::getInstance()->hasPendingScene() ? nullptr : settledScene();
}

// The grown-up's part of a run. Its draws come from its own generator, so the child's stream
// is the same whether or not a grown-up joins in.
struct GrownUp {
    Harness& h;
    MonkeyResult& result;
    const std::string& current;
    std::function<void()> drain;  // reads the harness's output (scenes entered, dialogs opened)
    std::function<void(const std::string&)> print;
    std::mt19937_64 rng;
    char buf[160];

    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    bool chance(double p) { return uniform(0, 1) < p; }
    size_t pick(size_t n) { return size_t(rng() % n); }

    void line(const std::string& l) {
        std::string err;
        h.runLine(l, 0, &err);
        drain();
    }
    void frames(int n) {
        for (int i = 0; i < n && !h.exitRequested() && !stopRequested(); ++i) {
            h.frames(1);
            drain();
        }
    }
    void tap(const eng::Vec2& p) {
        std::snprintf(buf, sizeof buf, "tap %.1f %.1f", p.x, p.y);
        line(buf);
    }
    void press(const eng::Vec2& p, int heldFrames) {
        std::snprintf(buf, sizeof buf, "down %.1f %.1f", p.x, p.y);
        line(buf);
        frames(heldFrames);
        std::snprintf(buf, sizeof buf, "up %.1f %.1f", p.x, p.y);
        line(buf);
    }
    void fault(const std::string& what) {
        ++result.grownUp.faults;
        std::snprintf(buf, sizeof buf, "%.3f monkey fault: ", h.time());
        print(buf + what);
    }
    // Waits until `scene` runs and no fade is under way.
    bool settle(const std::string& scene, int maxFrames) {
        for (int i = 0; i < maxFrames && !h.exitRequested() && !stopRequested(); ++i) {
            if (current == scene && shownScene()) return true;
            frames(1);
        }
        return current == scene && shownScene();
    }
    bool inGame() const {
        for (const GameEntry& g : GameTable::games())
            if (g.factory && current == g.sceneClass) return true;
        return false;
    }

    // One act, chosen by where the run is.
    void act() {
        if (h.dialogOpen()) {
            // Mid-fade the screen takes no touches: a grown-up waits for it to settle.
            answerDialog();
        } else if (current == kTitle && shownScene()) {
            // What was reached least comes first, as a grown-up testing the phone would.
            const GrownUpCounts& c = result.grownUp;
            bool cog = c.cornerEntries == 0 ? true : c.exitAnswered == 0 ? false : chance(0.5);
            if (cog) throughTheGate();
            else openExitDialog();
        } else if (current == kBreak && shownScene()) {
            throughTheGate();
        } else if ((inGame() || current == kPicker) && shownScene()) {
            openBackDialog();
        }
    }

    // How likely a grown-up steps in now: more so where something not yet reached is at hand.
    double chanceHere() const {
        const GrownUpCounts& c = result.grownUp;
        const bool wanted = current == kTitle ? c.cornerEntries == 0 || c.exitAnswered == 0
                                              : (inGame() || current == kPicker) && c.backAnswered == 0;
        return wanted ? 5 * kGrownUpChance : kGrownUpChance;
    }

    void openExitDialog() {
        line("key back");
        if (!h.dialogOpen() || !h.dialogKindIsExit()) return fault("the back key on the title opened no exit dialog");
        answerDialog();
    }

    void openBackDialog() {
        eng::Node* arrow = shownPicture(shownScene(), "Phone_Top_Back.png");
        if (!arrow) return;
        tap(worldCentre(arrow));
        // Some games' arrow leads straight to the picker, and a pulsing arrow ignores taps.
        if (h.dialogOpen()) answerDialog();
    }

    // Mid-fade the screen takes no touches (a scene asked for before the dialog opened may
    // still come): a grown-up waits for it to settle.
    void waitSettled() {
        for (int i = 0; i < 120 && !shownScene() && !h.exitRequested(); ++i) frames(1);
    }

    // A press that should close the dialog; a scene that comes in the middle cancels the touch,
    // and the grown-up then presses again. False when the dialog stayed open.
    bool pressToClose(eng::Node* button, int heldFrames) {
        for (int tries = 0; tries < 3 && h.dialogOpen() && !h.exitRequested(); ++tries) {
            waitSettled();
            const unsigned long long entries = result.sceneEntries;
            press(worldCentre(button), heldFrames);
            if (!h.dialogOpen() || result.sceneEntries == entries) break;
        }
        return !h.dialogOpen();
    }

    // Answers the open dialog by touch: the exit dialog never with a held Yes.
    void answerDialog() {
        const bool exit = h.dialogKindIsExit();
        eng::Node* overlay = eng::Director::getInstance()->getOverlay();
        eng::Node* yes = buttonWithText(overlay, "Yes");
        eng::Node* no = buttonWithText(overlay, "No");
        if (!yes || !no) {
            fault("a dialog without Yes and No buttons");
            line("key back");
            return;
        }
        if (exit) {
            for (size_t k = pick(3); k > 0; --k) {
                waitSettled();
                if (chance(0.5)) {
                    press(worldCentre(yes), int(uniform(1, kShortYesFrames)));
                    if (h.exitRequested()) return fault("a short press on Yes left the app");
                    if (!h.dialogOpen()) return fault("a short press on Yes closed the exit dialog");
                } else {
                    // Beside the panel: above or below it, anywhere across.
                    tap(eng::Vec2(float(uniform(0, 640)), float(chance(0.5) ? uniform(0, 380) : uniform(830, 1136))));
                    if (!h.dialogOpen()) return fault("a touch beside the exit dialog closed it");
                }
            }
            if (!pressToClose(no, 1)) return fault("No did not close the exit dialog");
            ++result.grownUp.exitAnswered;
            return;
        }
        if (chance(0.5)) {
            if (!pressToClose(no, 1)) return fault("No did not close the back dialog");
            ++result.grownUp.backAnswered;
            return;
        }
        // Yes leaves a game for the picker, and the picker for the title.
        const std::string from = current, to = current == kPicker ? kTitle : kPicker;
        if (!pressToClose(yes, int(uniform(1, 150)))) return fault("Yes did not close the back dialog");
        ++result.grownUp.backAnswered;
        if (!settle(to, 600)) fault("Yes on the back dialog on " + from + " did not lead to " + to);
    }

    void throughTheGate() {
        eng::Node* cog = shownPicture(shownScene(), "Corner_Btn.png");
        if (!cog) return fault("no cog on " + current);
        const std::string from = current;
        press(worldCentre(cog), kCogHoldFrames);
        if (!settle(kGate, 60)) {
            // A scene the child asked for before the hold may have come instead.
            if (current == from) fault("the cog held 3 s on " + from + " opened no gate");
            return;
        }
        ++result.grownUp.gateOpened;
        // The sum as it is written on the screen.
        int right = -1;
        std::regex sum(R"(^(\d+) \+ (\d+)$)");
        std::smatch m;
        for (eng::Node* n : shown(shownScene(), [](eng::Node* n) { return dynamic_cast<eng::Label*>(n) != nullptr; })) {
            const std::string& s = static_cast<eng::Label*>(n)->getString();
            if (std::regex_match(s, m, sum)) right = std::stoi(m[1]) + std::stoi(m[2]);
        }
        if (right < 0) return fault("no sum on the gate");
        std::vector<eng::Node*> keys = shown(shownScene(), [](eng::Node* n) {
            const std::string t = isButtonWithText(n) ? textOn(n) : "";
            return !t.empty() && std::all_of(t.begin(), t.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        });
        eng::Node* rightKey = nullptr;
        std::vector<eng::Node*> wrong;
        for (eng::Node* k : keys) {
            if (std::stoi(textOn(k)) == right) rightKey = k;
            else wrong.push_back(k);
        }
        if (!rightKey || wrong.empty()) return fault("the gate shows no key with its sum");
        if (chance(0.15)) {
            tap(worldCentre(wrong[pick(wrong.size())]));
            ++result.grownUp.wrongKeys;
            if (!settle(kTitle, 120)) fault("a wrong key on the gate did not lead back to the title");
            return;
        }
        tap(worldCentre(rightKey));
        if (!settle(kCorner, 120)) return fault("the right key on the gate did not open the corner");
        playInCorner();
    }

    static bool isTile(eng::Node* n) {
        auto* b = dynamic_cast<eng::ui::Button*>(n);
        return b && b->getNormalFile().rfind("Level_Thum_", 0) == 0;
    }

    void playInCorner() {
        for (int k = 3 + int(pick(10)); k > 0 && current == kCorner && !h.exitRequested(); --k) {
            eng::Scene* scene = shownScene();
            if (!scene) {
                frames(1);
                continue;
            }
            if (h.dialogOpen()) {
                answerDialog();
                continue;
            }
            std::vector<eng::Node*> tiles = shown(scene, isTile);
            std::vector<eng::Node*> buttons = shown(scene, isButtonWithText);
            if (buttons.empty()) return fault("the corner shows no buttons");
            eng::Node* target = nullptr;
            if (!tiles.empty()) {
                // The games page: a dimmed tile is a hidden game.
                std::vector<eng::Node*> hidden;
                for (eng::Node* t : tiles)
                    if (t->getOpacity() < 255) hidden.push_back(t);
                eng::Node* tile = tiles[pick(tiles.size())];
                if (!hidden.empty() && chance(0.5)) tile = hidden[pick(hidden.size())];
                if (tile->getOpacity() == 255 && hidden.size() >= size_t(kMaxHiddenGames)) tile = nullptr;
                target = chance(0.2) || !tile ? buttonWithText(scene, "Done") : tile;
            } else {
                target = buttons[pick(buttons.size())];
                // Leaving asks the exit dialog, answered No below; not every time.
                if (textOn(target) == "Leave" && chance(0.5)) target = buttonWithText(scene, "About");
                if (textOn(target) == "Done" && chance(0.5)) {
                    // The credits page: scroll first.
                    line("drag 320 300 320 700 0.30");
                }
            }
            if (!target) continue;
            tap(worldCentre(target));
            ++result.grownUp.cornerActions;
            frames(int(uniform(5, 30)));
            if (h.dialogOpen()) answerDialog();
        }
        if (current != kCorner || h.exitRequested()) return;
        showEveryGame();
        if (eng::Node* arrow = chance(0.5) ? shownPicture(shownScene(), "Phone_Top_Back.png") : nullptr)
            tap(worldCentre(arrow));
        else
            line("key back");
        if (!settle(kTitle, 120)) fault("leaving the corner did not lead to the title");
    }

    // Before leaving, the grown-up shows again the games hidden, so the child finds them all.
    void showEveryGame() {
        for (int tries = 0; tries < 8 && current == kCorner; ++tries) {
            eng::Scene* scene = shownScene();
            if (!scene) return;
            std::vector<eng::Node*> tiles = shown(scene, isTile);
            if (tiles.empty()) {
                eng::Node* b = nullptr;
                for (eng::Node* n : shown(scene, isButtonWithText))
                    if (textOn(n).rfind("Games shown: ", 0) == 0) b = n;
                if (!b) b = buttonWithText(scene, "Done");  // on the credits page
                if (!b) return fault("the corner shows no way to its games");
                if (textOn(b) == "Games shown: " + std::to_string(GameTable::kGameCount) + " of " +
                                     std::to_string(GameTable::kGameCount))
                    return;
                tap(worldCentre(b));
                frames(3);
                continue;
            }
            for (eng::Node* t : tiles)
                if (t->getOpacity() < 255) {
                    tap(worldCentre(t));
                    frames(2);
                }
            if (eng::Node* done = buttonWithText(shownScene(), "Done")) tap(worldCentre(done));
            frames(3);
        }
    }
};

}  // namespace

std::vector<std::string> monkeyTargetScenes() {
    std::vector<std::string> names = {"MainScreen", "Loading_Screen", kPicker};
    // Games without a factory are left out, so they are not reported as missing.
    for (const GameEntry& g : GameTable::games())
        if (g.factory) names.push_back(g.sceneClass);
    return names;
}

MonkeyResult runMonkey(Harness& h, unsigned long long events, unsigned long long seed,
                       const std::function<void(const std::string&)>& print, const MonkeyOptions& options) {
    std::mt19937_64 rng(seed ^ 0x6d6f6e6b6579ull);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto chance = [&](double p) { return uniform(0, 1) < p; };
    MonkeyResult result;
    std::string current;
    std::vector<int> games;
    for (const GameEntry& g : GameTable::games())
        if (g.factory) games.push_back(g.number);
    char buf[160];
    std::string err;
    auto run = [&](const std::string& line) { h.runLine(line, 0, &err); };
    auto tapAt = [&](const eng::Vec2& p) {
        std::snprintf(buf, sizeof buf, "tap %.1f %.1f", p.x, p.y);
        return std::string(buf);
    };

    // A child going for something: one line, or empty when there is nothing to aim at.
    auto aimedEvent = [&]() -> std::string {
        eng::Scene* scene = settledScene();
        if (!scene) return "";
        if (current == kPicker && !games.empty()) {
            std::vector<int> unseen;
            for (int n : games)
                if (!result.scenes.count(GameTable::find(n)->sceneClass)) unseen.push_back(n);
            const std::vector<int>& pool = !unseen.empty() && chance(0.8) ? unseen : games;
            int number = pool[size_t(rng() % pool.size())];
            eng::ui::Button* b = findButton(scene, kButtonTagBase + number);
            if (!b || !shownOnScreen(b)) return "";
            eng::Vec2 c = worldCentre(b);
            if (c.y < kListBottom || c.y > kListTop) {
                // Scroll the list toward the button first; the tap comes on a later try.
                float dy = std::clamp(500.f - c.y, -700.f, 700.f);
                std::snprintf(buf, sizeof buf, "drag 320 %.1f 320 %.1f 0.30", 500 - dy / 2, 500 + dy / 2);
                return buf;
            }
            return tapAt(c);
        }
        bool inGame = false;
        for (int n : games) inGame = inGame || current == GameTable::find(n)->sceneClass;
        if (inGame && chance(0.5)) return "key back";
        std::vector<eng::Node*> targets;
        collectSprites(scene, targets);
        for (size_t tries = 0; tries < 4 && !targets.empty(); ++tries) {
            eng::Node* n = targets[size_t(rng() % targets.size())];
            eng::Vec2 c = worldCentre(n);
            if (onScreen(c)) return tapAt(c);
        }
        return "";
    };

    unsigned long long done = 0;  // events so far, for the lines printed
    // A line per scene entered and the dialogs opened, taken from the harness's own output.
    auto drain = [&] {
        for (const std::string& out : h.output()) {
            size_t p = out.find(' ');
            if (p == std::string::npos) continue;
            std::string_view rest = std::string_view(out).substr(p + 1);
            if (rest.rfind("scene ", 0) == 0) {
                current = std::string(rest.substr(6));
                ++result.sceneEntries;
                result.scenes.insert(current);
                if (current == "GrownUpCorner") ++result.grownUp.cornerEntries;
                std::snprintf(buf, sizeof buf, " monkey entered %s after %llu events", current.c_str(), done);
                print(out.substr(0, p) + buf);
            } else if (rest.rfind("error ", 0) == 0 || rest.rfind("stats ", 0) == 0) {
                if (rest[0] == 'e') ++result.errors;
                print(out);
            } else if (rest == "host showExitDialog") {
                ++result.grownUp.exitOpened;
            } else if (rest == "host OpenKeyBackDialog") {
                ++result.grownUp.backOpened;
            }
        }
        h.clearOutput();
    };
    GrownUp grownUp{h, result, current, drain, print, std::mt19937_64(seed ^ 0x6772776e7570ull), {}};

    const std::vector<std::string> targets = monkeyTargetScenes();
    bool visitedAll = false;
    for (unsigned long long i = 0; i < events && !h.exitRequested() && !stopRequested(); ++i) {
        done = i + 1;
        if (options.grownUp && (h.dialogOpen() || grownUp.chance(grownUp.chanceHere()))) {
            grownUp.act();
            result.events = i + 1;
            drain();
            continue;
        }
        if (h.dialogOpen()) {
            // Never leave the app; the back dialog is answered either way.
            run(h.dialogKindIsExit() || chance(0.5) ? "dialog no" : "dialog yes");
        }
        double x = uniform(0, 640), y = uniform(0, 1136), kind = uniform(0, 1);
        std::string line;
        if (kind < 0.05) line = aimedEvent();
        if (!line.empty()) {
        } else if (kind < 0.62) {
            std::snprintf(buf, sizeof buf, "tap %.1f %.1f", x, y);
        } else if (kind < 0.80) {
            std::snprintf(buf, sizeof buf, "drag %.1f %.1f %.1f %.1f %.2f", x, y, uniform(0, 640), uniform(0, 1136),
                          uniform(0.05, 0.3));
        } else if (kind < 0.86) {
            // A long press: held 0.5 to 0.8 s.
            std::snprintf(buf, sizeof buf, "down %.1f %.1f", x, y);
            run(buf);
            h.frames(int(uniform(30, 48)));
            std::snprintf(buf, sizeof buf, "up %.1f %.1f", x, y);
        } else if (kind < 0.96) {
            std::snprintf(buf, sizeof buf, "key back");
        } else {
            run("background");
            h.frames(int(uniform(1, 10)));
            std::snprintf(buf, sizeof buf, "foreground");
        }
        run(line.empty() ? std::string(buf) : line);
        // Children tap fast; a short gap also keeps 20,000 events affordable under the sanitizers.
        h.frames(int(uniform(1, 7)));
        result.events = i + 1;
        drain();
        // Once: from here every scene has loaded what it uses (a soak judges memory after it).
        if (!visitedAll && result.scenes.size() >= targets.size() &&
            std::all_of(targets.begin(), targets.end(), [&](const std::string& t) { return result.scenes.count(t) > 0; })) {
            visitedAll = true;
            std::snprintf(buf, sizeof buf, "%.3f monkey visited every scene after %llu events", h.time(), i + 1);
            print(buf);
        }
    }
    for (const std::string& s : targets)
        if (!result.scenes.count(s)) result.missing.push_back(s);
    std::string names, missing;
    for (const auto& s : result.scenes) names += (names.empty() ? "" : ",") + s;
    for (const auto& s : result.missing) missing += (missing.empty() ? "" : ",") + s;
    std::snprintf(buf, sizeof buf, "%.3f monkey summary events=%llu seed=%llu scene_entries=%llu distinct_scenes=%zu errors=%llu",
                  h.time(), result.events, seed, result.sceneEntries, result.scenes.size(), result.errors);
    std::string grownUpPart;
    if (options.grownUp) {
        const GrownUpCounts& c = result.grownUp;
        if (c.exitOpened == 0 || c.exitAnswered == 0) result.unreached.push_back("exit_dialog");
        if (c.backOpened == 0 || c.backAnswered == 0) result.unreached.push_back("back_dialog");
        if (c.cornerEntries == 0) result.unreached.push_back("corner");
        std::string unreached;
        for (const auto& s : result.unreached) unreached += (unreached.empty() ? "" : ",") + s;
        char counts[400];
        std::snprintf(counts, sizeof counts,
                      " exit_dialog_opened=%llu exit_dialog_answered=%llu back_dialog_opened=%llu back_dialog_answered=%llu"
                      " gate_opened=%llu wrong_keys=%llu corner_entries=%llu corner_actions=%llu faults=%llu unreached=%s",
                      c.exitOpened, c.exitAnswered, c.backOpened, c.backAnswered, c.gateOpened, c.wrongKeys,
                      c.cornerEntries, c.cornerActions, c.faults, unreached.empty() ? "none" : unreached.c_str());
        grownUpPart = counts;
    }
    print(std::string(buf) + grownUpPart + " scenes=" + names + " missing=" + (missing.empty() ? "none" : missing));
    return result;
}

}  // namespace host
