// What the host needs from the game, defined by the game's code.
#pragma once
#include <string>
#include <vector>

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
// The grown-ups' settings file ("" keeps them in memory only), read before the game starts.
void loadSettings(const std::string& path);
// Where the window build keeps them for this user ("" when no folder can be found).
std::string userSettingsPath();
// Whether the stored settings ask for the locked full screen at start.
bool settingsWantLockedFullScreen();
// The window changed size (a browser window resized or turned): the screen fit is computed for
// the new size and the running scene's layers take it; later scenes fit themselves to it.
void refitScreen(float width, float height);
// The pictures of the first scene the game shows, for decoding while the GL starts.
std::vector<std::string> firstScenePictures();
// Starts decoding them on worker threads (after the asset folder is set); the matching
// `endStartupPrefetch` joins the workers and must follow on every path, errors included.
void startStartupPrefetch();
void endStartupPrefetch();
// Starts the prefetch and ends it when it goes out of scope, or earlier through `end`.
class StartupPrefetch {
public:
    explicit StartupPrefetch(bool on) : _on(on) {
        if (_on) startStartupPrefetch();
    }
    ~StartupPrefetch() { end(); }
    StartupPrefetch(const StartupPrefetch&) = delete;
    StartupPrefetch& operator=(const StartupPrefetch&) = delete;
    void end() {
        if (_on) endStartupPrefetch();
        _on = false;
    }

private:
    bool _on;
};

}  // namespace host
