// Sprite stress: N moving, rotating sprites of one picture, drawn either through our engine
// (scene graph, scheduler, batching renderer) or through a plain SDL_Renderer loop drawing the
// same quads. Prints one line of frame-time figures; tools/bench/run.sh puts the two side by side.
// The fill is most of the cost. The engine fills less: a picture with transparent margins is
// drawn as its trimmed outline (found once, when it loads), and untinted batches skip the
// colour product; the plain loop fills every sprite's whole rectangle. A frame this long also
// goes to the driver in parts, so its rasteriser starts on the first sprites while the rest are
// still being sent; the plain loop hands over the frame only when it is presented. The plain
// loop given the picture's trimmed box (sdl-trimmed) fills only that box of each sprite.
//   sprite_stress engine|sdl|sdl-trimmed COUNT [FRAMES]
#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PictureShape.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "host/Harness.h"

namespace {

constexpr float kW = 640, kH = 1136, kSize = 48;
constexpr const char* kPicture = "Ind_Hand.png";

using Clock = std::chrono::steady_clock;
double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// The motion both loops share: bounce inside the screen, spin at a per-sprite rate.
struct Mover {
    float x, y, vx, vy, angle, spin;
    void step(float dt) {
        x += vx * dt;
        y += vy * dt;
        if (x < 0 || x > kW) vx = -vx;
        if (y < 0 || y > kH) vy = -vy;
        angle = std::fmod(angle + spin * dt, 360.f);
    }
};

std::vector<Mover> makeMovers(int n) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> u(0, 1);
    std::vector<Mover> m(static_cast<size_t>(n));
    for (Mover& s : m) s = {u(rng) * kW, u(rng) * kH, (u(rng) - 0.5f) * 400, (u(rng) - 0.5f) * 400, u(rng) * 360,
                            (u(rng) - 0.5f) * 360};
    return m;
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    size_t i = size_t(std::ceil(p * double(v.size())));
    return v[std::min(i > 0 ? i - 1 : 0, v.size() - 1)];
}

// CPU time (ms) of this thread and of all the others (the GL driver's workers). The machine's
// load stretches wall time but hardly CPU time, so these tell where a frame goes when it is busy.
struct ThreadCpu {
    double own = 0, others = 0;
};
ThreadCpu threadCpu() {
    ThreadCpu t;
    const double tick = 1000.0 / double(sysconf(_SC_CLK_TCK));
    const long self = long(syscall(SYS_gettid));
    DIR* d = opendir("/proc/self/task");
    if (!d) return t;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        char path[300], buf[1024];
        std::snprintf(path, sizeof path, "/proc/self/task/%s/stat", e->d_name);
        FILE* f = std::fopen(path, "r");
        if (!f) continue;
        size_t k = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        buf[k] = 0;
        // Fields after the command name, which is in parentheses and may hold spaces.
        const char* p = std::strrchr(buf, ')');
        unsigned long utime = 0, stime = 0;
        if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
            continue;
        (std::atol(e->d_name) == self ? t.own : t.others) += double(utime + stime) * tick;
    }
    closedir(d);
    return t;
}

void report(const char* loop, int n, const std::vector<double>& update, const std::vector<double>& draw,
            const ThreadCpu& before, const ThreadCpu& after) {
    std::vector<double> total(update.size());
    for (size_t i = 0; i < total.size(); ++i) total[i] = update[i] + draw[i];
    const double frames = double(total.size());
    std::printf("sprite_stress loop=%s sprites=%d frames=%zu update_ms_p50=%.3f draw_ms_p50=%.3f frame_ms_p50=%.3f "
                "frame_ms_p99=%.3f main_cpu_ms_per_frame=%.2f worker_cpu_ms_per_frame=%.2f\n",
                loop, n, total.size(), percentile(update, 0.5), percentile(draw, 0.5), percentile(total, 0.5),
                percentile(total, 0.99), (after.own - before.own) / frames, (after.others - before.others) / frames);
}

class StressLayer : public eng::Layer {
public:
    void fill(int n) {
        _movers = makeMovers(n);
        for (size_t i = 0; i < _movers.size(); ++i) {
            eng::Sprite* s = eng::Sprite::create(kPicture);
            s->setScale(kSize / s->getContentSize().width);
            addChild(s);
            _sprites.push_back(s);
        }
        update(0);
        scheduleUpdate();
    }
    void update(float dt) override {
        for (size_t i = 0; i < _movers.size(); ++i) {
            _movers[i].step(dt);
            _sprites[i]->setPosition(_movers[i].x, _movers[i].y);
            _sprites[i]->setRotation(_movers[i].angle);
        }
    }

    // Height over width of the picture, for the area the whole rectangles would fill.
    float pictureAspect() const {
        if (_sprites.empty()) return 1;
        eng::Size c = _sprites[0]->getContentSize();
        return c.width > 0 ? c.height / c.width : 1;
    }

private:
    std::vector<Mover> _movers;
    std::vector<eng::Sprite*> _sprites;
};

int runEngine(int n, int frames, const std::string& assets) {
    host::HarnessOptions opt;
    opt.launchGame = false;
    opt.stats = true;
    opt.assetRoot = assets;
    host::Harness h(opt, [](const std::string& line) {
        if (line.find(" error ") != std::string::npos) std::fprintf(stderr, "%s\n", line.c_str());
    });
    std::string err;
    if (!h.start(&err)) {
        std::fprintf(stderr, "sprite_stress: %s\n", err.c_str());
        return 1;
    }
    eng::Scene* scene = eng::Scene::create();
    auto* layer = new StressLayer();
    layer->init();
    layer->autorelease();
    scene->addChild(layer);
    layer->fill(n);
    eng::Director::getInstance()->runWithScene(scene);
    h.frames(30);  // warm-up: textures, buffers
    // Timed here rather than by the harness so that the total per frame is known.
    std::vector<double> update, draw;
    eng::Director* d = eng::Director::getInstance();
    double area = 0;
    const ThreadCpu cpu0 = threadCpu();
    for (int i = 0; i < frames; ++i) {
        eng::Renderer::instance().resetStats();
        auto t0 = Clock::now();
        d->updateFrame(1.f / 60);
        auto t1 = Clock::now();
        d->drawFrame();
        glFinish();
        auto t2 = Clock::now();
        update.push_back(ms(t0, t1));
        draw.push_back(ms(t1, t2));
        area += eng::Renderer::instance().drawnArea();
    }
    const ThreadCpu cpu1 = threadCpu();
    if (const char* shot = std::getenv("STRESS_SHOT")) h.runLine(std::string("shot ") + shot, 0, &err);
    const char* gl = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::printf("sprite_stress gl_renderer=\"%s\" engine_fill_screens=%.1f whole_rectangles_screens=%.1f\n",
                gl ? gl : "?", area / frames / double(kW * kH), double(n) * double(kSize) * double(kSize) *
                    double(layer->pictureAspect()) / double(kW * kH));
    report("engine", n, update, draw, cpu0, cpu1);
    return 0;
}

int runSdl(int n, int frames, const std::string& assets, bool trimmed) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");  // the same GL path as the engine
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // smooth sampling, as the engine does
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sprite_stress: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* w = SDL_CreateWindow("stress", 0, 0, int(kW), int(kH), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) {
        std::fprintf(stderr, "sprite_stress: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    std::string path = assets + "/" + kPicture;
    FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<unsigned char> bytes;
    if (f) {
        unsigned char buf[65536];
        for (size_t k; (k = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + k);
        std::fclose(f);
    }
    eng::Image img;
    std::string err;
    if (!img.initWithPngData(bytes.data(), bytes.size(), &err)) {
        std::fprintf(stderr, "sprite_stress: %s: %s\n", path.c_str(), err.c_str());
        return 1;
    }
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, img.width(), img.height());
    SDL_UpdateTexture(tex, nullptr, img.pixels().data(), img.width() * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    std::vector<Mover> movers = makeMovers(n);
    // The part of each sprite drawn: the whole rectangle, or the picture's box of visible texels
    // placed where it lies in it, turned about the sprite's centre.
    int bx = 0, by = 0, bw = img.width(), bh = img.height();
    if (trimmed) eng::PictureShape::drawnBox(img, bx, by, bw, bh);
    const SDL_Rect src{bx, by, bw, bh};
    const float k = kSize / float(img.width());
    const SDL_FPoint centre{(float(img.width()) / 2 - float(bx)) * k, (float(img.height()) / 2 - float(by)) * k};
    auto drawAll = [&] {
        for (const Mover& m : movers) {
            SDL_FRect dst{m.x - centre.x, (kH - m.y) - centre.y, float(bw) * k, float(bh) * k};
            SDL_RenderCopyExF(r, tex, &src, &dst, -double(m.angle), &centre, SDL_FLIP_NONE);
        }
    };
    std::vector<double> update, draw;
    ThreadCpu cpu0, cpu1;
    for (int i = 0; i < frames + 30; ++i) {
        if (i == 30) cpu0 = threadCpu();
        auto t0 = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        for (Mover& m : movers) m.step(1.f / 60);
        auto t1 = Clock::now();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);  // the engine clears to black too
        SDL_RenderClear(r);
        drawAll();
        SDL_RenderPresent(r);
        glFinish();
        auto t2 = Clock::now();
        if (i >= 30) {  // same warm-up as the engine loop
            update.push_back(ms(t0, t1));
            draw.push_back(ms(t1, t2));
        }
    }
    cpu1 = threadCpu();
    if (const char* shot = std::getenv("STRESS_SHOT")) {
        // Redraw the last frame and read it back before presenting, for a look at it.
        SDL_RenderClear(r);
        drawAll();
        std::vector<unsigned char> px(size_t(kW) * size_t(kH) * 4);
        if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ABGR8888, px.data(), int(kW) * 4) == 0)
            eng::Image::savePng(shot, int(kW), int(kH), px.data());
    }
    std::printf("sprite_stress sdl_renderer=%s filled_screens=%.1f\n", info.name,
                double(n) * double(bw) * double(bh) * double(k) * double(k) / double(kW * kH));
    report(trimmed ? "sdl-trimmed" : "sdl", n, update, draw, cpu0, cpu1);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string loop = argc > 1 ? argv[1] : "";
    if (argc < 3 || (loop != "engine" && loop != "sdl" && loop != "sdl-trimmed")) {
        std::fprintf(stderr, "usage: sprite_stress engine|sdl|sdl-trimmed COUNT [FRAMES] [ASSET_DIR]\n");
        return 2;
    }
    int n = std::atoi(argv[2]);
    int frames = argc > 3 ? std::atoi(argv[3]) : 300;
    std::string assets = argc > 4 ? argv[4] : TOYPHONE_ASSET_DIR;
    if (n <= 0 || frames <= 0) {
        std::fprintf(stderr, "sprite_stress: COUNT and FRAMES must be positive\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int rc = loop == "engine" ? runEngine(n, frames, assets) : runSdl(n, frames, assets, loop == "sdl-trimmed");
    std::fflush(stdout);
    std::_Exit(rc);
}
