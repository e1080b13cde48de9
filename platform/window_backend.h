// The window backend apart from the window: what the Backend calls do on a host that
// has a window, a keyboard and perhaps a speaker (the SDL2 one is sdl_backend.cpp).
//
// Frames. Present turns the adapter's attributes into RGB (RenderRgb) only when
// frameSerial or the size has changed, and at most about 60 times a second; the host
// draws that frame. A change held back by the rate limit is shown by the next poll,
// wait or Attend once it is due; an exposed or resized window shows the last frame
// again.
//
// Around the picture (window_paint.h). SetStatus gives the status strip and the key
// overlay their text; a change is drawn with the frames, under the same rate limit.
// F11 hides and shows the strip: the host grows or shrinks the window by the strip's
// height, so that the picture keeps its size, or, when the window cannot change size
// (maximised, full screen), gives the picture the room. F12 lays the overlay over the
// window until the next key press, which only takes it away: neither that press, nor
// its typed text or repeats, reaches the program.
//
// Settings (settings.h). The strip's state and the size the user gives the window are
// saved a second after they last changed, and at the end; the first run (nothing read
// from the file) is FirstStart.
//
// Keys. Presses and typed text (key_translation.h) arrive in one queue in the order
// typed, at most 1024 waiting. A poll that finds no key sleeps in the host's event
// wait: 1 ms while keys come (one came in the last 250 ms), 50 ms for a second after
// the last key, change of the screen or Attend, and after that until the next event.
// A key wait sleeps until the next event. No sleep lasts past the moment a held-back
// frame is due, the title's notice ends, the settings are to be saved or a quiet
// speaker is to close; any event ends it, so a key is taken at once. An idle window
// therefore does not wake at all. After each sleep the backend looks at the end-signal
// flag (end_signals.h), whose signals end any sleep of the host, and ends the program
// as a closed window does. Alt+Enter switches full screen on and off.
//
// Screenshots. Ctrl+F5 writes the frame the window shows (screenshot.h) into the
// working folder, and the title names the file, or the failure, for two seconds, as
// it shows a Notify.
//
// Sound. Tones go to the host's speaker, which plays them without the backend; it
// opens once the first frame is on the screen, at the first idle moment (before the
// poll or wait sleeps, or at the first tone, if that comes sooner), so that it does
// not hold up the window; without one, one line says so and the program runs silent.
// A speaker that has been quiet for five seconds after its last tone is closed, as an
// open one keeps the sound system waking for every buffer; the next tone opens it
// again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/backend.h"
#include "platform/key_translation.h"
#include "platform/settings.h"
#include "platform/window_geometry.h"
#include "platform/window_paint.h"

namespace vellamor {

struct WindowEvent {
  enum class Kind {
    kOther,      // nothing for the backend (it still ends a wait)
    kClose,      // the user closed the window
    kRedraw,     // exposed, resized, or the host lost what it drew with: draw again
    kResized,    // the window, neither maximised nor full screen, has a new size: draw again
    kFrameLost,  // the host lost the uploaded frame: upload it again and draw
    kKeyDown,
    kText,
  };
  Kind kind = Kind::kOther;
  KeyPress key;           // kKeyDown
  bool repeat = false;    // kKeyDown: a repeat of a held key
  std::string text;       // kText: the typed text in UTF-8
  PixelSize size;         // kResized: the window's size in the desktop's coordinates
  bool askedFor = false;  // kResized: the size FitStrip asked for
};

// NextEvent's timeout for a wait that lasts until an event comes.
inline constexpr int kWaitForever = -1;

// What a window backend needs of the host. The host shows its window once made, with
// nothing of the program's in it until the first Draw.
class WindowHost {
 public:
  virtual ~WindowHost() = default;

  // Milliseconds of a steady clock.
  virtual std::uint64_t NowMs() = 0;
  // Takes the next event, waiting up to timeoutMs for one (0: only one already
  // waiting; kWaitForever: until one comes); false when none came. An end signal
  // (end_signals.h) ends any wait, as an event of kind kOther or with false.
  virtual bool NextEvent(WindowEvent& event, int timeoutMs) = 0;
  // The frame to draw from now on: 0xRRGGBB, width x height, row by row; nothing to
  // draw (black) when a side is not positive. rgb stays valid and unchanged until the
  // next UploadFrame, so the host may draw from it rather than keep a copy.
  virtual void UploadFrame(std::span<const std::uint32_t> rgb, int width, int height) = 0;
  // What the window shows besides the frame from the next Draw on.
  virtual void SetDecor(const WindowDecor& decor) = 0;
  // Draws the window (window_paint.h): the frame in the 4:3 letterbox of the picture
  // area, black around, the strip below it, the overlay over all.
  virtual void Draw() = 0;
  // Grows or shrinks the window by the strip's height (GrownByStrip, ShrunkByStrip)
  // when the strip has been shown or hidden, unless it is maximised or full screen.
  virtual void FitStrip(bool stripShown) = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual void ToggleFullscreen() = 0;
  virtual bool ShiftHeld() = 0;
  // Opens the speaker; false when there is none. Called again after CloseAudio.
  virtual bool OpenAudio() = 0;
  // Closes the open speaker, whose tones have all played.
  virtual void CloseAudio() = 0;
  // Queues a tone on the open speaker (tone_queue.h); never blocks for long.
  virtual void QueueTone(double frequencyHz, double durationTicks) = 0;
};

// The backend over host; screenshots go into folder, and settings into their file.
// The host's window was made for settings.Settings() (FirstWindowSize).
std::unique_ptr<Backend> MakeWindowBackend(std::unique_ptr<WindowHost> host,
                                           std::filesystem::path folder,
                                           SettingsFile settings = {});

}  // namespace vellamor
