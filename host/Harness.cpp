#include "host/Harness.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/Image.h"
#include "engine/core/LocalClock.h"
#include "engine/scene/Node.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/platform/SdlGLView.h"
#include "engine/input/Touch.h"
#include "engine/core/Trace.h"
#include "engine/scene/TransitionFade.h"
#include "host/GameHooks.h"
#include "host/HostDialog.h"
#include "host/ScriptLine.h"
#include "host/StopSignal.h"

namespace host {

namespace {
// The fixed time passed to each update, however long the frame really took. It has to agree with
// the 60 in Impl::now and framesFor, or printed times and waits would drift from the game's own
// time.
constexpr float kFrame = 1.f / 60;

std::string fmt3(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}
std::string fmt2(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    // A tiny negative such as -0.004 prints as "-0.00"; dropping the sign keeps dumps of equal
    // layouts equal as text.
    if (std::string(buf) == "-0.00") return "0.00";
    return buf;
}
// Nearest-rank percentile; sorts in place (the caller's samples are scratch by then).
double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // The rank counts from 1 and the index from 0. With 4 samples and p = 0.5 the rank is 2, so
    // index 1 is returned; with 10 samples and p = 0.99 the rank is 10, the largest sample.
    size_t i = size_t(std::ceil(p * double(v.size())));
    if (i > 0) --i;
    return v[std::min(i, v.size() - 1)];
}
using Clock = std::chrono::steady_clock;
double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}
// Taken during static initialisation, as close to the program's start as we can get.
const Clock::time_point kProcessStart = Clock::now();

double rssMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second field of statm is the resident size in pages, turned into megabytes below
        // through the page size. If the file cannot be opened or read, the result is 0.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
double rssPeakMb() {
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    // Linux gives ru_maxrss in kilobytes, so one division by 1024 yields megabytes.
    return double(ru.ru_maxrss) / 1024.0;
}
}  // namespace

struct Harness::Impl {
    Harness* self;
    HarnessOptions opt;
    OutputSink sink;
    eng::SdlGLView* view = nullptr;
    eng::Application* app = nullptr;
    uint64_t frame = 0;
    // Finger n is touch id n - 1 (the mouse's id on the desktop is 0, as finger 1's).
    struct Finger {
        eng::Touch touch;
        float x = 0, y = 0;  // design units, where it last was
        bool down = false;
    };
    Finger fingers[kMaxFingers];
    bool inBackground = false;
    bool exitRequested = false;
    HostDialog dialog;
    // Frame times for --stats: the whole run, and the window since the last `stats` line.
    std::vector<double> updateMs, drawMs, windowUpdateMs, windowDrawMs;
    // Frames in which a scene was made (by input, a callback, a fade or a script line): counted
    // with their slowest whole frame time, kept apart so the figures above are those of running
    // scenes.
    struct SceneChanges {
        size_t frames = 0;
        double slowestMs = 0;
        void add(double ms) {
            ++frames;
            slowestMs = std::max(slowestMs, ms);
        }
    } changes, windowChanges;
    uint64_t scenesMade = 0;
    // Draw figures of the frames in the window: frames actually drawn, and their draw calls,
    // texture binds and overdraw (drawn area over the screen's).
    struct DrawCounts {
        unsigned long drawn = 0, calls = 0, binds = 0;
        double screens = 0;
    } windowDraw;
    double pendingInputMs = 0;  // input handled between frames counts toward the next update
    bool firstFrameDrawn = false;

    // Frame 90 is 1.5 s, whatever the real speed of the run.
    double now() const { return double(frame) / 60.0; }

    // Builds one output line as time, kind and detail, for example "1.500 host exit". An empty
    // detail adds no trailing space. The line is stored when keepOutput is set and passed to the
    // sink if there is one.
    void emit(std::string_view kind, std::string_view detail) {
        std::string line = fmt3(now());
        line += ' ';
        line.append(kind);
        if (!detail.empty()) {
            line += ' ';
            line.append(detail);
        }
        if (opt.keepOutput) self->_output.push_back(line);
        if (sink) sink(line);
    }

    eng::Vec2 toPixels(float x, float y) const {
        // Design units (origin bottom-left) to device pixels (origin top-left) through the fit.
        eng::Size fs = view->getFrameSize();
        // On a 320 x 568 frame the design point (320, 800) becomes x = 160 and y = 568 - 400 =
        // 168. The subtraction flips the y axis.
        return eng::Vec2(x * fs.width / 640.f, fs.height - y * fs.height / 1136.f);
    }

    // Draws the current frame into an off-screen target of the device size and saves it, so a
    // shot never depends on the window's own framebuffer.
    bool saveShot(const std::string& path, std::string& why) {
        eng::Size fs = view->getFrameSize();
        int w = int(fs.width), h = int(fs.height);
        eng::RenderTexture* rt = eng::RenderTexture::create(w, h);
        if (!rt) {
            why = "cannot make an off-screen target of " + std::to_string(w) + " x " + std::to_string(h);
            return false;
        }
        eng::Size design = eng::Director::getInstance()->getWinSize();
        eng::Renderer& r = eng::Renderer::instance();
        r.setProjectionOrtho(design.width, design.height);
        rt->setKeepMatrix(true);
        rt->setVirtualViewport(eng::Vec2::ZERO, eng::Rect(0, 0, design.width, design.height),
                               eng::Rect(0, 0, float(w), float(h)));
        rt->beginWithClear(0, 0, 0, 1);
        eng::Director* d = eng::Director::getInstance();
        if (d->getRunningScene()) d->getRunningScene()->visit(r, eng::Affine::IDENTITY, true);
        if (d->getOverlay()) d->getOverlay()->visit(r, eng::Affine::IDENTITY, true);
        rt->end();
        std::vector<unsigned char> rows(size_t(w) * size_t(h) * 4), top(rows.size());
        if (!rt->readPixels(0, 0, w, h, rows.data())) {
            why = "cannot read the pixels back";
            return false;
        }
        size_t stride = size_t(w) * 4;
        for (int y = 0; y < h; ++y)
            std::copy(rows.begin() + long(size_t(h - 1 - y) * stride), rows.begin() + long(size_t(h - y) * stride),
                      top.begin() + long(size_t(y) * stride));
        return eng::Image::savePng(path, w, h, top.data(), &why);
    }

    void step() {
        eng::Director* d = eng::Director::getInstance();
        if (!inBackground) {
            auto t0 = Clock::now();
            d->updateFrame(kFrame);
            eng::Renderer& r = eng::Renderer::instance();
            r.resetStats();
            auto t1 = Clock::now();
            d->drawFrame();
            // Every frame counted is drawn: without a finish the off-screen driver keeps queueing
            // frames it never rasterises (memory grows without end), and the draw figure would
            // leave out the rasterising it started.
            glFinish();
            auto t2 = Clock::now();
            if (opt.stats) {
                double u = msBetween(t0, t1) + pendingInputMs, dr = msBetween(t1, t2);
                if (eng::Scene::madeCount() != scenesMade) {
                    changes.add(u + dr);
                    windowChanges.add(u + dr);
                } else {
                    updateMs.push_back(u);
                    drawMs.push_back(dr);
                    windowUpdateMs.push_back(u);
                    windowDrawMs.push_back(dr);
                }
                if (d->lastFrameDrawn()) {
                    eng::Size design = d->getWinSize();
                    ++windowDraw.drawn;
                    windowDraw.calls += r.drawCalls();
                    windowDraw.binds += r.textureBinds();
                    windowDraw.screens += r.drawnArea() / double(design.width * design.height);
                }
                if (!firstFrameDrawn) emit("stats", "first_frame_ms=" + fmt3(msBetween(kProcessStart, t2)));
            }
            firstFrameDrawn = true;
        }
        scenesMade = eng::Scene::madeCount();
        pendingInputMs = 0;
        ++frame;
    }

    // Times an input dispatch for the stats' update figure.
    template <class F>
    void input(F&& dispatch) {
        // Without stats the dispatch runs untimed, and pendingInputMs stays at 0.
        if (!opt.stats) {
            dispatch();
            return;
        }
        auto t0 = Clock::now();
        dispatch();
        pendingInputMs += msBetween(t0, Clock::now());
    }

    std::string statsFigures(std::vector<double>& update, std::vector<double>& draw, const SceneChanges& change) {
        char buf[320];
        size_t n = update.size() + change.frames;
        double u50 = percentile(update, 0.5), u99 = percentile(update, 0.99);
        double d50 = percentile(draw, 0.5), d99 = percentile(draw, 0.99);
        std::snprintf(buf, sizeof buf,
                      "frames=%zu update_ms_p50=%.3f update_ms_p99=%.3f draw_ms_p50=%.3f draw_ms_p99=%.3f "
                      "scene_change_frames=%zu scene_change_ms_max=%.3f",
                      n, u50, u99, d50, d99, change.frames, change.slowestMs);
        return buf;
    }

    std::string drawFigures() {
        char buf[160];
        // At least 1, so a window with no drawn frame gives averages of 0 instead of dividing by
        // zero. 120 draw calls over 60 drawn frames print as 2.0.
        double n = double(std::max<unsigned long>(1, windowDraw.drawn));
        std::snprintf(buf, sizeof buf, " frames_drawn=%lu draw_calls=%.1f texture_binds=%.1f overdraw=%.2f",
                      windowDraw.drawn, double(windowDraw.calls) / n, double(windowDraw.binds) / n,
                      windowDraw.screens / n);
        // Reading the figures starts a new window, so a second call straight away reports zeros.
        windowDraw = DrawCounts{};
        return buf;
    }
};

Harness::Harness(const HarnessOptions& options, OutputSink sink) : _impl(std::make_unique<Impl>()) {
    _impl->self = this;
    _impl->opt = options;
    _impl->sink = std::move(sink);
}

// The trace sink and the host callbacks hold a reference to Impl, so they are removed before it is
// destroyed.
Harness::~Harness() {
    eng::Trace::resetSink();
    eng::HostBridge::clear();
}

double Harness::time() const { return _impl->now(); }

bool Harness::start(std::string* error) {
    Impl& m = *_impl;
#ifndef __EMSCRIPTEN__
    // A browser page draws through its own canvas (the benchmark's tour runs there too).
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
#endif
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Trace::setSink([&m](std::string_view kind, std::string_view detail) { m.emit(kind, detail); });
    eng::Random::seed(m.opt.seed);
    if (!m.opt.assetRoot.empty()) eng::FileUtils::instance().setAssetRoot(m.opt.assetRoot);
    if (m.opt.launchGame) loadSettings(m.opt.settingsPath);
    // The title's pictures decode while the GL starts; the workers are joined however this ends.
    StartupPrefetch prefetch(m.opt.launchGame);
    eng::Director* d = eng::Director::getInstance();
    if (!d->getOpenGLView()) {
        std::string why;
        m.view = eng::SdlGLView::create("toyphone", m.opt.screenWidth, m.opt.screenHeight, true, &why);
        if (!m.view) {
            if (error) *error = why;
            return false;
        }
        d->setOpenGLView(m.view);
        m.view->release();
        if (!eng::Renderer::instance().initGL()) {
            if (error) *error = "cannot set up the renderer";
            return false;
        }
    } else {
        m.view = static_cast<eng::SdlGLView*>(d->getOpenGLView());
        m.view->resize(m.opt.screenWidth, m.opt.screenHeight);
    }
    // Answered by its buttons or a `dialog` line: a yes to the back dialog presses back.
    m.dialog.setOnAnswer([&m](HostDialog::Kind kind, bool yes) {
        if (!yes) return;
        if (kind == HostDialog::Kind::Back) {
            pressBackKey();
        } else {
            m.emit("host", "exit");
            m.exitRequested = true;
        }
    });
    eng::HostBridge::registerStaticMethod("ToyPhoneHost", "OpenKeyBackDialog", "()V", [&m] {
        m.emit("host", "OpenKeyBackDialog");
        m.dialog.open(HostDialog::Kind::Back);
    });
    eng::HostBridge::registerStaticMethod("ToyPhoneHost", "showExitDialog", "()V", [&m] {
        m.emit("host", "showExitDialog");
        m.dialog.open(HostDialog::Kind::Exit);
    });
    registerGameScenes();
    if (m.opt.launchGame) {
        m.app = onLibraryLoaded();
        m.app->initGLContextAttrs();
        m.app->applicationDidFinishLaunching();
    }
    if (!m.opt.startScene.empty()) {
        eng::Scene* s = eng::SceneRegistry::instance().create(m.opt.startScene);
        if (!s) {
            if (error) *error = "unknown scene " + m.opt.startScene;
            return false;
        }
        eng::Director::getInstance()->replaceScene(s);
    }
    return true;
}

void Harness::frames(int n) {
    // The exit and stop flags are checked before each step, so a long wait ends within a frame of
    // either. A count of zero or less runs nothing.
    for (int i = 0; i < n && !_impl->exitRequested && !stopRequested(); ++i) _impl->step();
}

void Harness::touchDown(float x, float y) { touchDown(1, x, y); }
void Harness::touchMove(float x, float y) { touchMove(1, x, y); }
void Harness::touchUp(float x, float y) { touchUp(1, x, y); }

// In the background the app gets no touches, as on a phone: they would act only after it came
// back.
void Harness::touchDown(int finger, float x, float y) {
    Impl& m = *_impl;
    if (finger < 1 || finger > kMaxFingers || m.inBackground) return;
    Impl::Finger& f = m.fingers[finger - 1];
    // A finger put down again without lifting: the system has lost the first touch, so it is
    // cancelled (no lift, no tap) and nothing stays claimed.
    if (f.down) m.input([&f] { eng::EventDispatcher::instance().dispatchTouchCancelled(&f.touch); });
    auto p = m.toPixels(x, y);
    f.x = x;
    f.y = y;
    f.touch = eng::Touch();
    f.touch.setTouchInfo(finger - 1, p.x, p.y);
    f.down = true;
    m.input([&f] { eng::EventDispatcher::instance().dispatchTouchBegan(&f.touch); });
}

void Harness::touchMove(int finger, float x, float y) {
    Impl& m = *_impl;
    if (finger < 1 || finger > kMaxFingers || !m.fingers[finger - 1].down || m.inBackground) return;
    Impl::Finger& f = m.fingers[finger - 1];
    auto p = m.toPixels(x, y);
    f.x = x;
    f.y = y;
    f.touch.setTouchInfo(finger - 1, p.x, p.y);
    m.input([&f] { eng::EventDispatcher::instance().dispatchTouchMoved(&f.touch); });
}

void Harness::touchUp(int finger, float x, float y) {
    Impl& m = *_impl;
    if (finger < 1 || finger > kMaxFingers || !m.fingers[finger - 1].down || m.inBackground) return;
    Impl::Finger& f = m.fingers[finger - 1];
    auto p = m.toPixels(x, y);
    f.touch.setTouchInfo(finger - 1, p.x, p.y);
    f.down = false;
    m.input([&f] { eng::EventDispatcher::instance().dispatchTouchEnded(&f.touch); });
}

namespace {
// Emits one line for the node and then recurses into its children, indenting two spaces per level.
void dumpNode(Harness::Impl& m, eng::Node* n, int depth) {
    char buf[640];
    std::string text = n->getDescriptionText();
    std::string indent(size_t(depth) * 2, ' ');
    eng::Size sz = n->getContentSize();
    // The temporary strings from fmt2 live until this call ends, so their c_str pointers are valid
    // here. Output beyond the buffer is cut off.
    std::snprintf(buf, sizeof buf,
                  "%s%s \"%s\" tag=%d pos=(%s,%s) anchor=(%s,%s) scale=(%s,%s) rot=%s opacity=%d "
                  "color=(%d,%d,%d) visible=%d z=%d actions=%zu size=(%s,%s)",
                  indent.c_str(), n->getDescriptionType(), text.c_str(), n->getTag(), fmt2(n->getPositionX()).c_str(),
                  fmt2(n->getPositionY()).c_str(), fmt2(n->getAnchorPoint().x).c_str(),
                  fmt2(n->getAnchorPoint().y).c_str(), fmt2(n->getScaleX()).c_str(), fmt2(n->getScaleY()).c_str(),
                  fmt2(n->getRotation()).c_str(), int(n->getOpacity()), n->getColor().r, n->getColor().g,
                  n->getColor().b, n->isVisible() ? 1 : 0, n->getLocalZOrder(), n->getNumberOfRunningActions(),
                  fmt2(sz.width).c_str(), fmt2(sz.height).c_str());
    m.emit("dump", buf);
    // Sorts first, so children are listed in the engine's sorted order even if no frame has run
    // since they were added.
    n->sortAllChildren();
    for (eng::Node* c : n->getChildren()) dumpNode(m, c, depth + 1);
}

// What each script command does, the line already parsed and range-checked. A handler returns
// false for a line that cannot run, with `why` saying what is wrong.
struct ScriptAction {
    const char* name;
    bool (*run)(Harness::Impl& m, const ScriptLine& line, std::string& why);
};

// Rounds to the nearest frame: 0.5 s gives 30 frames, and 0.008 s gives 0.48, so none.
int framesFor(double seconds) { return int(std::lround(seconds * 60.0)); }

bool cmdWait(Harness::Impl& m, const ScriptLine& l, std::string&) {
    m.self->frames(framesFor(l.number[0]));
    return true;
}
bool cmdFrames(Harness::Impl& m, const ScriptLine& l, std::string&) {
    m.self->frames(int(l.number[0]));
    return true;
}
// The touch commands name a finger first or not at all (finger 1); `at` is where the rest start.
int fingerOf(const ScriptLine& l, size_t plainArgs, size_t& at) {
    at = l.args.size() > plainArgs ? 1 : 0;
    return at ? int(l.number[0]) : 1;
}
bool cmdTap(Harness::Impl& m, const ScriptLine& l, std::string&) {
    size_t at = 0;
    const int finger = fingerOf(l, 2, at);
    float x = float(l.number[at]), y = float(l.number[at + 1]);
    m.self->touchDown(finger, x, y);
    m.self->frames(1);
    m.self->touchUp(finger, x, y);
    return true;
}
template <void (Harness::*touch)(int, float, float)>
bool cmdTouch(Harness::Impl& m, const ScriptLine& l, std::string&) {
    size_t at = 0;
    const int finger = fingerOf(l, 2, at);
    (m.self->*touch)(finger, float(l.number[at]), float(l.number[at + 1]));
    return true;
}
bool cmdDrag(Harness::Impl& m, const ScriptLine& l, std::string&) {
    size_t at = 0;
    const int finger = fingerOf(l, 5, at);
    const double* f = l.number + at;
    int n = std::max(1, framesFor(f[4]));
    m.self->touchDown(finger, float(f[0]), float(f[1]));
    for (int i = 1; i <= n && !stopRequested(); ++i) {
        double k = double(i) / double(n);
        m.self->touchMove(finger, float(f[0] + (f[2] - f[0]) * k), float(f[1] + (f[3] - f[1]) * k));
        m.self->frames(1);
    }
    m.self->touchUp(finger, float(f[2]), float(f[3]));
    return true;
}
bool cmdKey(Harness::Impl& m, const ScriptLine&, std::string&) {
    if (m.inBackground) return true;  // as touches
    if (m.dialog.isOpen()) {
        // The back key closes an open host dialog, like a phone's.
        m.dialog.close();
    } else {
        m.input([] { pressBackKey(); });
    }
    return true;
}
bool cmdBackground(Harness::Impl& m, const ScriptLine&, std::string&) {
    if (!m.inBackground) {
        m.inBackground = true;
        if (m.app) m.app->applicationDidEnterBackground();
    }
    return true;
}
bool cmdForeground(Harness::Impl& m, const ScriptLine&, std::string&) {
    if (m.inBackground) {
        m.inBackground = false;
        if (m.app) m.app->applicationWillEnterForeground();
    }
    return true;
}
bool cmdGame(Harness::Impl&, const ScriptLine& l, std::string& why) {
    if (!openGameByNumber(int(l.number[0]))) {
        why = "no game " + l.args[0] + " in this build";
        return false;
    }
    return true;
}
bool cmdScene(Harness::Impl&, const ScriptLine& l, std::string& why) {
    if (!eng::SceneRegistry::instance().has(l.args[0])) {
        why = "unknown scene " + l.args[0];
        return false;
    }
    // Built once the running scene has ended, as the game's own scene changes are: the two
    // never hold their pictures at the same time.
    const std::string name = l.args[0];
    eng::Director::getInstance()->replaceSceneBuiltLater([name] { return eng::SceneRegistry::instance().create(name); });
    return true;
}
bool cmdClock(Harness::Impl&, const ScriptLine& l, std::string&) {
    int minutes = int(l.number[0]);
    eng::LocalClock::pin(minutes / 60, minutes % 60);
    return true;
}
bool cmdDialog(Harness::Impl& m, const ScriptLine& l, std::string& why) {
    if (!m.dialog.isOpen()) {
        why = "no host dialog is open";
        return false;
    }
    m.dialog.answer(l.args[0] == "yes");
    return true;
}
// The figures since the previous `stats` line (or the start), for per-scene measuring.
bool cmdStats(Harness::Impl& m, const ScriptLine&, std::string& why) {
    if (!m.opt.stats) {
        why = "stats needs the --stats option";
        return false;
    }
    char mem[192];
    // The pictures' share of the memory: the driver holds each texture's pixels in ours. Every GL
    // texture alive (font pages, render targets, pictures held outside the cache) beside it.
    std::snprintf(mem, sizeof mem, " rss_mb=%.1f rss_peak_mb=%.1f picture_mb=%.1f gl_textures=%zu gl_texture_mb=%.1f",
                  rssMb(), rssPeakMb(), double(eng::TextureCache::instance().bytes()) / (1024.0 * 1024.0),
                  eng::Texture2D::liveTextures(), double(eng::Texture2D::liveStoredBytes()) / (1024.0 * 1024.0));
    m.emit("stats", "window " + m.statsFigures(m.windowUpdateMs, m.windowDrawMs, m.windowChanges) + m.drawFigures() + mem);
    m.windowUpdateMs.clear();
    m.windowDrawMs.clear();
    m.windowChanges = {};
    return true;
}
// The process's memory now, without --stats: no frame times are kept, so a long run's figures
// are its own.
bool cmdMemory(Harness::Impl& m, const ScriptLine&, std::string&) {
    char mem[96];
    // The kernel updates the peak lazily: it is never below what is resident now.
    const double rss = rssMb();
    std::snprintf(mem, sizeof mem, "rss_mb=%.1f rss_peak_mb=%.1f", rss, std::max(rss, rssPeakMb()));
    m.emit("memory", mem);
    return true;
}
bool cmdDump(Harness::Impl& m, const ScriptLine&, std::string&) {
    eng::Scene* s = eng::Director::getInstance()->getRunningScene();
    if (auto* t = dynamic_cast<eng::TransitionFade*>(s)) s = t->getInScene();
    if (s) dumpNode(m, s, 0);
    return true;
}
bool cmdShot(Harness::Impl& m, const ScriptLine& l, std::string& why) {
    const std::string& path = l.args[0];
    if (m.frame == 0) {
        why = "shot before the first frame: nothing is on the screen yet (wait or run frames first)";
        return false;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        why = "cannot write " + path + ": not a plain file";
        return false;
    }
    // Written beside the target under a short name and renamed over it, so a kill mid-write
    // leaves the previous picture whole, and a name only the target cannot have is reported as
    // the target's.
    const size_t slash = path.rfind('/');
    const std::string part = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".shot-" +
                             std::to_string(::getpid()) + ".part";
    std::string problem;
    bool saved = m.saveShot(part, problem);
    if (saved && std::rename(part.c_str(), path.c_str()) != 0) {
        saved = false;
        problem = std::strerror(errno);
    }
    if (!saved) {
        std::remove(part.c_str());
        why = "cannot write " + path + ": " + problem;
        return false;
    }
    return true;
}

const ScriptAction kActions[] = {
    {"wait", cmdWait},
    {"frames", cmdFrames},
    {"tap", cmdTap},
    {"down", cmdTouch<static_cast<void (Harness::*)(int, float, float)>(&Harness::touchDown)>},
    {"move", cmdTouch<static_cast<void (Harness::*)(int, float, float)>(&Harness::touchMove)>},
    {"up", cmdTouch<static_cast<void (Harness::*)(int, float, float)>(&Harness::touchUp)>},
    {"drag", cmdDrag},
    {"key", cmdKey},
    {"background", cmdBackground},
    {"foreground", cmdForeground},
    {"game", cmdGame},
    {"scene", cmdScene},
    {"clock", cmdClock},
    {"dialog", cmdDialog},
    {"stats", cmdStats},
    {"memory", cmdMemory},
    {"dump", cmdDump},
    {"shot", cmdShot},
};
}  // namespace

// Runs one script line and returns false with a numbered message if it cannot. A line with no
// command counts as success.
bool Harness::runLine(const std::string& rawLine, int lineNumber, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    ScriptLine line;
    std::string why;
    if (!parseScriptLine(rawLine, line, why)) return fail(why);
    if (line.command.empty()) return true;
    // Handled here instead of in the table, as it only passes its text to the output.
    if (line.command == "echo") {
        _impl->emit("echo", line.args[0]);
        return true;
    }
    for (const ScriptAction& a : kActions) {
        if (line.command != a.name) continue;
        if (a.run(*_impl, line, why)) return true;
        return fail(why);
    }
    return fail("unknown command \"" + line.command + "\"");
}

// Returns 0 at the end of the script or on an exit request, 2 for a bad or unreadable line, and
// 128 plus the signal number when stopped.
int Harness::runScript(ScriptReader& in) {
    std::string line, err;
    int n = 0;
    while (!_impl->exitRequested && !stopRequested()) {
        ScriptReader::Result r = in.next(line);
        if (r == ScriptReader::Result::End) break;
        if (r == ScriptReader::Result::Stopped) break;
        // Blank lines are counted too, so the number in an error matches the line's place in the
        // script.
        ++n;
        if (r == ScriptReader::Result::TooLong) {
            std::fprintf(stderr, "line %d: longer than %zu bytes\n", n, kMaxScriptLineBytes);
            return 2;
        }
        if (r == ScriptReader::Result::ReadError) {
            std::fprintf(stderr, "line %d: cannot read the script\n", n);
            return 2;
        }
        if (!runLine(line, n, &err)) {
            std::fprintf(stderr, "%s\n", err.c_str());
            return 2;
        }
    }
    // Checked after the loop, since a stop can end it from the condition or from the reader; it
    // takes precedence over the 0 below.
    if (stopRequested()) return stopForSignal();
    return 0;
}

int Harness::stopForSignal() {
    _impl->emit("host", std::string("stopped by ") + stopSignalName());
    // Follows the shell's convention for a process ended by a signal: SIGTERM, 15, gives 143.
    return 128 + stopSignal();
}

bool Harness::exitRequested() const { return _impl->exitRequested; }
bool Harness::dialogOpen() const { return _impl->dialog.isOpen(); }
bool Harness::dialogKindIsExit() const { return _impl->dialog.kind() == HostDialog::Kind::Exit; }

void Harness::finish() {
    Impl& m = *_impl;
    if (!m.opt.stats) return;
    char mem[48];
    std::snprintf(mem, sizeof mem, " rss_peak_mb=%.1f", rssPeakMb());
    m.emit("stats", m.statsFigures(m.updateMs, m.drawMs, m.changes) + mem);
}

}  // namespace host
