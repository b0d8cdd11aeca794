// The headless harness: runs the game on an off-screen GL context with virtual time (every
// frame advances exactly 1/60 s) and executes script lines against it. Output lines are
// "T KIND DETAIL" with T the virtual time in seconds (three decimals).
// Used by `toyphone --headless` and, in-process, by the game's tests.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/ScriptLine.h"

namespace host {

struct HarnessOptions {
    int screenWidth = 640;
    int screenHeight = 1136;
    unsigned long long seed = 1;
    bool stats = false;        // print the stats line at exit
    std::string assetRoot;     // default: the built assets folder
    // Start the game's application object (title screen first); false = empty director.
    bool launchGame = true;
    // A registered scene shown right after start-up instead of the title (unknown: start fails).
    std::string startScene;
    // Keep every output line for output(); a long script that streams to the sink turns it off
    // so memory does not grow with the run.
    bool keepOutput = true;
    // The grown-ups' settings file ("" = in memory only, never the user's own).
    std::string settingsPath;
    // The window build: every trace line on standard error, not only notices and errors.
    bool verbose = false;
    // The browser page's test mode: frames run only when the page asks, each exactly 1/60 s,
    // as in the headless harness.
    bool virtualTime = false;
};

class Harness {
public:
    using OutputSink = std::function<void(const std::string& line)>;
    explicit Harness(const HarnessOptions& options, OutputSink sink = nullptr);
    ~Harness();
    // Sets up GL, audio recording, the game; false with a message on failure.
    bool start(std::string* error = nullptr);
    // Runs one script line; false with `error` ("line N: ...") when the line is wrong.
    bool runLine(const std::string& line, int lineNumber, std::string* error);
    // Runs a whole script; the exit code the program should return (0 ok, 2 bad or overlong
    // line or a read error, 128 + the signal when SIGTERM or SIGINT stopped it).
    int runScript(ScriptReader& in);
    // Advance n frames of 1/60 s (fewer when the app exits or a stop signal arrives).
    void frames(int n);
    // After a stop signal: the "host stopped by SIG..." line; the exit code 128 + the signal.
    int stopForSignal();
    double time() const;
    // Every output line so far (also sent to the sink), unless keepOutput is off.
    const std::vector<std::string>& output() const { return _output; }
    void clearOutput() { _output.clear(); }
    // Emits the final stats line when enabled.
    void finish();
    // True once the exit dialog was answered yes.
    bool exitRequested() const;
    bool dialogOpen() const;
    bool dialogKindIsExit() const;

    // Touch helpers in design coordinates (origin bottom-left), mapped through the screen fit.
    // Fingers 1..kMaxFingers are separate touches; the forms without one are finger 1. A move
    // or lift of a finger that is not down does nothing.
    static constexpr int kMaxFingers = host::kMaxFingers;
    void touchDown(float x, float y);
    void touchMove(float x, float y);
    void touchUp(float x, float y);
    void touchDown(int finger, float x, float y);
    void touchMove(int finger, float x, float y);
    void touchUp(int finger, float x, float y);

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
    std::vector<std::string> _output;
    friend struct Impl;
};

}  // namespace host
