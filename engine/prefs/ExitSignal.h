#pragma once

namespace engine {

// Turns SIGINT and SIGTERM into a request the main loop polls, so that it can flush the
// stored preferences and shut down cleanly. The handler only stores the signal number in a
// lock-free atomic, which is async-signal-safe. A second signal while a request is pending ends
// the process at once, as if no handler were installed. Call once at start-up; calling again is
// harmless.
void installExitSignalHandlers();
// True once SIGINT or SIGTERM arrived after installExitSignalHandlers().
bool exitRequested();
// The signal that asked to exit (SIGINT or SIGTERM), or 0 when none did.
int exitSignal();

}  // namespace engine
