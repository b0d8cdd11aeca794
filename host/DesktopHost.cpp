#include "host/DesktopHost.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "engine/core/Application.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/platform/SdlGLView.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/input/Touch.h"
#include "engine/core/Trace.h"
#include "host/FramePacer.h"
#include "host/GameHooks.h"
#include "host/HostDialog.h"

namespace host {

namespace {
bool isDir(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

std::string defaultAssetRoot(const char* argv0) {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe = n > 0 ? std::string(buf, size_t(n)) : std::string(argv0 ? argv0 : "");
    std::string dir = exe.substr(0, exe.find_last_of('/') == std::string::npos ? 0 : exe.find_last_of('/'));
    // The build folder's assets beside the program, then the installed data folder found from
    // the program's own place (so an unpacked or relocated prefix works), then ./assets.
    for (const std::string& c : {dir + "/assets", dir + "/../assets", dir + "/" TOYPHONE_DATA_FROM_PROGRAM,
                                 std::string("assets")})
        if (isDir(c)) return c;
    return "assets";
}

bool isKnownScene(const std::string& name) {
    registerGameScenes();
    return eng::SceneRegistry::instance().has(name);
}

namespace {
#ifndef __EMSCRIPTEN__
// The window size: the device screen asked for (or, without --screen, 90% of the desktop's
// height with the device's aspect), shrunk to fit 90% of the desktop.
void fitWindow(int& w, int& h, bool screenSet) {
    SDL_DisplayMode dm;
    if (SDL_GetDesktopDisplayMode(0, &dm) != 0 || dm.h <= 0) return;
    int maxH = dm.h * 9 / 10, maxW = dm.w * 9 / 10;
    if (!screenSet) {
        h = maxH;
        w = h * 640 / 1136;
    }
    if (h > maxH || w > maxW) {
        double k = std::min(double(maxH) / h, double(maxW) / w);
        w = int(w * k);
        h = int(h * k);
    }
}
#endif

// The host's two outward calls open its dialogs; a yes to the back dialog presses back.
void setUpBridge(HostDialog& dialog, bool& quit) {
    dialog.setOnAnswer([&quit](HostDialog::Kind kind, bool yes) {
        if (!yes) return;
        if (kind == HostDialog::Kind::Back)
            pressBackKey();
        else
            quit = true;
    });
    eng::HostBridge::registerStaticMethod("ToyPhoneHost", "OpenKeyBackDialog", "()V",
                                          [&dialog] { dialog.open(HostDialog::Kind::Back); });
    eng::HostBridge::registerStaticMethod("ToyPhoneHost", "showExitDialog", "()V",
                                          [&dialog] { dialog.open(HostDialog::Kind::Exit); });
}

// SDL events as the phone's: the mouse and the touchscreen as touches, Escape/Backspace as the
// back key (closing an open dialog), minimise/focus as background/foreground.
class EventTranslator {
public:
    EventTranslator(eng::SdlGLView* view, eng::Application* app, HostDialog& dialog, bool& quit, bool locked,
                    eng::SdlMixerAudioBackend* audio)
        : _view(view), _app(app), _dialog(dialog), _quit(quit), _locked(locked), _audio(audio) {}
    bool inBackground() const { return _background; }

    // Locked: the pointer hides after a few seconds without movement (a child taps, not points).
    void tick() {
        if (!_locked || !_pointerShown) return;
        if (SDL_GetTicks64() - _lastPointerMove >= kPointerHideMs) {
            SDL_ShowCursor(SDL_DISABLE);
            _pointerShown = false;
        }
    }

    void handle(const SDL_Event& e) {
        auto& disp = eng::EventDispatcher::instance();
        if (_locked && (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN)) pointerMoved();
        switch (e.type) {
            case SDL_QUIT:
                // Locked, a window manager's close (Alt+F4, a close button) is refused: leaving
                // goes through the exit dialog's hold.
                if (_locked)
                    eng::notice("desktop: close refused in the locked full screen; hold Yes in the exit dialog");
                else
                    _quit = true;
                break;
            case SDL_AUDIODEVICEREMOVED:
                if (!e.adevice.iscapture && _audio) _audio->deviceRemoved();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                _mouse = eng::Touch();
                _mouse.setTouchInfo(0, float(e.button.x) * pixelsPerPoint(), float(e.button.y) * pixelsPerPoint());
                _mouseDown = true;
                disp.dispatchTouchBegan(&_mouse);
                break;
            case SDL_MOUSEMOTION:
                if (!_mouseDown || e.motion.which == SDL_TOUCH_MOUSEID) break;
                _mouse.setTouchInfo(0, float(e.motion.x) * pixelsPerPoint(), float(e.motion.y) * pixelsPerPoint());
                disp.dispatchTouchMoved(&_mouse);
                break;
            case SDL_MOUSEBUTTONUP:
                if (!_mouseDown || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                _mouseDown = false;
                _mouse.setTouchInfo(0, float(e.button.x) * pixelsPerPoint(), float(e.button.y) * pixelsPerPoint());
                disp.dispatchTouchEnded(&_mouse);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: finger(e); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                SDL_Keycode k = e.key.keysym.sym;
                bool back = k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK;
                if (!back || e.key.repeat) break;
                if (_dialog.isOpen()) {
                    if (e.type == SDL_KEYUP) _dialog.close();
                    break;
                }
                disp.dispatchKey(eng::KeyCode::KEY_BACK, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_WINDOWEVENT: window(e); break;
            default: break;
        }
    }

private:
    static constexpr Uint64 kPointerHideMs = 3000;
    // Mouse positions come in window points; the view counts drawable pixels (more of them on a
    // high-density screen).
    float pixelsPerPoint() const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(_view->getWindow(), &ww, &wh);
        return ww > 0 ? _view->getFrameSize().width / float(ww) : 1.f;
    }
    void pointerMoved() {
        _lastPointerMove = SDL_GetTicks64();
        if (!_pointerShown) {
            SDL_ShowCursor(SDL_ENABLE);
            _pointerShown = true;
        }
    }
    void finger(const SDL_Event& e) {
        auto& disp = eng::EventDispatcher::instance();
        eng::Size fs = _view->getFrameSize();
        float x = e.tfinger.x * fs.width, y = e.tfinger.y * fs.height;
        int id = 1 + int(e.tfinger.fingerId & 0xffff);
        if (e.type == SDL_FINGERDOWN) {
            _fingers[e.tfinger.fingerId] = eng::Touch();
            _fingers[e.tfinger.fingerId].setTouchInfo(id, x, y);
            disp.dispatchTouchBegan(&_fingers[e.tfinger.fingerId]);
        } else if (_fingers.count(e.tfinger.fingerId)) {
            eng::Touch& t = _fingers[e.tfinger.fingerId];
            t.setTouchInfo(id, x, y);
            if (e.type == SDL_FINGERMOTION) {
                disp.dispatchTouchMoved(&t);
            } else {
                disp.dispatchTouchEnded(&t);
                _fingers.erase(e.tfinger.fingerId);
            }
        }
    }
    void window(const SDL_Event& e) {
#ifdef __EMSCRIPTEN__
        // A page goes to the background when its tab is hidden; focus moves to the page's own
        // buttons and the browser's bars while the game is still in view.
        const bool leaves = e.window.event == SDL_WINDOWEVENT_HIDDEN;
        const bool returns = e.window.event == SDL_WINDOWEVENT_SHOWN;
#else
        const bool leaves = e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
        const bool returns = e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
#endif
        if (leaves) {
            if (!_background) {
                _background = true;
                _app->applicationDidEnterBackground();
            }
        }
        if (returns) {
            if (_background) {
                _background = false;
                _app->applicationWillEnterForeground();
            }
        }
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) eng::Director::getInstance()->setNeedsRedraw();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int dw, dh;
            SDL_GL_GetDrawableSize(_view->getWindow(), &dw, &dh);
            _view->resize(dw, dh);
#ifdef __EMSCRIPTEN__
            // A tablet turned or a browser window resized: the phone keeps its shape.
            refitScreen(float(dw), float(dh));
#endif
        }
    }

    eng::SdlGLView* _view;
    eng::Application* _app;
    HostDialog& _dialog;
    bool& _quit;
    std::map<SDL_FingerID, eng::Touch> _fingers;
    eng::Touch _mouse;
    bool _mouseDown = false;
    bool _background = false;
    bool _locked;
    eng::SdlMixerAudioBackend* _audio;
    bool _pointerShown = true;
    Uint64 _lastPointerMove = SDL_GetTicks64();
};

// The child lock: the whole screen at the desktop's resolution, the keyboard grabbed so system
// shortcuts reach the game while it has focus, and no minimising when focus goes elsewhere.
void lockFullScreen(eng::SdlGLView* view) {
    SDL_Window* w = view->getWindow();
    // Sized and placed as the screen too, for displays without a window manager to do it.
    SDL_DisplayMode dm;
    if (SDL_GetDesktopDisplayMode(0, &dm) == 0) {
        SDL_SetWindowBordered(w, SDL_FALSE);
        SDL_SetWindowSize(w, dm.w, dm.h);
        SDL_SetWindowPosition(w, 0, 0);
    }
    if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        std::fprintf(stderr, "toyphone: cannot go full screen: %s\n", SDL_GetError());
    SDL_SetWindowKeyboardGrab(w, SDL_TRUE);
    SDL_RaiseWindow(w);
    // The window manager settles the size asynchronously; take it before the game fits itself.
    SDL_PumpEvents();
    int dw, dh;
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    view->resize(dw, dh);
}


// Everything the running loop uses; a browser page keeps it after `runDesktop` has returned.
struct Session {
    HostDialog dialog;
    bool quit = false;
    std::optional<EventTranslator> events;
    FramePacer pacer;
    Uint64 last = SDL_GetPerformanceCounter();
};

// Hands the waiting events to the game; false while the game is in the background.
bool takeEvents(Session& s) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) s.events->handle(e);
    s.events->tick();
    return !s.events->inBackground();
}

// One frame after `dt` seconds of real time (capped: a stall, debugger or suspend must not jump
// the game ahead).
void runFrame(float dt) { eng::Director::getInstance()->mainLoop(std::min(dt, 0.1f)); }

float secondsSinceLast(Session& s) {
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = double(now - s.last) / double(SDL_GetPerformanceFrequency());
    s.last = now;
    return float(dt);
}

#ifdef __EMSCRIPTEN__
Session* page = nullptr;
bool pageVirtualTime = false;
bool pageAssetsArrived = false;

// The browser's animation frames drive the loop; the pacer keeps it at the director's rate on a
// display that refreshes faster.
void pageFrame() {
    Session& s = *page;
    if (pageVirtualTime) return;
    const double now = emscripten_get_now() / 1000.0;
    if (!s.pacer.frameDue(now, double(eng::Director::getInstance()->getAnimationInterval()), 0.004)) return;
    const bool foreground = takeEvents(s);
    const float dt = secondsSinceLast(s);
    if (foreground) runFrame(dt);
    if (s.quit) {
        emscripten_cancel_main_loop();
        EM_ASM(if (Module.onLeave) Module.onLeave(););
    }
}
#endif
}  // namespace

int runDesktop(const HarnessOptions& opt, bool screenSet, bool fullscreen) {
    // A user sees what concerns them (no sound device, a broken file); the debug lines only when
    // asked for.
    if (!opt.verbose)
        eng::Trace::setSink([](std::string_view kind, std::string_view detail) {
            if (kind == "error" || kind == "notice")
                std::fprintf(stderr, "%.*s %.*s\n", int(kind.size()), kind.data(), int(detail.size()), detail.data());
        });
    if (fullscreen) {
        SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // Alt+Tab goes to the game, not to the window manager, while the keyboard is grabbed.
        SDL_SetHint(SDL_HINT_ALLOW_ALT_TAB_WHILE_GRABBED, "0");
        // A refused close must not refuse the system: a shutdown's SIGTERM still ends the game
        // at once (it saves nothing), rather than arriving as a close request.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    eng::FileUtils::instance().setAssetRoot(opt.assetRoot);
    // The title's pictures decode while SDL and the GL start; joined however this start ends.
    StartupPrefetch prefetch(true);
    // Audio is started by the audio backend, so a machine without sound still plays.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "toyphone: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    // Without a display SDL falls back to drawing off screen: a window nobody sees, running until
    // killed. Only a driver asked for by name may be one of those.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        std::fprintf(stderr, "toyphone: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); "
                             "run with --headless for the scripted harness\n");
        SDL_Quit();
        return 1;
    }
    int w = opt.screenWidth, h = opt.screenHeight;
#ifdef __EMSCRIPTEN__
    // The page lays the canvas over the whole browser window; the window follows its size.
    if (!screenSet) {
        double cssW = 0, cssH = 0;
        if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) == EMSCRIPTEN_RESULT_SUCCESS && cssW >= 16 &&
            cssH >= 16) {
            w = int(cssW);
            h = int(cssH);
        }
    }
#else
    fitWindow(w, h, screenSet);
#endif
    eng::Random::seed(opt.seed);
    std::string err;
    eng::SdlGLView* view = eng::SdlGLView::create("Toy Phone", w, h, false, &err);
    if (!view) {
        std::fprintf(stderr, "toyphone: %s\n", err.c_str());
        return 1;
    }
    if (fullscreen) {
        lockFullScreen(view);
        // The margins around the phone in the house's sky colour rather than black.
        eng::Director::getInstance()->setClearColor(eng::Color4F(0x4F / 255.f, 0xC3 / 255.f, 0xF7 / 255.f, 1));
    }
    eng::Director::getInstance()->setOpenGLView(view);
    if (!eng::Renderer::instance().initGL()) {
        std::fprintf(stderr, "toyphone: cannot set up the renderer\n");
        return 1;
    }
    auto mixer = std::make_unique<eng::SdlMixerAudioBackend>();
    eng::SdlMixerAudioBackend* audio = mixer.get();
    eng::AudioEngine::setBackend(std::move(mixer));

    auto* session = new Session();
    setUpBridge(session->dialog, session->quit);
    registerGameScenes();
#ifdef __EMSCRIPTEN__
    // The page fetches the games' files after the first screen's; a scene still to be built
    // waits for them.
    eng::Director::getInstance()->setSceneGate([] { return pageAssetsArrived; });
#endif
    eng::Application* app = onLibraryLoaded();
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
    prefetch.end();
    if (!opt.startScene.empty())
        if (eng::Scene* s = eng::SceneRegistry::instance().create(opt.startScene))
            eng::Director::getInstance()->replaceScene(s);

    session->events.emplace(view, app, session->dialog, session->quit, fullscreen, audio);
#ifdef __EMSCRIPTEN__
    // The page keeps running after this returns; the session lives as long as the page.
    page = session;
    pageVirtualTime = opt.virtualTime;
    emscripten_set_main_loop(pageFrame, 0, 0);
    return 0;
#else
    while (!session->quit) {
        // Vsync alone would give a 120 Hz display 120 frames a second.
        const double wait = session->pacer.nextFrame(double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()),
                                                     double(eng::Director::getInstance()->getAnimationInterval()));
        if (wait > 0) SDL_Delay(Uint32(wait * 1000));
        const bool foreground = takeEvents(*session);
        const float dt = secondsSinceLast(*session);
        if (!foreground) {
            SDL_Delay(50);
            continue;
        }
        runFrame(dt);
    }
    app->applicationWillTerminate();
    delete session;
    eng::AudioEngine::end();
    SDL_Quit();
    return 0;
#endif
}

}  // namespace host

#ifdef __EMSCRIPTEN__
// Calls from the page's script.
extern "C" {
// Runs `count` frames of exactly 1/60 s at once (a page opened with virtual time, for tests:
// the same frames as the headless harness), taking the waiting touches first.
EMSCRIPTEN_KEEPALIVE void toyphone_frames(int count) {
    if (!host::page) return;
    for (int i = 0; i < count; ++i) {
        if (host::takeEvents(*host::page)) eng::Director::getInstance()->mainLoop(1.0f / 60);
    }
}
// The browser's back gesture or key: closes an open host dialog, else is the phone's back key.
EMSCRIPTEN_KEEPALIVE void toyphone_back() {
    if (!host::page) return;
    if (host::page->dialog.isOpen())
        host::page->dialog.close();
    else
        host::pressBackKey();
}
// Every asset file is in place; scenes still to be built may be built.
EMSCRIPTEN_KEEPALIVE void toyphone_assets_arrived() { host::pageAssetsArrived = true; }
// Frames run since the start (for the page's tests; 32 bits, which a page's script takes as is).
EMSCRIPTEN_KEEPALIVE unsigned toyphone_frame_count() { return unsigned(eng::Director::getInstance()->getTotalFrames()); }
}
#endif
