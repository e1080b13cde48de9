// Ending on a signal. SIGTERM, SIGHUP and SIGINT only set a flag and write a byte into
// a pipe; the backends' key polls and waits read the flag and end the program as a
// closed window does, so that the program unwinds normally and can keep the picture
// before it goes. The pipe is for a wait that does not look at the flag: a thread can
// watch it and wake that wait.
#pragma once

namespace vellamor {

// Installs the handlers (once; later calls do nothing).
void InstallEndSignalHandlers();
// The number of the first end signal received, or 0 when none has come.
int ReceivedEndSignal();
// Forgets a received signal (for tests that raise one), and empties the pipe.
void ForgetEndSignal();
// The pipe's reading end, non-blocking: readable once an end signal has come (each
// writes a byte). -1 before InstallEndSignalHandlers, or when no pipe could be made.
int EndSignalPipe();

}  // namespace vellamor
