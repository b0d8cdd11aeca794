// Harness script lines and command-line values, parsed strictly: every count, time and size is
// range-checked, so nothing wraps around or runs for ever by accident. No GL or game state here,
// so the parser can be driven on its own (tests, fuzzing).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host {

constexpr size_t kMaxScriptLineBytes = 4096;
// The longest `wait` or `drag`: 2^31 - 1 frames of 1/60 s (about 414 days).
constexpr double kMaxScriptSeconds = 35791394;
constexpr long kMaxScriptFrames = 2147483647;
constexpr int kMinScreenSide = 16, kMaxScreenSide = 8192;
constexpr int kMaxFingers = 10;  // numbered touches "down N X Y", N from 1

// Digits only (no sign, no spaces), within [lo, hi].
bool parseWholeNumber(std::string_view s, unsigned long long lo, unsigned long long hi, unsigned long long& out);
// A finite decimal number within [lo, hi].
bool parseDecimal(std::string_view s, double lo, double hi, double& out);
// "WxH" in pixels, each side kMinScreenSide..kMaxScreenSide.
bool parseScreenSize(std::string_view s, int& width, int& height);
// "H:MM" or "HH:MM", 00:00 to 23:59.
bool parseClockTime(std::string_view s, int& hours, int& minutes);

// One script line, checked: the command and its arguments, numbers already converted.
struct ScriptLine {
    std::string command;            // empty for a blank or comment line
    std::vector<std::string> args;  // as written; `echo` has the rest of the line as one
    double number[6] = {};          // numeric arguments, in order of position
};

// Splits and checks a line (without its line break). On a wrong line, false with `error` saying
// what is wrong (without the line number).
bool parseScriptLine(std::string_view line, ScriptLine& out, std::string& error);

// Reads script lines from a file descriptor without ever holding more than one line: a line
// over kMaxScriptLineBytes is an error, not a reason to read on. Stops early when a stop signal
// arrives (see StopSignal.h), even while blocked in a read.
class ScriptReader {
public:
    enum class Result { Line, End, TooLong, ReadError, Stopped };
    explicit ScriptReader(int fd) : _fd(fd) {}
    // The next line without its "\n" (and a trailing "\r").
    Result next(std::string& line);

private:
    bool fill();
    int _fd;
    char _buf[16384];
    size_t _pos = 0, _len = 0;
    bool _eof = false, _failed = false, _stopped = false;
};

}  // namespace host
