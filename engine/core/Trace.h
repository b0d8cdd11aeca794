// The engine's one output channel: diagnostic log lines, reported errors and other events
// (audio, host calls, vibration). A host installs a sink; the default writes to stderr.
#pragma once
#include <functional>
#include <string_view>

namespace eng {

class Trace {
public:
    using Sink = std::function<void(std::string_view kind, std::string_view detail)>;
    static void setSink(Sink sink);
    static void resetSink();
    static void emit(std::string_view kind, std::string_view detail);
};

// printf-style diagnostic line ("log").
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A line for the person at the program, such as a missing sound device ("notice").
void notice(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A problem the game survives, such as a missing asset ("error"); always name the file.
void reportError(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Assertion text that does not stop the program, logged as "Assert failed: FUNCTION: TEXT".
void assertLog(const char* function, const char* text);

}  // namespace eng
