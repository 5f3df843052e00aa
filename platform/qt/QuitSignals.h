#pragma once
// Kit internal: SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, a closed terminal) handed
// to the event loop. The handler only writes the signal's number into a pipe; the loop
// reads it and calls the callback, where anything may be done.
#include <functional>

namespace QuitSignals {

// Installs the handlers; onSignal runs on the loop's thread once per signal received.
// Calling it again replaces the callback.
void Install(std::function<void()> onSignal);
// Puts the previous handlers back and closes the pipe.
void Uninstall();

} // namespace QuitSignals
