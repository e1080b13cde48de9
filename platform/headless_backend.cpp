#include "platform/headless_backend.h"

#include <algorithm>
#include <cstring>

#include "platform/end_signals.h"
#include "platform/errors.h"

namespace vellamor {
namespace {

// The bits of a double (std::bit_cast, which emscripten's libc++ 13 lacks).
std::uint64_t BitsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace

void ToneRecord::push_back(const RecordedTone& tone) {
  const std::pair key(BitsOf(tone.frequencyHz), BitsOf(tone.durationTicks));
  const auto [at, added] = numbers_.try_emplace(key, static_cast<std::uint32_t>(table_.size()));
  if (added) table_.push_back(tone);
  order_.push_back(at->second);
}

void HeadlessBackend::SetTitle(const std::string& title) {
  titles_[titlesSet_ % kTitlesKept] = title;
  ++titlesSet_;
}

std::vector<std::string> HeadlessBackend::Titles() const {
  std::vector<std::string> titles;
  const std::size_t kept = std::min(titlesSet_, kTitlesKept);
  for (std::size_t i = titlesSet_ - kept; i < titlesSet_; ++i) {
    titles.push_back(titles_[i % kTitlesKept]);
  }
  return titles;
}

std::string HeadlessBackend::NextKey() {
  for (;;) {
    if (closed_ || ReceivedEndSignal() != 0) {
      closed_ = true;
      throw ProgramEnd{false};
    }
    std::optional<ScriptedKey> key;
    if (script_) {
      key = script_->Next();
    } else if (next_ < keys_.size()) {
      key = keys_[next_];
      // A close is not taken: it stays among the keys left.
      if (!key->close) ++next_;
    }
    if (!key) throw ProgramEnd{false};
    if (key->close) {
      closed_ = true;
      throw ProgramEnd{false};
    }
    // The window's own keys, and the key that takes the overlay away, stay in the window.
    if (overlayShown_) {
      overlayShown_ = false;
      continue;
    }
    if (key->window == WindowKeyUse::kStrip) {
      stripShown_ = !stripShown_;
      continue;
    }
    if (key->window == WindowKeyUse::kOverlay) {
      overlayShown_ = true;
      continue;
    }
    ++taken_;
    shift_ = key->shift;
    notice_.clear();
    return std::move(key->key);
  }
}

}  // namespace vellamor
