// The desktop window host: SDL main loop, mouse and touchscreen as touches, the back key,
// minimise/focus as background/foreground, and the host dialogs.
#pragma once
#include <string>

#include "host/Harness.h"

namespace host {

// The built assets folder next to the program's build folder, the installed data folder
// relative to the program, or ./assets.
std::string defaultAssetRoot(const char* argv0);
// `fullscreen` is the child lock: the whole screen, keyboard grabbed, pointer hidden when still,
// and the window closes only through the title screen's exit dialog.
int runDesktop(const HarnessOptions& options, bool screenSet, bool fullscreen = false);
// True when `name` is a registered scene class (registers the game's scenes first).
bool isKnownScene(const std::string& name);

}  // namespace host
