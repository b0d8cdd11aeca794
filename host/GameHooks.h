// What the host needs from the game, defined by the game's code.
#pragma once

namespace eng {
class Application;
}

namespace host {

// The host's entry hook: logs a debug line tagged "main", destroys any earlier application
// object and creates the single new one.
eng::Application* onLibraryLoaded();
// Does what the game picker does for game `number`; false when no such game exists.
bool openGameByNumber(int number);
// The game's scene classes, registered in the engine's scene registry.
void registerGameScenes();

}  // namespace host
