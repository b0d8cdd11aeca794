#include "host/Monkey.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "Classes/shell/GameTable.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "engine/ui/Button.h"
#include "host/Harness.h"
#include "host/StopSignal.h"

namespace host {

namespace {

constexpr const char* kPicker = "LevelScreen";
constexpr int kButtonTagBase = 100;  // the picker's button of game N carries tag 100 + N
// The picker's list shows buttons between these heights (design units).
constexpr float kListBottom = 90, kListTop = 900;

eng::Scene* settledScene() {
    eng::Scene* s = eng::Director::getInstance()->getRunningScene();
    if (dynamic_cast<eng::TransitionFade*>(s)) return nullptr;  // mid-fade: nothing to aim at
    return s;
}

eng::Vec2 worldCentre(eng::Node* n) {
    eng::Rect r = n->getBoundingBox();
    eng::Vec2 c(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    return n->getParent() ? n->getParent()->convertToWorldSpace(c) : c;
}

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
    if (!n->isVisible()) return;
    if (dynamic_cast<eng::Sprite*>(n) || dynamic_cast<eng::ui::Button*>(n)) out.push_back(n);
    for (eng::Node* c : n->getChildren()) collectSprites(c, out);
}

bool onScreen(const eng::Vec2& p) { return p.x >= 0 && p.x <= 640 && p.y >= 0 && p.y <= 1136; }

}  // namespace

std::vector<std::string> monkeyTargetScenes() {
    std::vector<std::string> names = {"MainScreen", "Loading_Screen", kPicker};
    for (const GameEntry& g : GameTable::games())
        if (g.factory) names.push_back(g.sceneClass);
    return names;
}

MonkeyResult runMonkey(Harness& h, unsigned long long events, unsigned long long seed,
                       const std::function<void(const std::string&)>& print) {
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

    const std::vector<std::string> targets = monkeyTargetScenes();
    bool visitedAll = false;
    for (unsigned long long i = 0; i < events && !h.exitRequested() && !stopRequested(); ++i) {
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
        // A line per scene entered, taken from the harness's own output.
        for (const std::string& out : h.output()) {
            size_t p = out.find(' ');
            if (p == std::string::npos) continue;
            std::string_view rest = std::string_view(out).substr(p + 1);
            if (rest.rfind("scene ", 0) == 0) {
                current = std::string(rest.substr(6));
                ++result.sceneEntries;
                result.scenes.insert(current);
                std::snprintf(buf, sizeof buf, " monkey entered %s after %llu events", current.c_str(), i + 1);
                print(out.substr(0, p) + buf);
            } else if (rest.rfind("error ", 0) == 0 || rest.rfind("stats ", 0) == 0) {
                if (rest[0] == 'e') ++result.errors;
                print(out);
            }
        }
        h.clearOutput();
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
    print(std::string(buf) + " scenes=" + names + " missing=" + (missing.empty() ? "none" : missing));
    return result;
}

}  // namespace host
