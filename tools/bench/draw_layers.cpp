// Where a scene's fill goes: the area each node queues for drawing (after hidden-area removal),
// in screens per drawn frame, largest first. Runs the tour's interaction for a span so the
// figures add up to the tour's overdraw (over the scene's own frames: it stops where the
// interaction leads to another scene), or one still frame with --seconds 0. --frames also
// prints each drawn frame's scene, draw calls and overdraw (which frames make a scene's figure).
//   draw_layers SCENE [--seconds S] [--frames] [--assets DIR]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Classes/shell/GameTable.h"
#include "Interaction.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "host/Harness.h"

namespace {

void describe(eng::Node* n, const std::string& parent, std::map<const void*, std::string>& names) {
    std::string text = n->getDescriptionText();
    std::string name = std::string(n->getDescriptionType()) + (text.empty() ? "" : " \"" + text + "\"");
    // Nodes without a picture of their own are told apart by the sprite they hang from.
    if (text.empty() && !parent.empty()) name += " under " + parent;
    names[n] = name;
    // A button's picture is drawn by hand, not as a child.
    if (auto* b = dynamic_cast<eng::ui::Button*>(n))
        if (eng::Sprite* pic = b->getCurrentPicture())
            names[pic] = "Button \"" + pic->getDescriptionText() + "\"";
    for (eng::Node* c : n->getChildren()) describe(c, text.empty() ? parent : name, names);
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene, assets = TOYPHONE_ASSET_DIR;
    int seconds = 10;
    bool perFrame = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) seconds = std::atoi(argv[++i]);
        else if (a == "--assets" && i + 1 < argc) assets = argv[++i];
        else if (a == "--frames") perFrame = true;
        else if (scene.empty() && a[0] != '-') scene = a;
        else scene.clear(), i = argc;
    }
    if (scene.empty() || seconds < 0) {
        std::fprintf(stderr, "usage: draw_layers SCENE [--seconds S] [--frames] [--assets DIR]\n");
        return 2;
    }
    host::HarnessOptions opt;
    opt.assetRoot = assets;
    opt.keepOutput = false;
    std::string shown = "MainScreen";  // the scene the last "scene" output line named
    host::Harness h(opt, [&shown](const std::string& l) {
        const size_t at = l.find(" scene ");
        if (at != std::string::npos) shown = l.substr(at + 7);
    });
    std::string err;
    if (!h.start(&err)) {
        std::fprintf(stderr, "draw_layers: %s\n", err.c_str());
        return 1;
    }
    auto line = [&](const std::string& l) {
        if (!h.runLine(l, 0, &err)) {
            std::fprintf(stderr, "draw_layers: %s (%s)\n", err.c_str(), l.c_str());
            std::exit(2);
        }
    };
    h.frames(1);
    if (scene != "MainScreen") {
        std::string open = "scene " + scene;
        for (const GameEntry& g : GameTable::games())
            if (g.factory && scene == g.sceneClass) open = "game " + std::to_string(g.number);
        line(open);
    }

    eng::Renderer& r = eng::Renderer::instance();
    std::vector<eng::Renderer::DrawnPart> log;
    std::map<std::string, double> byName;
    double screenArea = 0;
    int drawn = 0;
    const std::string measured = scene;
    auto left = [&] { return shown != measured && drawn > 0; };
    auto frames = [&](int n) {
        for (int i = 0; i < n && !left(); ++i) {
            log.clear();
            r.setDrawLog(&log);
            h.frames(1);
            r.setDrawLog(nullptr);
            eng::Director* d = eng::Director::getInstance();
            if (!d->lastFrameDrawn() || !d->getRunningScene() || left()) continue;
            ++drawn;
            std::map<const void*, std::string> names;
            describe(d->getRunningScene(), "", names);
            const eng::Size s = d->getWinSize();
            screenArea = double(s.width) * double(s.height);
            double frameArea = 0;
            for (const auto& part : log) {
                auto it = names.find(part.source);
                byName[it == names.end() ? "(not in the scene: transition or overlay)" : it->second] += part.area;
                frameArea += part.area;
            }
            if (perFrame)
                std::printf("frame %d scene=%s draw_calls=%u overdraw=%.3f\n", drawn, shown.c_str(), r.drawCalls(),
                            frameArea / screenArea);
        }
    };
    if (seconds == 0) {
        line("frames 60");  // settled; the next frame is drawn again below
        frames(1);
    }
    for (int s = 0; s < seconds; ++s)
        bench::interactOneSecond(
            [&](const std::string& l) {
                if (left()) return;
                line(l);
                if (h.dialogOpen()) line("dialog no");
            },
            frames, s);
    std::vector<std::pair<double, std::string>> rows;
    double total = 0;
    for (const auto& [name, area] : byName) {
        rows.push_back({area, name});
        total += area;
    }
    std::sort(rows.rbegin(), rows.rend());
    const double per = drawn && screenArea > 0 ? 1.0 / (drawn * screenArea) : 0;
    std::printf("draw_layers scene=%s frames_drawn=%d overdraw=%.3f%s\n", scene.c_str(), drawn, total * per,
                left() ? (" (interaction led to " + shown + ")").c_str() : "");
    for (const auto& [area, name] : rows)
        if (area * per >= 0.0005) std::printf("  %.3f %s\n", area * per, name.c_str());
    return 0;
}
