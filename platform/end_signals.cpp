/*
 * The handler records a signal in a flag and a pipe; the query functions consume neither, and
 * ForgetEndSignal clears both but leaves the handlers installed.
 */
#include "platform/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace vellamor {
namespace {

volatile std::sig_atomic_t receivedSignal = 0;
int pipeEnds[2] = {-1, -1};  // reading, writing; set before the handlers are installed
bool installed = false;

// Async-signal-safe: a store to a sig_atomic_t and a write(2), errno kept.
extern "C" void NoteEndSignal(int number) {
  // The first signal wins: SIGINT (2) followed by SIGTERM (15) leaves 2.
  if (receivedSignal == 0) receivedSignal = number;
  if (pipeEnds[1] >= 0) {
    const int saved = errno;
    const char byte = 1;
    // With O_NONBLOCK a full pipe fails here instead of hanging the handler.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
  }
}

}  // namespace

void InstallEndSignalHandlers() {
  if (installed) return;
  installed = true;
  if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) pipeEnds[0] = pipeEnds[1] = -1;
  struct sigaction action {};
  action.sa_handler = NoteEndSignal;
  sigemptyset(&action.sa_mask);
  // Restartable system calls resume after the handler instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (int number : {SIGTERM, SIGHUP, SIGINT}) sigaction(number, &action, nullptr);
}

int ReceivedEndSignal() {
  return static_cast<int>(receivedSignal);
}

void ForgetEndSignal() {
  receivedSignal = 0;
  char bytes[64];
  // Drains up to 64 bytes a turn; the non-blocking read fails once the pipe is empty, ending the
  // loop.
  while (pipeEnds[0] >= 0 && ::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
  }
}

int EndSignalPipe() {
  return pipeEnds[0];
}

}  // namespace vellamor
