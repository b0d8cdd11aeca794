/*
 * Formats printf-style messages and passes them, tagged with a kind, to one replaceable sink. log,
 * notice and reportError go through emitFormatted to Trace::emit, which calls the current sink;
 * assertLog goes through log.
 */
#include "engine/core/Trace.h"

#include <cstdarg>
#include <cstdio>

namespace eng {

namespace {
void defaultSink(std::string_view kind, std::string_view detail) {
    // A string_view need not end in a zero byte, so the lengths are passed along.
    std::fprintf(stderr, "%.*s %.*s\n", int(kind.size()), kind.data(), int(detail.size()), detail.data());
}
Trace::Sink& sink() {
    // Built on first use, so messages from static initialisers find a sink as well.
    static Trace::Sink s = defaultSink;
    return s;
}
void emitFormatted(const char* kind, const char* fmt, va_list ap) {
    char buf[1024];
    // vsnprintf returns the full length wanted: for 1500 characters, n is 1500 but 1023 are kept.
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    if (n < 0) return;
    // Longer lines are cut: they only serve debugging.
    size_t len = size_t(n) < sizeof buf ? size_t(n) : sizeof buf - 1;
    Trace::emit(kind, std::string_view(buf, len));
}
}  // namespace

void Trace::setSink(Sink s) { sink() = std::move(s); }
void Trace::resetSink() { sink() = defaultSink; }
void Trace::emit(std::string_view kind, std::string_view detail) {
    // An empty sink silences all output.
    if (sink()) sink()(kind, detail);
}

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emitFormatted("log", fmt, ap);
    va_end(ap);
}

void notice(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emitFormatted("notice", fmt, ap);
    va_end(ap);
}

void reportError(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emitFormatted("error", fmt, ap);
    va_end(ap);
}

void assertLog(const char* function, const char* text) {
    log("Assert failed: %s: %s", function, text);
}

}  // namespace eng
