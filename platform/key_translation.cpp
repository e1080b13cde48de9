/*
 * Looks key names up in tables and has KeyString and FunctionKey build the key strings, while
 * typed text goes character by character through the code page. KeyFromPress and WindowKeyOf judge
 * a press independently: KeyFromPress still gives a key string for F11 or for Alt+Enter, so a
 * caller must ask WindowKeyOf as well and hold back what the window claims. No state is kept
 * between calls.
 */
#include "platform/key_translation.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/code_page.h"
#include "platform/keys.h"

namespace vellamor {
namespace {

constexpr std::array<std::pair<std::string_view, Key>, 14> kNamedKeys = {{
    {"Enter", Key::kEnter},
    {"Escape", Key::kEscape},
    {"Backspace", Key::kBackspace},
    {"Tab", Key::kTab},
    {"ArrowUp", Key::kUp},
    {"ArrowDown", Key::kDown},
    {"ArrowLeft", Key::kLeft},
    {"ArrowRight", Key::kRight},
    {"PageUp", Key::kPageUp},
    {"PageDown", Key::kPageDown},
    {"Home", Key::kHome},
    {"End", Key::kEnd},
    {"Insert", Key::kInsert},
    {"Delete", Key::kDelete},
}};

// The keypad without Num Lock.
constexpr std::array<std::pair<std::string_view, Key>, 10> kKeypadCursorKeys = {{
    {"8", Key::kUp},
    {"2", Key::kDown},
    {"4", Key::kLeft},
    {"6", Key::kRight},
    {"9", Key::kPageUp},
    {"3", Key::kPageDown},
    {"7", Key::kHome},
    {"1", Key::kEnd},
    {"0", Key::kInsert},
    {".", Key::kDelete},
}};

// n for "Fn", 1..12; 0 for any other name.
int FunctionKeyNumber(std::string_view name) {
  // A lone "F" is the letter, not a function key. At most two digits follow, so n stays below 100.
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return 0;
  int n = 0;
  for (const char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  // The test of name[1] turns away "F05", which would otherwise count as F5.
  return name[1] != '0' && n >= 1 && n <= 12 ? n : 0;
}

template <std::size_t N>
std::string Lookup(const std::array<std::pair<std::string_view, Key>, N>& table,
                   std::string_view name) {
  // An empty result can mean "not found" because every key in both tables has a non-empty key
  // string.
  for (const auto& [keyName, key] : table) {
    if (keyName == name) return KeyString(key);
  }
  return "";
}

}  // namespace

std::string KeyFromPress(const KeyPress& press) {
  const std::string_view name = press.name;
  if (const int n = FunctionKeyNumber(name); n != 0) return FunctionKey(n);
  if (press.ctrl && !press.alt && name.size() == 1) {
    const char c = name[0];
    // 'c' gives 99 - 97 + 1 = 3.
    if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 1));
    if (c >= 'A' && c <= 'Z') return std::string(1, static_cast<char>(c - 'A' + 1));
  }
  if (std::string key = Lookup(kNamedKeys, name); !key.empty()) return key;
  // With Num Lock the keypad's digits arrive as text.
  if (press.location == KeyLocation::kNumpad && !press.numLock) {
    return Lookup(kKeypadCursorKeys, name);
  }
  return "";
}

std::vector<std::string> KeysFromText(std::string_view utf8) {
  std::vector<std::string> keys;
  for (const char32_t c : DecodeUtf8(utf8)) {
    const std::uint8_t code = Cp437ByteOf(c);
    // Code 0 adds nothing, so the result can be shorter than the text.
    if (code != 0) keys.emplace_back(1, static_cast<char>(code));
  }
  return keys;
}

WindowKey WindowKeyOf(const KeyPress& press) {
  if (press.name == "Enter" && press.alt) return WindowKey::kFullScreen;
  if (press.name == "F5" && press.ctrl) return WindowKey::kScreenshot;
  if (press.name == "F11") return WindowKey::kStrip;
  if (press.name == "F12") return WindowKey::kKeyOverlay;
  return WindowKey::kNone;
}

}  // namespace vellamor
