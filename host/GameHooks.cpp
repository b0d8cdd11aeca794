/*
 * Forwards the host's plain functions to the game's shell classes and the engine, so the header
 * shows its callers no game types.
 */
#include "host/GameHooks.h"

#include <SDL.h>

#include "Classes/shell/AppDelegate.h"
#include "Classes/shell/GameGlobals.h"
#include "Classes/shell/GameTable.h"
#include "Classes/shell/GrownUpSettings.h"
#include "Classes/shell/MainScreen.h"
#include "Classes/kit/TouchLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Trace.h"
#include "engine/render/PicturePrefetch.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "host/EngineDemo.h"

namespace host {

eng::Application* onLibraryLoaded() {
    static AppDelegate* app = nullptr;
    eng::log("main: creating the application object");
    // Deleted before the new one is constructed, so the two never exist together; on the first
    // call the pointer is null and nothing happens.
    delete app;
    app = new AppDelegate();
    return app;
}

bool openGameByNumber(int number) {
    const GameEntry* entry = GameTable::find(number);
    // An entry without a factory counts as no game, and `LevelNo` keeps its value.
    if (!entry || !entry->factory) return false;
    // Set before the change is requested, so the factory, run later, finds the new number.
    LevelNo = number;
    eng::Director::getInstance()->replaceSceneBuiltLater(entry->factory);
    return true;
}

void registerGameScenes() {
    GameTable::registerScenes();
    EngineDemo::registerScene();
}

void loadSettings(const std::string& path) { GrownUpSettings::load(path); }

std::string userSettingsPath() { return GrownUpSettings::userPath(); }

bool settingsWantLockedFullScreen() { return GrownUpSettings::values().lockedFullScreen; }

void refitScreen(float width, float height) {
    if (width < 1 || height < 1) return;
    AppDelegate::computeScreenFit(width, height);
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    // Without a running scene the new fit still stands for the scenes made later.
    if (!running) return;
    // Looks at the scene's direct children only and skips those that are not a TouchLayer.
    for (eng::Node* child : running->getChildren())
        if (auto* layer = dynamic_cast<TouchLayer*>(child)) layer->fitToScreen();
    eng::Director::getInstance()->setNeedsRedraw();
}

std::vector<std::string> firstScenePictures() { return MainScreen::pictureNames(); }

void startStartupPrefetch() {
    // Two workers: the largest picture on one, the rest on the other, both done before the GL
    // context is (measured); more only compete with the GL driver's own start-up.
    eng::TextureCache::instance().prefetch(firstScenePictures(), 2);
}

// Reached through StartupPrefetch's destructor at the latest, so an early return from
// Harness::start also comes here.
void endStartupPrefetch() { eng::PicturePrefetch::instance().finish(); }

}  // namespace host
