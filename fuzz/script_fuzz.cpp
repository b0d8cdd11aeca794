// The harness's script parser: any bytes read as lines of bounded length, and every line either
// is refused with a reason or parses to values within the commands' ranges. Also the options'
// number and screen-size parsers on the same bytes.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"
#include "host/ScriptLine.h"

namespace {
// Aborts instead of using assert, so a broken rule stops the run even in builds that define
// NDEBUG.
void check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built with an explicit size, so zero bytes inside the input stay part of the text.
    std::string text(reinterpret_cast<const char*>(data), size);
    unsigned long long whole = 0;
    if (host::parseWholeNumber(text, 0, 1000, whole)) check(whole <= 1000);
    int w = 0, h = 0;
    if (host::parseScreenSize(text, w, h))
        check(w >= host::kMinScreenSide && w <= host::kMaxScreenSide && h >= host::kMinScreenSide &&
              h <= host::kMaxScreenSide);

    int fd = fuzz::memoryFile(data, size);
    // Failing to get a memory file says nothing about the parser, so the input is passed over, not
    // reported.
    if (fd < 0) return 0;
    host::ScriptReader reader(fd);
    std::string line, why;
    host::ScriptLine parsed;
    // The cap bounds the work for one input; lines past the 10000th are not checked.
    for (int lines = 0; lines < 10000; ++lines) {
        host::ScriptReader::Result r = reader.next(line);
        if (r != host::ScriptReader::Result::Line) break;
        check(line.size() <= host::kMaxScriptLineBytes);
        if (!host::parseScriptLine(line, parsed, why)) {
            check(!why.empty());
            continue;
        }
        for (double v : parsed.number) check(std::isfinite(v));
        if (parsed.command == "wait") check(parsed.number[0] >= 0 && parsed.number[0] <= host::kMaxScriptSeconds);
        if (parsed.command == "drag") {
            // The duration is the last argument, so its slot moves with the count: with five
            // arguments it is number[4]. This needs at least one argument.
            const double seconds = parsed.number[parsed.args.size() - 1];
            check(seconds >= 0 && seconds <= host::kMaxScriptSeconds);
        }
        // number[0] is held to the finger range only when there are three arguments.
        if (parsed.args.size() == 3 && (parsed.command == "down" || parsed.command == "tap"))
            check(parsed.number[0] >= 1 && parsed.number[0] <= host::kMaxFingers);
        if (parsed.command == "frames") check(parsed.number[0] >= 0 && parsed.number[0] <= host::kMaxScriptFrames);
        if (parsed.command == "game") check(parsed.number[0] >= 1 && parsed.number[0] <= 23);
        // The upper bound is exclusive: 1439 passes, 1440 aborts.
        if (parsed.command == "clock") check(parsed.number[0] >= 0 && parsed.number[0] < 24 * 60);
        if (parsed.command == "echo") check(parsed.args.size() == 1);
    }
    // Both ways out of the loop, the break and the cap, lead here.
    close(fd);
    return 0;
}
