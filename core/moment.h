// What the program asks of the user at this moment, for the window's status strip
// and key overlay (platform/status_view.h). A tool declares its moment when it
// begins, with a MomentScope that gives the caller's moment back however the tool
// ends, and updates the line as what it shows changes (a position, a colour). The
// main loop's moment is the empty one: the strip then shows the mode, the cursor, the
// step, the drawing colour and the file. Nothing of the picture depends on it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vellamor {

struct KeyHint {
  std::string keys;  // "Space", "Enter", "Esc", "arrows"
  std::string does;  // a few words

  bool operator==(const KeyHint&) const = default;
};

struct Moment {
  std::string line;           // the strip's line; empty in the main loop
  std::vector<KeyHint> keys;  // the overlay's lines; empty: the main loop's keys

  bool operator==(const Moment&) const = default;
};

// Declares a moment for as long as it lives on a state's moment field.
class MomentScope {
 public:
  MomentScope(Moment& field, Moment moment) : field_(field), before_(std::move(field)) {
    field_ = std::move(moment);
  }
  ~MomentScope() { field_ = std::move(before_); }
  MomentScope(const MomentScope&) = delete;
  MomentScope& operator=(const MomentScope&) = delete;

 private:
  Moment& field_;
  Moment before_;
};

}  // namespace vellamor
