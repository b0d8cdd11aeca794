/*
 * Joins the host to the game: creates its application object, opens a game by number and registers
 * the scenes.
 */
#include "host/GameHooks.h"

#include <SDL.h>

#include "Classes/AppDelegate.h"
#include "Classes/GameGlobals.h"
#include "Classes/GameTable.h"
#include "engine/core/Director.h"
#include "engine/core/Trace.h"
#include "engine/scene/Scene.h"
#include "host/EngineDemo.h"

namespace host {

eng::Application* onLibraryLoaded() {
    static AppDelegate* app = nullptr;
    eng::log("main: creating the application object");
    delete app;
    app = new AppDelegate();
    return app;
}

bool openGameByNumber(int number) {
    eng::Scene* scene = GameTable::createGame(number);
    if (!scene) return false;
    // Set once a scene exists, so an unknown number leaves both LevelNo and the running scene as
    // they were.
    LevelNo = number;
    eng::Director::getInstance()->replaceScene(scene);
    return true;
}

void registerGameScenes() {
    GameTable::registerScenes();
    EngineDemo::registerScene();
}

}  // namespace host
