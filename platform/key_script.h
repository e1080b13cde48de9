// Key scripts: the keys the headless backend types, written as text.
//
// Each character is one key typed as itself, line breaks are ignored; {Name} is a
// named key (Enter, Esc, Space, Tab, Bksp, Up, Down, Left, Right, PgUp, PgDn, Home,
// End, Ins, Del, F1..F10, LBrace, RBrace), {Shift+Name} holds Shift, {Ctrl+A} to
// {Ctrl+Z} are control codes 1 to 26 as the window gives Ctrl with a letter, {Ext:N}
// is character 0 and character N, {Chr:N} is character N, {Name*K} repeats a key K
// times. {Close} is no key: the poll or wait that reaches it ends the program as
// closing the window does, and the keys after it are never read.
//
// {F11} and {F12} are the window's own keys, as in the window: they never reach the
// program. F11 hides and shows the status strip; F12 shows the key overlay, and the
// key after it only takes the overlay away (whatever it is, F11 and F12 too).
//
// A script is read as the keys are asked for: each {...} is decoded when it is
// reached, and a repeat hands out its key K times without holding it K times, so a
// script of any length is read in the same small memory. A script holds at most
// kMostScriptKeys keys ({Close} counted as one): the bound keeps a run to seconds
// where a mistyped repeat of a billion would run for hours.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellamor {

// What the window does with a key of its own.
enum class WindowKeyUse {
  kNone,     // the key is the program's
  kStrip,    // F11: the status strip hidden or shown
  kOverlay,  // F12: the key overlay shown
};

struct ScriptedKey {
  std::string key;     // the key string the program reads (F11, F12: as the keyboard names them)
  bool shift = false;  // a Shift key is held while this key is the last one taken
  bool close = false;  // not a key: the user closes the window here
  WindowKeyUse window = WindowKeyUse::kNone;  // not the program's key but the window's
};

// A key typed count times in a row.
struct ScriptedRun {
  ScriptedKey key;
  std::size_t count = 1;
};

inline constexpr std::size_t kMostScriptKeys = 1'000'000;

class KeyScriptReader {
 public:
  // Reads from script as keys are asked for; the stream must outlive the reader.
  explicit KeyScriptReader(std::istream& script) : in_(script.rdbuf()) {}

  // The next key, or nullopt after the last. Throws std::invalid_argument at a bad
  // key, and at a key or repeat that takes the script past kMostScriptKeys keys.
  std::optional<ScriptedKey> Next();
  // The next run of one key (count 1 or more) as the script writes it, or nullopt
  // after the last; the same errors. Runs and keys are not to be mixed.
  std::optional<ScriptedRun> NextRun();
  // Keys read so far, repeats counted whole.
  std::size_t KeysRead() const { return read_; }

 private:
  std::streambuf* in_;
  ScriptedKey current_;   // the key of the run being handed out
  std::size_t left_ = 0;  // and how many times more
  std::size_t read_ = 0;
};

// Reads script to its end and returns how many keys it holds; throws as
// KeyScriptReader does. A bad script is so found before any of its keys is typed.
std::size_t CheckKeyScript(std::istream& script);

// The keys of a whole script, repeats written out; throws as KeyScriptReader does.
std::vector<ScriptedKey> ParseKeyScript(std::string_view script);

}  // namespace vellamor
