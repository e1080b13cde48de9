// A backend in front of another that hands every call through to it. The keepers
// that look at what passes between the program and the real backend (the title and
// status strip, the rescue notes) derive from it and override only what they watch.
#pragma once

#include <string>

#include "platform/backend.h"

namespace vellamor {

class ForwardingBackend : public Backend {
 public:
  explicit ForwardingBackend(Backend& inner) : inner_(inner) {}

  void Present(const AdapterState& adapter) override { inner_.Present(adapter); }
  std::string PollKey() override { return inner_.PollKey(); }
  std::string WaitKey() override { return inner_.WaitKey(); }
  void Attend() override { inner_.Attend(); }
  bool ShiftHeld() override { return inner_.ShiftHeld(); }
  void Tone(double frequencyHz, double durationTicks) override {
    inner_.Tone(frequencyHz, durationTicks);
  }
  void Bell() override { inner_.Bell(); }
  void SetTitle(const std::string& title) override { inner_.SetTitle(title); }
  void SetStatus(const StatusView& status) override { inner_.SetStatus(status); }
  void Notify(const std::string& notice) override { inner_.Notify(notice); }
  bool FirstStart() const override { return inner_.FirstStart(); }
  bool CloseRequested() const override { return inner_.CloseRequested(); }

 protected:
  Backend& inner_;  // NOLINT(cppcoreguidelines-non-private-member-variables-in-classes)
};

}  // namespace vellamor
