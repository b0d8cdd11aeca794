/*
 * One flag holds the number of the latest stop signal: the handler or requestStop writes it, and
 * callers poll it, so a simulated stop takes the same path.
 */
#include "host/StopSignal.h"

#include <csignal>
#include <cstdio>

namespace host {

namespace {
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void onStopSignal(int signal) { gStopSignal = signal; }
}  // namespace

void installStopHandlers() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

bool stopRequested() { return gStopSignal != 0; }
int stopSignal() { return int(gStopSignal); }

const char* stopSignalName() {
    static char other[24];
    switch (gStopSignal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        default:
            // This buffer is shared, so a later call may rewrite the text an earlier caller still
            // holds.
            std::snprintf(other, sizeof other, "signal %d", int(gStopSignal));
            return other;
    }
}

void requestStop(int signal) { gStopSignal = signal; }

}  // namespace host
