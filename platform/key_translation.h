// From a real keyboard to the program's key strings (keys.h), for any window backend.
//
// A backend describes each key press in the words of a browser's KeyboardEvent: the
// key's name ("Enter", "ArrowUp", "F1", or the character the key types, such as "a"),
// whether it sits on the numeric keypad, and the modifiers held. Printable characters
// do not come from presses: they come from the typed text, so that the user's layout
// and Shift apply, and are mapped to code page 437. Presses give the control keys,
// Ctrl+letter and the extended keys. Four presses belong to the window itself and
// never reach the program: Alt+Enter (full screen), Ctrl+F5 (screenshot), F11 (the
// status strip) and F12 (the key overlay).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellamor {

// Where a key sits, as KeyboardEvent.location tells (left and right do not matter).
enum class KeyLocation { kStandard, kNumpad };

struct KeyPress {
  // "Enter", "Escape", "Backspace", "Tab", "ArrowUp", "ArrowDown", "ArrowLeft",
  // "ArrowRight", "PageUp", "PageDown", "Home", "End", "Insert", "Delete", "F1".."F12";
  // for a key that types a character, that character in UTF-8 ("a", "8", "."); "" for
  // a key without a name here.
  std::string name;
  KeyLocation location = KeyLocation::kStandard;
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
  bool numLock = false;
};

// The key string of a press, or "" when the press gives none: its character arrives
// as typed text instead, or the key means nothing to the program. F1..F12 and the
// named keys give their key strings whatever the modifiers. Ctrl (without Alt) with a
// letter named in either case gives control code 1..26, so that Shift and Caps Lock
// change nothing there (a browser names Ctrl+Shift+A "A"). Without Num Lock the
// keypad's digits and point are a second set of cursor keys (8 Up, 2 Down, 4 Left,
// 6 Right, 9 PgUp, 3 PgDn, 7 Home, 1 End, 0 Ins, . Del).
std::string KeyFromPress(const KeyPress& press);

// The keys of typed UTF-8 text: one code page 437 character each; a character that
// code page 437 lacks gives no key.
std::vector<std::string> KeysFromText(std::string_view utf8);

// The presses the window keeps for itself. It acts on the first press and ignores
// the repeats of a held key; neither reaches the program.
enum class WindowKey {
  kNone,        // the program's key
  kFullScreen,  // Alt with either Enter: full screen on or off
  kScreenshot,  // Ctrl+F5: write the frame shown as a PNG file
  kStrip,       // F11, with any modifiers: the status strip hidden or shown
  kKeyOverlay,  // F12, with any modifiers: the keys of the moment over the window
};
WindowKey WindowKeyOf(const KeyPress& press);

}  // namespace vellamor
