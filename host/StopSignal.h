// SIGTERM and SIGINT as a polite request: the headless run finishes the frame or line at hand,
// says why it stops and exits 128 + the signal (143, 130), instead of being killed mid-write or,
// worse, not at all.
#pragma once

namespace host {

// Installs the handlers (without SA_RESTART, so a blocked read returns at once).
void installStopHandlers();
// True once SIGTERM or SIGINT arrived (or requestStop was called).
bool stopRequested();
// The signal that asked (0 when none).
int stopSignal();
// "SIGTERM", "SIGINT" or "signal N".
const char* stopSignalName();
// For tests and tools: behave as if `signal` arrived; 0 clears the request.
void requestStop(int signal);

}  // namespace host
