#include "host/DesktopHost.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>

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
    EventTranslator(eng::SdlGLView* view, eng::Application* app, HostDialog& dialog, bool& quit)
        : _view(view), _app(app), _dialog(dialog), _quit(quit) {}
    bool inBackground() const { return _background; }

    void handle(const SDL_Event& e) {
        auto& disp = eng::EventDispatcher::instance();
        switch (e.type) {
            case SDL_QUIT: _quit = true; break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                _mouse = eng::Touch();
                _mouse.setTouchInfo(0, float(e.button.x), float(e.button.y));
                _mouseDown = true;
                disp.dispatchTouchBegan(&_mouse);
                break;
            case SDL_MOUSEMOTION:
                if (!_mouseDown || e.motion.which == SDL_TOUCH_MOUSEID) break;
                _mouse.setTouchInfo(0, float(e.motion.x), float(e.motion.y));
                disp.dispatchTouchMoved(&_mouse);
                break;
            case SDL_MOUSEBUTTONUP:
                if (!_mouseDown || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                _mouseDown = false;
                _mouse.setTouchInfo(0, float(e.button.x), float(e.button.y));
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
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            if (!_background) {
                _background = true;
                _app->applicationDidEnterBackground();
            }
        }
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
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
};
}  // namespace

int runDesktop(const HarnessOptions& opt, bool screenSet) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "toyphone: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    int w = opt.screenWidth, h = opt.screenHeight;
    fitWindow(w, h, screenSet);
    eng::Random::seed(opt.seed);
    eng::FileUtils::instance().setAssetRoot(opt.assetRoot);
    std::string err;
    eng::SdlGLView* view = eng::SdlGLView::create("Toy Phone", w, h, false, &err);
    if (!view) {
        std::fprintf(stderr, "toyphone: %s\n", err.c_str());
        return 1;
    }
    eng::Director::getInstance()->setOpenGLView(view);
    if (!eng::Renderer::instance().initGL()) {
        std::fprintf(stderr, "toyphone: cannot set up the renderer\n");
        return 1;
    }
    eng::AudioEngine::setBackend(std::make_unique<eng::SdlMixerAudioBackend>());

    bool quit = false;
    HostDialog dialog;
    setUpBridge(dialog, quit);
    registerGameScenes();
    eng::Application* app = onLibraryLoaded();
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
    if (!opt.startScene.empty())
        if (eng::Scene* s = eng::SceneRegistry::instance().create(opt.startScene))
            eng::Director::getInstance()->replaceScene(s);

    EventTranslator events(view, app, dialog, quit);
    Uint64 last = SDL_GetPerformanceCounter();
    while (!quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) events.handle(e);
        Uint64 nowC = SDL_GetPerformanceCounter();
        double dt = double(nowC - last) / double(SDL_GetPerformanceFrequency());
        last = nowC;
        if (dt > 0.1) dt = 0.1;  // a stall (debugger, suspend) must not jump the game ahead
        if (events.inBackground()) {
            SDL_Delay(50);
            continue;
        }
        eng::Director::getInstance()->mainLoop(float(dt));
    }
    eng::AudioEngine::end();
    SDL_Quit();
    return 0;
}

}  // namespace host
