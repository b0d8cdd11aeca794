/*
 * Brings the game up and keeps it in step with the platform's app events. Start-up obtains a view,
 * records the window size, works out the fit scales and margins from it, connects the play-time
 * callbacks, starts the music and finally runs the title scene; the fit comes before the scene
 * because the scene layers take it from the globals. Going to the background or ending stores the
 * play time, and two static calls pass dialog requests to the host.
 */
#include "Classes/shell/AppDelegate.h"

#include "Classes/kit/GameKit.h"
#include "Classes/kit/PlayTime.h"
#include "Classes/shell/Break_Screen.h"
#include "Classes/shell/GameGlobals.h"
#include "Classes/shell/GrownUpSettings.h"
#include "Classes/shell/MainScreen.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/HostBridge.h"
#include "engine/core/Trace.h"

namespace {
// Both dialog calls name the host class by this string, so a rename on the host side shows up only
// at run time.
const char* kHostClass = "ToyPhoneHost";
constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 1136;
}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.red = attrs.green = attrs.blue = attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisamples = 0;
    eng::GLView::setGLContextAttrs(attrs);
}

// With the design stretched over the whole window, r is the vertical stretch divided by the
// horizontal one, and the axis stretched more is scaled down to match the other. A 1080 x 2400
// screen gives r = 1.252, so mrYscale is 0.799 and mrXscale stays 1.
void AppDelegate::computeScreenFit(float w, float h) {
    // Start from the launch defaults, so the result depends on the screen alone.
    mrXscale = mrYscale = 1.0f;
    mrXGap = mrYGap = 0;
    float r = (kDesignWidth * h) / (kDesignHeight * w);
    mrXscale = r;
    if (r > 1) {
        mrYscale = 1 / r;
        mrXscale = 1;
    }
    // Half the layer units that the scaling leaves free on an axis: for 1080 x 2400 the vertical
    // margin is 1136 * 0.252 / 2 = 143. The unscaled axis gets 0.
    mrXMaxGap = kDesignWidth * (1 / mrXscale - 1) * 0.5f;
    mrYMaxGap = kDesignHeight * (1 / mrYscale - 1) * 0.5f;
    // The margin less 90 screen pixels, in layer units; never negative, never past the margin.
    if (mrXMaxGap != 0) mrXGap = mrXMaxGap + (kDesignWidth + 2 * mrXMaxGap) * (-90) / w;
    if (mrXGap > mrXMaxGap || mrXGap < 0) mrXGap = mrXMaxGap;
    if (mrYMaxGap != 0) mrYGap = mrYMaxGap + (kDesignHeight + 2 * mrYMaxGap) * (-90) / h;
    // When 90 pixels are more than the margin, the whole margin is used instead of zero: on 640 x
    // 1200 the vertical margin is 32, 32 - 90 gives -58, and mrYGap becomes 32.
    if (mrYGap > mrYMaxGap || mrYGap < 0) mrYGap = mrYMaxGap;
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    if (!view) {
        view = eng::GLView::create("SampleProject");
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60);

    eng::FileUtils& files = eng::FileUtils::instance();
    files.setSearchPaths({files.getWritablePath()});

    if (view) {
        SCREEN_SIZE = view->getFrameSize();
        view->setDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::EXACT_FIT);
    }
    computeScreenFit(SCREEN_SIZE.width, SCREEN_SIZE.height);

    eng::Size win = director->getWinSize();
    eng::log("AppShell  SCREEN_SIZE.width = %f", SCREEN_SIZE.width);
    eng::log("AppShell SCREEN_SIZE.height = %f", SCREEN_SIZE.height);
    eng::log("AppShell mrXscale = %f", mrXscale);
    eng::log("AppShell mrYscale = %f", mrYscale);
    eng::log("AppShell mrXMaxGap = %f", mrXMaxGap);
    eng::log("AppShell mrXGap = %f", mrXGap);
    eng::log("AppShell mrYMaxGap = %f", mrYMaxGap);
    eng::log("AppShell mrYGap = %f", mrYGap);
    eng::log("AppShell IPAD_ORG_WIDTH = %d", win.width < win.height ? 640 : 1136);
    eng::log("AppShell IPAD_ORG_HEIGHT = %d", win.width > win.height ? 640 : 1136);

    GameKit::useVoiceList();
    // A damaged font file must not leave labels blank: another of the game's fonts stands in.
    eng::FontAtlasCache::instance().setFallbackFonts({"POETSENONE-REGULAR.TTF", "Chewy Bubble.ttf", "Chalkboy.ttf"});

    PlayTime::setOnTimeUp(&Break_Screen::begin);
    PlayTime::setOnKeep(&GrownUpSettings::keepPlayTime);
    eng::AudioEngine::playBackgroundMusic("BG_Music.mp3", true);
    eng::AudioEngine::setBackgroundMusicVolume(0.055f);

    director->runWithScene(MainScreen::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    GrownUpSettings::keepPlayTime();  // the app may never come back
    eng::Director::getInstance()->stopAnimation();
    eng::AudioEngine::pauseBackgroundMusic();
    eng::AudioEngine::pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    eng::AudioEngine::resumeBackgroundMusic();
    eng::AudioEngine::resumeAllEffects();
}

void AppDelegate::applicationWillTerminate() { GrownUpSettings::keepPlayTime(); }

void AppDelegate::OpenKeyBackDialog() {
    // The log line is written only when the call reports success; "()V" means no arguments and no
    // result.
    if (eng::HostBridge::callStaticVoidMethod(kHostClass, "OpenKeyBackDialog", "()V"))
        eng::log("AppShell OpenKeyBackDialog");
}

void AppDelegate::ExitPopUp() {
    if (eng::HostBridge::callStaticVoidMethod(kHostClass, "showExitDialog", "()V"))
        eng::log("AppShell showExitDialog");
}
