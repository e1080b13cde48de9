// Ending on a signal. SIGTERM, SIGHUP and SIGINT only set a flag; the backends' key
// polls and waits read it and end the program as a closed window does, so that the
// program unwinds normally and can keep the picture before it goes.
#pragma once

namespace vellamor {

// Installs the handlers (once; later calls do nothing).
void InstallEndSignalHandlers();
// The number of the first end signal received, or 0 when none has come.
int ReceivedEndSignal();
// Forgets a received signal (for tests that raise one).
void ForgetEndSignal();

}  // namespace vellamor
