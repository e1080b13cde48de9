// The key vocabulary: key strings and the keys they name.
//
// A key string is one character for an ordinary key, or character 0 followed by the
// key code for an extended key (Up 72, Down 80, Left 75, Right 77, PgUp 73, PgDn 81,
// Home 71, End 79, Ins 82, Del 83, F1..F10 59..68, F11 133, F12 134); Enter is
// character 13, Esc 27, Backspace 8, Tab 9. Loops that compare keys as read decode
// the string as it is; loops that take letters in either case upper-case it first
// (UpperCaseKey), which also turns the extended codes of lower-case letters into
// those of the capitals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellamor {

enum class Direction { kUp, kDown, kLeft, kRight };

enum class Key {
  kNone,       // the empty string: no key was waiting
  kCharacter,  // an ordinary key without a name of its own
  kEnter,
  kEscape,
  kSpace,
  kBackspace,
  kTab,
  kUp,
  kDown,
  kLeft,
  kRight,
  kPageUp,
  kPageDown,
  kHome,
  kEnd,
  kInsert,
  kDelete,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kOtherExtended,  // an extended key without a name here
};

// The key a key string names.
Key DecodeKey(std::string_view keyString);

// The key string of a named key; "" for kNone, kCharacter and kOtherExtended.
std::string KeyString(Key key);
// The key string of function key n, 1..12.
std::string FunctionKey(int n);
// The key string of an extended key with the given code.
std::string ExtendedKey(int code);

// The direction of an arrow key, or nothing for any other key.
std::optional<Direction> ArrowDirection(Key key);
std::optional<Direction> ArrowDirection(std::string_view keyString);

// The step keys: "+" or "=" make the step larger, "-" or "_" smaller.
enum class StepChange { kLarger, kSmaller };
std::optional<StepChange> StepKeyChange(std::string_view keyString);

// The key string in upper case, the second character of an extended key too.
std::string UpperCaseKey(std::string_view keyString);

}  // namespace vellamor
