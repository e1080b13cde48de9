// The backend interface: where the emulated machine meets a real (or no) screen,
// keyboard and speaker. Two implementations: the SDL2 window and the headless
// backend of the tests; the program puts its title keeper (app/window_title.h)
// in front of either. Keys are the program's key strings: one character for an
// ordinary key, or character 0 followed by the key code for an extended key.
#pragma once

#include <string>

#include "platform/adapter_state.h"
#include "platform/status_view.h"

namespace vellamor {

class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the adapter's screen. Called at every key poll and wait; a backend may
  // skip frames (the window presents at most about 60 a second, and only changes).
  virtual void Present(const AdapterState& adapter) = 0;
  // The pending key, or "" when none. May wait for one, and any event ends the wait at
  // once: no longer than 50 ms within a second of the last key, change of the screen
  // or Attend, so that a caller with something to do a little after a change gets
  // its polls; after that until something happens. Throws ProgramEnd{false} when the
  // window is closed, an end signal has come (end_signals.h) or the key script is
  // used up.
  virtual std::string PollKey() = 0;
  // Blocks until a key arrives; the same end conditions as PollKey.
  virtual std::string WaitKey() = 0;
  // Called every few milliseconds during long drawing, which neither polls nor waits:
  // the window takes its events (keys wait for the next poll), shows a frame held back
  // once it is due, and throws ProgramEnd{false} as a poll would. Cheap when called
  // often. The default does nothing.
  virtual void Attend() {}
  // Whether either Shift key is held.
  virtual bool ShiftHeld() = 0;
  // Queues a square-wave tone; never blocks the program.
  virtual void Tone(double frequencyHz, double durationTicks) = 0;
  // Sounds the bell (800 Hz for a quarter of a second).
  virtual void Bell() = 0;

  // Sets the window's title.
  virtual void SetTitle(const std::string& title) { static_cast<void>(title); }
  // Sets what the window shows around the picture (status_view.h).
  virtual void SetStatus(const StatusView& status) { static_cast<void>(status); }
  // Shows a short notice in the title for two seconds ("saved CASTLE.scn").
  virtual void Notify(const std::string& notice) { static_cast<void>(notice); }
  // Whether nothing was remembered from an earlier run (the window's settings file was
  // not there, or not read): the strip then tells where the keys are.
  virtual bool FirstStart() const { return false; }
  // Whether the program is ending because the user closed the window (or the session
  // ended it with a signal), rather than by itself or at the end of a key script.
  virtual bool CloseRequested() const { return false; }
};

}  // namespace vellamor
