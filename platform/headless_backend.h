// The headless backend: keys come from a script, tones and bells are recorded,
// nothing is shown. Used by the tests and by vellamor-headless.
//
// What the window would show around the picture is kept as the window keeps it: the
// status view last set, the strip shown until {F11} hides it, the overlay from {F12}
// until the next key, which only takes it away (key_script.h). Neither key reaches the
// program. A notice (Notify) lasts until the program takes its next key, where the
// window shows it for two seconds. Nothing is remembered from an earlier run, so it is
// not the first start unless the runner says so.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/key_script.h"

namespace vellamor {

struct RecordedTone {
  double frequencyHz = 0;
  double durationTicks = 0;
};

// The tones of a run in the order played. A program plays few different tones, so
// each is kept as its number in a table of the different ones: a long run keeps
// four bytes a tone.
class ToneRecord {
 public:
  void push_back(const RecordedTone& tone);
  std::size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  RecordedTone operator[](std::size_t i) const { return table_[order_[i]]; }

  class Iterator {
   public:
    Iterator(const ToneRecord& record, std::size_t at) : record_(&record), at_(at) {}
    RecordedTone operator*() const { return (*record_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    const ToneRecord* record_;
    std::size_t at_;
  };
  Iterator begin() const { return {*this, 0}; }
  Iterator end() const { return {*this, size()}; }

 private:
  std::vector<RecordedTone> table_;
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::uint32_t> numbers_;  // by the bits
  std::vector<std::uint32_t> order_;
};

class HeadlessBackend : public Backend {
 public:
  // Types the keys of a list.
  explicit HeadlessBackend(std::vector<ScriptedKey> keys) : keys_(std::move(keys)) {}
  // Types the keys of a script as the program asks for them.
  explicit HeadlessBackend(KeyScriptReader script) : script_(std::move(script)) {}

  void Present(const AdapterState&) override {}
  std::string PollKey() override { return NextKey(); }
  std::string WaitKey() override { return NextKey(); }
  bool ShiftHeld() override { return shift_; }
  void Tone(double frequencyHz, double durationTicks) override {
    tones_.push_back({frequencyHz, durationTicks});
  }
  void Bell() override { ++bells_; }
  void SetTitle(const std::string& title) override;
  void SetStatus(const StatusView& status) override { TakeStatus(status_, status); }
  void Notify(const std::string& notice) override { notice_ = notice; }
  bool FirstStart() const override { return firstStart_; }
  bool CloseRequested() const override { return closed_; }

  void SetFirstStart(bool firstStart) { firstStart_ = firstStart; }
  // The status view as last set, and whether the strip and the overlay are shown.
  const StatusView& Status() const { return status_; }
  bool StripShown() const { return stripShown_; }
  bool OverlayShown() const { return overlayShown_; }
  // The notice shown now, "" when none.
  const std::string& Notice() const { return notice_; }

  const ToneRecord& Tones() const { return tones_; }
  ToneRecord TakeTones() { return std::move(tones_); }
  int Bells() const { return bells_; }
  std::size_t KeysTaken() const { return taken_; }
  // The keys of the list not taken yet (none for a script).
  std::size_t KeysLeft() const { return keys_.size() - next_; }
  // The titles set, in order, the last kTitlesKept of them; the window's title is the
  // last. A long run keeps no more.
  static constexpr std::size_t kTitlesKept = 64;
  std::vector<std::string> Titles() const;
  std::size_t TitlesSet() const { return titlesSet_; }

 private:
  std::string NextKey();

  std::vector<ScriptedKey> keys_;
  std::size_t next_ = 0;
  std::optional<KeyScriptReader> script_;
  std::size_t taken_ = 0;
  bool shift_ = false;
  bool closed_ = false;
  std::array<std::string, kTitlesKept> titles_;  // a ring, the latest at titlesSet_ - 1
  std::size_t titlesSet_ = 0;
  ToneRecord tones_;
  int bells_ = 0;
  StatusView status_;
  bool stripShown_ = true;
  bool overlayShown_ = false;
  bool firstStart_ = false;
  std::string notice_;
};

}  // namespace vellamor
