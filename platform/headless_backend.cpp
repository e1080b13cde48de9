#include "platform/headless_backend.h"

#include <charconv>
#include <stdexcept>

#include "platform/end_signals.h"
#include "platform/errors.h"
#include "platform/keys.h"

namespace vellamor {
namespace {

int ParseNumber(std::string_view text, std::string_view whole) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
    throw std::invalid_argument("bad number in key {" + std::string(whole) + "}");
  }
  return value;
}

// The key string of a named key, or "" when the name is unknown.
std::string NamedKey(std::string_view name) {
  struct Named {
    std::string_view name;
    std::string key;
  };
  static const Named kNames[] = {
      {"Enter", KeyString(Key::kEnter)},
      {"Esc", KeyString(Key::kEscape)},
      {"Space", KeyString(Key::kSpace)},
      {"Tab", KeyString(Key::kTab)},
      {"Bksp", KeyString(Key::kBackspace)},
      {"Up", KeyString(Key::kUp)},
      {"Down", KeyString(Key::kDown)},
      {"Left", KeyString(Key::kLeft)},
      {"Right", KeyString(Key::kRight)},
      {"PgUp", KeyString(Key::kPageUp)},
      {"PgDn", KeyString(Key::kPageDown)},
      {"Home", KeyString(Key::kHome)},
      {"End", KeyString(Key::kEnd)},
      {"Ins", KeyString(Key::kInsert)},
      {"Del", KeyString(Key::kDelete)},
      {"F11", KeyString(Key::kF11)},
      {"F12", KeyString(Key::kF12)},
      {"LBrace", "{"},
      {"RBrace", "}"},
  };
  for (const Named& n : kNames) {
    if (n.name == name) return n.key;
  }
  if (name.size() >= 2 && name[0] == 'F') {
    int f = 0;
    auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), f);
    if (ec == std::errc() && end == name.data() + name.size() && f >= 1 && f <= 10) {
      return FunctionKey(f);
    }
  }
  return "";
}

void RequireRoom(const std::vector<ScriptedKey>& keys, std::size_t more) {
  if (more > kMostScriptKeys - keys.size()) {
    throw std::invalid_argument("key script of more than " + std::to_string(kMostScriptKeys) +
                                " keys");
  }
}

}  // namespace

std::vector<ScriptedKey> ParseKeyScript(std::string_view script) {
  std::vector<ScriptedKey> keys;
  std::size_t i = 0;
  while (i < script.size()) {
    char c = script[i];
    if (c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    if (c != '{') {
      RequireRoom(keys, 1);
      keys.push_back({std::string(1, c), false});
      ++i;
      continue;
    }
    std::size_t close = script.find('}', i + 1);
    if (close == std::string_view::npos) throw std::invalid_argument("unclosed { in key script");
    std::string_view whole = script.substr(i + 1, close - i - 1);
    std::string_view body = whole;
    i = close + 1;

    int repeat = 1;
    if (std::size_t star = body.rfind('*'); star != std::string_view::npos) {
      repeat = ParseNumber(body.substr(star + 1), whole);
      if (repeat < 0)
        throw std::invalid_argument("negative repeat in key {" + std::string(whole) + "}");
      body = body.substr(0, star);
    }
    bool shift = false;
    if (body.starts_with("Shift+")) {
      shift = true;
      body.remove_prefix(6);
    }
    if (body == "Close") {
      for (int r = 0; r < repeat; ++r) keys.push_back({"", false, true});
      continue;
    }
    std::string key;
    if (body.starts_with("Ext:")) {
      int code = ParseNumber(body.substr(4), whole);
      if (code < 0 || code > 255)
        throw std::invalid_argument("bad code in {" + std::string(whole) + "}");
      key = ExtendedKey(code);
    } else if (body.starts_with("Chr:")) {
      int code = ParseNumber(body.substr(4), whole);
      if (code < 0 || code > 255)
        throw std::invalid_argument("bad code in {" + std::string(whole) + "}");
      key = std::string(1, static_cast<char>(code));
    } else {
      key = NamedKey(body);
      if (key.empty()) throw std::invalid_argument("unknown key {" + std::string(whole) + "}");
    }
    RequireRoom(keys, static_cast<std::size_t>(repeat));
    keys.insert(keys.end(), static_cast<std::size_t>(repeat), ScriptedKey{key, shift});
  }
  return keys;
}

std::string HeadlessBackend::NextKey() {
  if (closed_ || ReceivedEndSignal() != 0 || (next_ < keys_.size() && keys_[next_].close)) {
    closed_ = true;
    throw ProgramEnd{false};
  }
  if (next_ >= keys_.size()) throw ProgramEnd{false};
  shift_ = keys_[next_].shift;
  return keys_[next_++].key;
}

}  // namespace vellamor
