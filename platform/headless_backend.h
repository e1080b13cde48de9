// The headless backend: keys come from a script, tones and bells are recorded,
// nothing is shown. Used by the tests and by vellamor-headless.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend.h"

namespace vellamor {

struct ScriptedKey {
  std::string key;     // the key string the program reads
  bool shift = false;  // a Shift key is held while this key is the last one taken
  bool close = false;  // not a key: the user closes the window here
};

struct RecordedTone {
  double frequencyHz = 0;
  double durationTicks = 0;
};

// Parses a key script: each character is one key typed as itself, line breaks are
// ignored; {Name} is a named key (Enter, Esc, Space, Tab, Bksp, Up, Down, Left,
// Right, PgUp, PgDn, Home, End, Ins, Del, F1..F12, LBrace, RBrace), {Shift+Name}
// holds Shift, {Ext:N} is character 0 and character N, {Chr:N} is character N,
// {Name*K} repeats a key K times. {Close} is no key: the poll or wait that reaches it
// ends the program as closing the window does (ProgramEnd{false}, CloseRequested),
// and the keys after it are never read. Throws std::invalid_argument on a bad script,
// and on one of more than kMostScriptKeys keys, which could only exhaust the memory.
inline constexpr std::size_t kMostScriptKeys = 1'000'000;
std::vector<ScriptedKey> ParseKeyScript(std::string_view script);

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(std::vector<ScriptedKey> keys) : keys_(std::move(keys)) {}

  void Present(const AdapterState&) override {}
  std::string PollKey() override { return NextKey(); }
  std::string WaitKey() override { return NextKey(); }
  bool ShiftHeld() override { return shift_; }
  void Tone(double frequencyHz, double durationTicks) override {
    tones_.push_back({frequencyHz, durationTicks});
  }
  void Bell() override { ++bells_; }
  void SetTitle(const std::string& title) override { titles_.push_back(title); }
  bool CloseRequested() const override { return closed_; }

  const std::vector<RecordedTone>& Tones() const { return tones_; }
  int Bells() const { return bells_; }
  std::size_t KeysTaken() const { return next_; }
  std::size_t KeysLeft() const { return keys_.size() - next_; }
  // Every title set, in order; the window's title is the last.
  const std::vector<std::string>& Titles() const { return titles_; }

 private:
  std::string NextKey();

  std::vector<ScriptedKey> keys_;
  std::size_t next_ = 0;
  bool shift_ = false;
  bool closed_ = false;
  std::vector<std::string> titles_;
  std::vector<RecordedTone> tones_;
  int bells_ = 0;
};

}  // namespace vellamor
