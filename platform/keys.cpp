/*
 * Converts between key strings and Key values in both directions, using one table of extended
 * codes and arithmetic for the function keys. For the named keys DecodeKey and KeyString undo each
 * other; kCharacter and kOtherExtended no longer tell which key was read, so they have no way
 * back. The arithmetic needs kF1 to kF12 to stay consecutive and in order in the Key enum.
 */
#include "platform/keys.h"

#include <array>
#include <utility>

#include "platform/ascii.h"

namespace vellamor {
namespace {

constexpr char kEnterCharacter = 13;
constexpr char kEscapeCharacter = 27;
constexpr char kBackspaceCharacter = 8;
constexpr char kTabCharacter = 9;
constexpr int kF1Code = 59;  // F1..F10 are 59..68
constexpr int kF11Code = 133;
constexpr int kF12Code = 134;

// The extended keys with a name, by code.
constexpr std::array<std::pair<Key, int>, 10> kExtendedCodes = {{
    {Key::kHome, 71},
    {Key::kUp, 72},
    {Key::kPageUp, 73},
    {Key::kLeft, 75},
    {Key::kRight, 77},
    {Key::kEnd, 79},
    {Key::kDown, 80},
    {Key::kPageDown, 81},
    {Key::kInsert, 82},
    {Key::kDelete, 83},
}};

int FunctionKeyNumber(Key key) {
  return static_cast<int>(key) - static_cast<int>(Key::kF1) + 1;
}

// n is not checked: 10 gives 59 + 10 - 1 = 68, but 13 would give 71, the code of Home.
int FunctionKeyCode(int n) {
  if (n == 11) return kF11Code;
  if (n == 12) return kF12Code;
  return kF1Code + n - 1;
}

Key ExtendedKeyOfCode(int code) {
  for (const auto& [key, keyCode] : kExtendedCodes) {
    if (keyCode == code) return key;
  }
  // Searching through FunctionKeyCode keeps both directions in step: code 134 matches at n = 12
  // and gives kF12.
  for (int n = 1; n <= 12; ++n) {
    if (FunctionKeyCode(n) == code) return static_cast<Key>(static_cast<int>(Key::kF1) + n - 1);
  }
  return Key::kOtherExtended;
}

}  // namespace

Key DecodeKey(std::string_view keyString) {
  if (keyString.empty()) return Key::kNone;
  if (keyString.size() == 2 && keyString[0] == '\0') {
    // The unsigned cast matters for F11 and F12: where char is signed, 133 would come out as -123
    // and match nothing.
    return ExtendedKeyOfCode(static_cast<unsigned char>(keyString[1]));
  }
  if (keyString.size() != 1) return Key::kCharacter;
  switch (keyString[0]) {
    case kEnterCharacter:
      return Key::kEnter;
    case kEscapeCharacter:
      return Key::kEscape;
    case ' ':
      return Key::kSpace;
    case kBackspaceCharacter:
      return Key::kBackspace;
    case kTabCharacter:
      return Key::kTab;
    default:
      return Key::kCharacter;
  }
}

// The braces make a string of two characters; built from a C string, it would end at the leading
// character 0.
std::string ExtendedKey(int code) {
  return std::string{'\0', static_cast<char>(code)};
}

std::string FunctionKey(int n) {
  return ExtendedKey(FunctionKeyCode(n));
}

std::string KeyString(Key key) {
  switch (key) {
    case Key::kNone:
    case Key::kCharacter:
    case Key::kOtherExtended:
      return "";
    case Key::kEnter:
      return std::string(1, kEnterCharacter);
    case Key::kEscape:
      return std::string(1, kEscapeCharacter);
    case Key::kSpace:
      return " ";
    case Key::kBackspace:
      return std::string(1, kBackspaceCharacter);
    case Key::kTab:
      return std::string(1, kTabCharacter);
    default:
      break;
  }
  // Relies on enum order: the cursor keys stand before kF1 and go on to the table below.
  if (key >= Key::kF1 && key <= Key::kF12) return FunctionKey(FunctionKeyNumber(key));
  for (const auto& [named, code] : kExtendedCodes) {
    if (named == key) return ExtendedKey(code);
  }
  return "";
}

std::optional<Direction> ArrowDirection(Key key) {
  switch (key) {
    case Key::kUp:
      return Direction::kUp;
    case Key::kDown:
      return Direction::kDown;
    case Key::kLeft:
      return Direction::kLeft;
    case Key::kRight:
      return Direction::kRight;
    default:
      return std::nullopt;
  }
}

// Decoding first keeps the letter "H", itself character 72, from passing for Up, whose extended
// code is 72.
std::optional<Direction> ArrowDirection(std::string_view keyString) {
  return ArrowDirection(DecodeKey(keyString));
}

std::optional<StepChange> StepKeyChange(std::string_view keyString) {
  if (keyString == "+" || keyString == "=") return StepChange::kLarger;
  if (keyString == "-" || keyString == "_") return StepChange::kSmaller;
  return std::nullopt;
}

std::string UpperCaseKey(std::string_view keyString) {
  return UpperAscii(keyString);
}

}  // namespace vellamor
