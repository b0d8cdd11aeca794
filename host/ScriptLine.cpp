/*
 * Reads harness script text from a file descriptor line by line and turns each line into a checked
 * command with converted numbers. The reader keeps a fixed buffer and hands out one line per call;
 * the line parser then drops comments, splits words, picks a row of a command table and checks the
 * arguments by the kinds that row lists. The value parsers underneath also serve on their own, and
 * write their outputs only on success, so a caller's old values survive a bad string. Reading and
 * parsing share no state; in the reader, end of input, failure and stop are flags that stay set
 * once raised.
 */
#include "host/ScriptLine.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host/StopSignal.h"

namespace host {

bool parseWholeNumber(std::string_view s, unsigned long long lo, unsigned long long hi, unsigned long long& out) {
    // 2^64 - 1 has 20 digits, so longer text is refused, even when the extra digits are leading
    // zeros.
    if (s.empty() || s.size() > 20) return false;
    unsigned long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        unsigned d = unsigned(c - '0');
        // Tested before multiplying, since unsigned arithmetic would wrap silently. With v =
        // 1844674407370955161, a next digit of 5 gives exactly 2^64 - 1 and passes, while 6 is
        // refused.
        if (v > (~0ull - d) / 10) return false;  // beyond 2^64 - 1
        v = v * 10 + d;
    }
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseDecimal(std::string_view s, double lo, double hi, double& out) {
    // strtod also takes hex, "inf", "nan" and leading spaces: only plain decimals are wanted.
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
    // strtod needs a terminating NUL, which a string_view does not promise, hence the copy.
    std::string z(s);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
    // otherwise reject a good number.
    errno = 0;
    double v = std::strtod(z.c_str(), &end);
    // The end check refuses text that passes the character filter but is no single number, such as
    // "1.5.2", "1e" or "-".
    if (end != z.c_str() + z.size() || errno == ERANGE || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseScreenSize(std::string_view s, int& width, int& height) {
    size_t x = s.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    unsigned long long w = 0, h = 0;
    // The split is at the first x, so "640x480x2" fails on its second part "480x2", and a missing
    // side fails as an empty number.
    if (!parseWholeNumber(s.substr(0, x), kMinScreenSide, kMaxScreenSide, w) ||
        !parseWholeNumber(s.substr(x + 1), kMinScreenSide, kMaxScreenSide, h))
        return false;
    width = int(w);
    height = int(h);
    return true;
}

bool parseClockTime(std::string_view s, int& hours, int& minutes) {
    size_t colon = s.find(':');
    // One or two characters before the colon and exactly two after it: "7:05" passes, "7:5" and
    // "007:05" do not.
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || s.size() - colon - 1 != 2) return false;
    unsigned long long h = 0, m = 0;
    if (!parseWholeNumber(s.substr(0, colon), 0, 23, h) || !parseWholeNumber(s.substr(colon + 1), 0, 59, m))
        return false;
    hours = int(h);
    minutes = int(m);
    return true;
}

namespace {

constexpr double kMaxCoordinate = 1e6;  // design units; far off-screen is still allowed

enum class Arg { Seconds, Frames, Coordinate, Game, Finger, Clock, Word };

// One accepted form of a command. The size of kinds must not exceed that of ScriptLine::number,
// because both are indexed by argument position; drag with a finger fills all six.
struct CommandSpec {
    const char* name;
    size_t argc;
    Arg kinds[6];
    const char* choices;  // for a Word: the allowed words separated by '|', or null for any
    const char* usage;
};

// Forms of the same command differ in argument count, which is how parseScriptLine picks one. When
// no count fits, the first form's usage is reported, so the forms of a command carry the same
// text.
const CommandSpec kCommands[] = {
    {"wait", 1, {Arg::Seconds}, nullptr, "wait needs a time in seconds from 0 to 35791394, e.g. wait 1.5"},
    {"frames", 1, {Arg::Frames}, nullptr, "frames needs a whole number of frames from 0 to 2147483647"},
    {"tap", 2, {Arg::Coordinate, Arg::Coordinate}, nullptr, "tap needs X Y, or FINGER X Y (finger 1..10)"},
    {"tap", 3, {Arg::Finger, Arg::Coordinate, Arg::Coordinate}, nullptr, "tap needs X Y, or FINGER X Y (finger 1..10)"},
    // Finger 1 without a number; "down 2 X Y" puts a second finger down beside it.
    {"down", 2, {Arg::Coordinate, Arg::Coordinate}, nullptr, "down needs X Y, or FINGER X Y (finger 1..10)"},
    {"down", 3, {Arg::Finger, Arg::Coordinate, Arg::Coordinate}, nullptr, "down needs X Y, or FINGER X Y (finger 1..10)"},
    {"move", 2, {Arg::Coordinate, Arg::Coordinate}, nullptr, "move needs X Y, or FINGER X Y (finger 1..10)"},
    {"move", 3, {Arg::Finger, Arg::Coordinate, Arg::Coordinate}, nullptr, "move needs X Y, or FINGER X Y (finger 1..10)"},
    {"up", 2, {Arg::Coordinate, Arg::Coordinate}, nullptr, "up needs X Y, or FINGER X Y (finger 1..10)"},
    {"up", 3, {Arg::Finger, Arg::Coordinate, Arg::Coordinate}, nullptr, "up needs X Y, or FINGER X Y (finger 1..10)"},
    {"drag",
     5,
     {Arg::Coordinate, Arg::Coordinate, Arg::Coordinate, Arg::Coordinate, Arg::Seconds},
     nullptr,
     "drag needs X1 Y1 X2 Y2 SECONDS (0 to 35791394), or FINGER X1 Y1 X2 Y2 SECONDS"},
    {"drag",
     6,
     {Arg::Finger, Arg::Coordinate, Arg::Coordinate, Arg::Coordinate, Arg::Coordinate, Arg::Seconds},
     nullptr,
     "drag needs X1 Y1 X2 Y2 SECONDS (0 to 35791394), or FINGER X1 Y1 X2 Y2 SECONDS"},
    {"key", 1, {Arg::Word}, "back", "key needs: back"},
    {"background", 0, {}, nullptr, "background takes no arguments"},
    {"foreground", 0, {}, nullptr, "foreground takes no arguments"},
    {"game", 1, {Arg::Game}, nullptr, "game needs a game number 1..23"},
    {"scene", 1, {Arg::Word}, nullptr, "scene needs a class name"},
    {"clock", 1, {Arg::Clock}, nullptr, "clock needs HH:MM (00:00 to 23:59)"},
    {"dialog", 1, {Arg::Word}, "yes|no", "dialog needs yes or no"},
    {"stats", 0, {}, nullptr, "stats takes no arguments"},
    {"memory", 0, {}, nullptr, "memory takes no arguments"},
    {"dump", 0, {}, nullptr, "dump takes no arguments"},
    {"shot", 1, {Arg::Word}, nullptr, "shot needs a file name"},
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// Compares whole alternatives: for "yes|no" it tests "yes" at 0 and "no" at 4, then stops at start
// 7. Part of a word such as "ye" does not match. choices must not be null.
bool oneOf(const std::string& word, const char* choices) {
    std::string_view all(choices);
    for (size_t start = 0; start <= all.size();) {
        size_t bar = all.find('|', start);
        if (bar == std::string_view::npos) bar = all.size();
        if (all.substr(start, bar - start) == word) return true;
        start = bar + 1;
    }
    return false;
}

// Checks one argument and stores its numeric value. A Word leaves number untouched, so its slot in
// ScriptLine stays 0.
bool parseArg(Arg kind, const std::string& a, const char* choices, double& number) {
    unsigned long long whole = 0;
    int h = 0, m = 0;
    switch (kind) {
        case Arg::Seconds:
            return parseDecimal(a, 0, kMaxScriptSeconds, number);
        case Arg::Frames:
            if (!parseWholeNumber(a, 0, kMaxScriptFrames, whole)) return false;
            number = double(whole);
            return true;
        case Arg::Coordinate:
            return parseDecimal(a, -kMaxCoordinate, kMaxCoordinate, number);
        case Arg::Game:
            if (!parseWholeNumber(a, 1, 23, whole)) return false;
            number = double(whole);
            return true;
        case Arg::Finger:
            if (!parseWholeNumber(a, 1, kMaxFingers, whole)) return false;
            number = double(whole);
            return true;
        case Arg::Clock:
            if (!parseClockTime(a, h, m)) return false;
            // Minutes since midnight: 7:05 becomes 425.
            number = h * 60 + m;
            return true;
        case Arg::Word:
            return !choices || oneOf(a, choices);
    }
    return false;
}

}  // namespace

bool parseScriptLine(std::string_view line, ScriptLine& out, std::string& error) {
    out = ScriptLine();
    // An argument with a NUL inside would end early wherever it is later used as a C string.
    if (line.find('\0') != std::string_view::npos) {
        error = "the line holds a NUL byte";
        return false;
    }
    size_t p = 0;
    while (p < line.size() && isBlank(line[p])) ++p;
    // The command ends at a blank or '#', so "echo#hi" is not taken as echo; it goes on below and
    // fails as an unknown command.
    size_t e = p;
    while (e < line.size() && !isBlank(line[e]) && line[e] != '#') ++e;
    std::string_view cmd = line.substr(p, e - p);
    if (cmd == "echo" && (e == line.size() || isBlank(line[e]))) {
        // echo takes the rest of the line verbatim, '#' included.
        size_t t = e;
        while (t < line.size() && line[t] == ' ') ++t;
        out.command = "echo";
        out.args.emplace_back(line.substr(t));
        return true;
    }
    // A '#' starts a comment even inside a word: "shot a#b" has the argument "a". Without one,
    // find gives npos and min keeps the whole line.
    std::string_view code = line.substr(0, std::min(line.find('#'), line.size()));
    std::vector<std::string> words;
    for (size_t i = 0; i < code.size();) {
        while (i < code.size() && isBlank(code[i])) ++i;
        size_t j = i;
        while (j < code.size() && !isBlank(code[j])) ++j;
        if (j > i) words.emplace_back(code.substr(i, j - i));
        i = j;
    }
    if (words.empty()) return true;
    const CommandSpec* named = nullptr;
    for (const CommandSpec& c : kCommands) {
        if (words[0] != c.name) continue;
        // Remembers the first form, so that "tap 5", which fits no form, still gets the usage for
        // tap rather than "unknown command".
        if (!named) named = &c;
        // A command with several forms is told apart by its number of arguments.
        if (c.argc != words.size() - 1) continue;
        named = &c;
        break;
    }
    if (named) {
        const CommandSpec& c = *named;
        out.command = c.name;
        out.args.assign(words.begin() + 1, words.end());
        // The count is checked first because the loop indexes args up to argc. Numbers are stored
        // by position, so "tap 100 200" gives 100, 200 and "tap 2 100 200" gives 2, 100, 200;
        // args.size() tells them apart.
        bool ok = out.args.size() == c.argc;
        for (size_t i = 0; ok && i < c.argc; ++i) ok = parseArg(c.kinds[i], out.args[i], c.choices, out.number[i]);
        if (!ok) {
            error = c.usage;
            // Clears the command and any numbers already converted, so a failed line leaves
            // nothing half filled.
            out = ScriptLine();
        }
        return ok;
    }
    error = "unknown command \"" + words[0] + "\"";
    return false;
}

// Moves the unread bytes to the front and adds what one read delivers. True means next() can
// search again; on false, one of the three flags says why.
bool ScriptReader::fill() {
    if (_pos > 0) {
        // The ranges may overlap, which memcpy does not allow.
        std::memmove(_buf, _buf + _pos, _len - _pos);
        _len -= _pos;
        _pos = 0;
    }
    while (_len < sizeof _buf) {
        if (stopRequested()) {
            _stopped = true;
            return false;
        }
        ssize_t n = ::read(_fd, _buf + _len, sizeof _buf - _len);
        if (n > 0) {
            _len += size_t(n);
            return true;
        }
        if (n == 0) {
            _eof = true;
            return false;
        }
        // An interrupted read goes round the loop again, where the stop request is checked before
        // reading on.
        if (errno != EINTR) {
            _failed = true;
            return false;
        }
    }
    return true;
}

// Complete lines already buffered are returned before a stop, error or end is reported. A line
// that is too long is not consumed, so calling again gives TooLong again.
ScriptReader::Result ScriptReader::next(std::string& line) {
    // Counted from _pos rather than from the buffer start, so it stays right when fill() moves the
    // bytes. Bytes already searched are not searched again.
    size_t scanned = 0;
    for (;;) {
        const char* nl = static_cast<const char*>(std::memchr(_buf + _pos + scanned, '\n', _len - _pos - scanned));
        if (nl) {
            size_t n = size_t(nl - (_buf + _pos));
            if (n > kMaxScriptLineBytes) return Result::TooLong;
            line.assign(_buf + _pos, n);
            _pos += n + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return Result::Line;
        }
        scanned = _len - _pos;
        // This also guarantees fill() has room: at most 4096 unread bytes remain in a buffer of
        // 16384.
        if (scanned > kMaxScriptLineBytes) return Result::TooLong;
        if (stopRequested()) return Result::Stopped;
        if (!_eof && !_failed && fill()) continue;
        if (_stopped) return Result::Stopped;
        // After a read error an unfinished last line is withheld, as its end may be lost.
        if (_failed) return Result::ReadError;
        if (_len == _pos) return Result::End;
        // The last line has no line break.
        line.assign(_buf + _pos, _len - _pos);
        _pos = _len;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return Result::Line;
    }
}

}  // namespace host
