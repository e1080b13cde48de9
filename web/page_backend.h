// The page's backend: the window backend (platform/window_backend.h) on a host made of
// the web page, through emscripten's html5.h and the page's own functions
// (page_library.js).
//
// Keys. The page's key presses, in the browser's own words (KeyboardEvent.key), go
// through the key translation that the SDL window shares (key_translation.h): a press
// that types one character, under the user's layout and Shift, is typed text (code
// page 437); the named keys, F1..F12 and Ctrl+letter are presses. Every press the
// program or the window takes is kept from the browser (F1, F5, Tab, the arrows, Esc,
// Ctrl+S ...); those the browser keeps for itself (Ctrl+W, Ctrl+T) never reach the
// page. Ctrl+F5 is the page's screenshot: the canvas as a PNG download, at the mode's
// own size.
//
// Frames. The canvas (id "screen") holds the frame at the mode's own resolution; the
// page scales it to 4:3 with sharp pixels. The status strip and the key overlay are
// the page's text beside the canvas, never in it; F11 and F12 show and hide them.
//
// Waits. The program waits deep in its calls: a wait awaits a promise that the next
// event or the wait's timeout resolves (the engine suspends the program: JSPI), so that
// an idle page does nothing.
// A poll that finds events waiting does not sleep, but lets the browser in once a
// frame has been drawn and 16 ms have passed, so that frames show during a burst of
// keys or a long drawing.
//
// The idle mark. The canvas carries data-idle="true" exactly while the program waits
// for a key with none queued, the canvas shows the program's last frame and no file
// written is still on its way to the browser's storage: a test or a script waits on
// it instead of sleeping.
//
// Sound. Tones are square waves of Web Audio, one after another, at the program's
// frequencies and durations.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/backend.h"

namespace vellamor {

// Screenshots other than the page's (none) would go into folder. hidden is called
// when the page is hidden or closed, while the program waits.
std::unique_ptr<Backend> MakePageBackend(const std::filesystem::path& folder,
                                         std::function<void()> hidden);

}  // namespace vellamor
