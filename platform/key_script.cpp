/*
 * Reads a key script character by character and turns it into keys: a plain character types
 * itself, line breaks are skipped, and text in braces is decoded as a key with an optional repeat.
 * NextRun delivers a key with its count, and the rest builds on it: Next hands a run out key by
 * key, CheckKeyScript only counts, and ParseKeyScript expands the runs into a list. Malformed text
 * throws std::invalid_argument when the reading reaches it, so keys before it may already have
 * been handed out.
 */
#include "platform/key_script.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

#include "platform/keys.h"

namespace vellamor {
namespace {

// The whole text must be the number: std::from_chars stops at the first character it can't use, so
// 12x is caught by the test of end. The second argument serves only the error message.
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
  // Built once, on the first call.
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
  // F1 to F10 are parsed here; F11 and F12 were found in the table above.
  if (name.size() >= 2 && name[0] == 'F') {
    int f = 0;
    auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), f);
    if (ec == std::errc() && end == name.data() + name.size() && f >= 1 && f <= 10) {
      return FunctionKey(f);
    }
  }
  return "";
}

// The run that the text between { and } stands for (count 0 for a repeat of none).
ScriptedRun DecodeBraces(std::string_view whole) {
  std::string_view body = whole;
  int repeat = 1;
  // The last star splits off the repeat: Up*3 is the key Up three times. The key is still decoded
  // when the repeat is 0, so an unknown name throws even then.
  if (std::size_t star = body.rfind('*'); star != std::string_view::npos) {
    repeat = ParseNumber(body.substr(star + 1), whole);
    if (repeat < 0)
      throw std::invalid_argument("negative repeat in key {" + std::string(whole) + "}");
    body = body.substr(0, star);
  }
  ScriptedRun run;
  run.count = static_cast<std::size_t>(repeat);
  if (body.starts_with("Shift+")) {
    run.key.shift = true;
    body.remove_prefix(6);
  }
  if (body == "Close") {
    // Replaces the key as a whole, so a Shift+ before Close has no effect; the repeat count stays.
    run.key = ScriptedKey{"", false, true};
    return run;
  }
  if (body == "F11" || body == "F12") {
    run.key.key = NamedKey(body);
    run.key.window = body == "F11" ? WindowKeyUse::kStrip : WindowKeyUse::kOverlay;
  } else if (body.starts_with("Ctrl+")) {
    // As the window gives Ctrl with a letter, either case: its control code.
    const std::string_view letter = body.substr(5);
    const char c = letter.size() == 1 ? letter[0] : '\0';
    const bool upper = c >= 'A' && c <= 'Z';
    if (!upper && !(c >= 'a' && c <= 'z')) {
      throw std::invalid_argument("unknown key {" + std::string(whole) + "}");
    }
    // A and a both give code 1, Z and z give 26.
    run.key.key = std::string(1, static_cast<char>(c - (upper ? 'A' : 'a') + 1));
  } else if (body.starts_with("Ext:")) {
    int code = ParseNumber(body.substr(4), whole);
    if (code < 0 || code > 255)
      throw std::invalid_argument("bad code in {" + std::string(whole) + "}");
    run.key.key = ExtendedKey(code);
  } else if (body.starts_with("Chr:")) {
    int code = ParseNumber(body.substr(4), whole);
    if (code < 0 || code > 255)
      throw std::invalid_argument("bad code in {" + std::string(whole) + "}");
    // Code 0 gives a string of one zero byte, which is not an empty string.
    run.key.key = std::string(1, static_cast<char>(code));
  } else {
    run.key.key = NamedKey(body);
    if (run.key.key.empty())
      throw std::invalid_argument("unknown key {" + std::string(whole) + "}");
  }
  return run;
}

}  // namespace

std::optional<ScriptedRun> KeyScriptReader::NextRun() {
  using Traits = std::streambuf::traits_type;
  if (in_ == nullptr) return std::nullopt;
  for (;;) {
    // The result stays an int until it is compared with eof, so that a byte of 255 is not taken
    // for the end.
    const int c = in_->sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) return std::nullopt;
    if (c == '\n' || c == '\r') continue;
    ScriptedRun run;
    if (c != '{') {
      run.key.key = std::string(1, Traits::to_char_type(c));
    } else {
      std::string whole;
      // Line breaks are not skipped between braces; they become part of the name.
      for (int b = in_->sbumpc(); b != '}'; b = in_->sbumpc()) {
        if (Traits::eq_int_type(b, Traits::eof())) {
          throw std::invalid_argument("unclosed { in key script");
        }
        whole += Traits::to_char_type(b);
      }
      run = DecodeBraces(whole);
      // Next relies on this: a run of count 0 would make its decrement of left_ wrap around.
      if (run.count == 0) continue;
    }
    // Compared by subtraction, which can't overflow: read_ never passes the limit, because a run
    // is added only after this test.
    if (run.count > kMostScriptKeys - read_) {
      throw std::invalid_argument("key script of more than " + std::to_string(kMostScriptKeys) +
                                  " keys");
    }
    read_ += run.count;
    return run;
  }
}

std::optional<ScriptedKey> KeyScriptReader::Next() {
  // A new run is read only when the last one is used up, so a long repeat is held as one key and a
  // count.
  if (left_ == 0) {
    std::optional<ScriptedRun> run = NextRun();
    if (!run) return std::nullopt;
    current_ = std::move(run->key);
    left_ = run->count;
  }
  --left_;
  return current_;
}

std::size_t CheckKeyScript(std::istream& script) {
  KeyScriptReader reader(script);
  // Each run is dropped once decoded, so a repeat of a thousand costs no more memory than a single
  // key.
  while (reader.NextRun()) {
  }
  return reader.KeysRead();
}

std::vector<ScriptedKey> ParseKeyScript(std::string_view script) {
  std::istringstream text{std::string(script)};
  KeyScriptReader reader(text);
  std::vector<ScriptedKey> keys;
  while (std::optional<ScriptedRun> run = reader.NextRun()) {
    // The script a{Up*3} becomes four keys.
    keys.insert(keys.end(), run->count, run->key);
  }
  return keys;
}

}  // namespace vellamor
