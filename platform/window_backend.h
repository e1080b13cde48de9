// The window backend apart from the window: what the Backend calls do on a host that
// has a window, a keyboard and perhaps a speaker (the SDL2 one is sdl_backend.cpp).
//
// Frames. Present turns the adapter's attributes into RGB (RenderRgb) only when
// frameSerial or the size has changed, and at most about 60 times a second; the host
// uploads that frame and draws it. A change held back by the rate limit is shown by
// the next poll or wait once it is due; an exposed or resized window shows the last
// frame again.
//
// Keys. Presses and typed text (key_translation.h) arrive in one queue in the order
// typed, at most 1024 waiting. A poll that finds no key sleeps in the host's event
// wait, 1 ms while keys come, up to 50 ms once none has come for 250 ms, and never
// past the moment a held-back frame is due; any event ends the sleep, so a key is
// taken at once. Key waits sleep in slices of 50 ms. Between sleeps the backend looks
// at the end-signal flag (end_signals.h), and ends the program as a closed window does.
// Alt+Enter switches full screen on and off.
//
// Screenshots. Ctrl+F5 writes the frame the window shows (screenshot.h) into the
// working folder, and the title names the file, or the failure, for two seconds.
//
// Sound. Tones go to the host's speaker, which opens once the first frame is on the
// screen, at the first idle moment (or at the first tone, if that comes sooner), so
// that it does not hold up the window; without one, one line says so and the program
// runs silent.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/backend.h"
#include "platform/key_translation.h"

namespace vellamor {

struct WindowEvent {
  enum class Kind {
    kOther,      // nothing for the backend (it still ends a wait)
    kClose,      // the user closed the window
    kRedraw,     // exposed, resized, or the host lost what it drew with: draw again
    kFrameLost,  // the host lost the uploaded frame: upload it again and draw
    kKeyDown,
    kText,
  };
  Kind kind = Kind::kOther;
  KeyPress key;         // kKeyDown
  bool repeat = false;  // kKeyDown: a repeat of a held key
  std::string text;     // kText: the typed text in UTF-8
};

// What a window backend needs of the host. The host shows its window (black) once
// made.
class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // Milliseconds of a steady clock.
  virtual std::uint64_t NowMs() = 0;
  // Takes the next event, waiting up to timeoutMs for one (0: only one already
  // waiting); false when none came.
  virtual bool NextEvent(WindowEvent& event, int timeoutMs) = 0;
  // The frame to draw from now on: 0xRRGGBB, width x height, row by row; nothing to
  // draw (black) when a side is not positive.
  virtual void UploadFrame(std::span<const std::uint32_t> rgb, int width, int height) = 0;
  // Draws the window: the frame in the 4:3 letterbox (window_geometry.h), black around.
  virtual void Draw() = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void ToggleFullscreen() = 0;
  virtual bool ShiftHeld() = 0;
  // Opens the speaker; false when there is none. Called once.
  virtual bool OpenAudio() = 0;
  // Queues a tone on the open speaker (tone_queue.h); never blocks for long.
  virtual void QueueTone(double frequencyHz, double durationTicks) = 0;
};

// The backend over host; screenshots go into folder.
std::unique_ptr<Backend> MakeWindowBackend(std::unique_ptr<WindowHost> host,
                                           std::filesystem::path folder);

}  // namespace vellamor
