#include "platform/end_signals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace vellamor {
namespace {

volatile std::sig_atomic_t receivedSignal = 0;
bool installed = false;

// Async-signal-safe: one store to a sig_atomic_t, nothing else.
extern "C" void NoteEndSignal(int number) {
  if (receivedSignal == 0) receivedSignal = number;
}

}  // namespace

void InstallEndSignalHandlers() {
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = NoteEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : {SIGTERM, SIGHUP, SIGINT}) sigaction(number, &action, nullptr);
}

int ReceivedEndSignal() {
  return static_cast<int>(receivedSignal);
}

void ForgetEndSignal() {
  receivedSignal = 0;
}

}  // namespace vellamor
