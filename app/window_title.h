// The window title: "Vellamor" at the mode menu, then the program, the mode as the
// mode menu names it and the screen file last saved or loaded in this run (or
// "untitled"), with " *" while the picture differs from it:
//
//   Vellamor - 320 x 200, 256 colours - CASTLE.scn *
//
// The title is UTF-8: a name typed in the program (code page 437) shows as the
// characters it is, and a file name from the host that is not well-formed UTF-8
// shows U+FFFD for each byte that is not part of a character.
//
// TitledBackend keeps it up to date. It sits between the console and the real
// backend and looks at every frame the console presents; it hashes the picture only
// when the screen has changed (frameSerial) and at most once an interval, and at
// once after a save or a load, or before a blocking key wait, so the title is right
// whenever the program waits for the user.
#pragma once

#include <chrono>
#include <string>

#include "app/picture_watch.h"
#include "core/editor_state.h"
#include "platform/backend.h"

namespace vellamor {

// The title for the state; differs adds the " *".
std::string WindowTitle(const EditorState& state, bool differs);

class TitledBackend final : public Backend {
 public:
  // interval: the least time between two hashes of a changing picture (0: every frame).
  TitledBackend(Backend& inner, const EditorState& state, PictureWatch& watch,
                std::chrono::milliseconds interval);

  void Present(const AdapterState& adapter) override;
  std::string PollKey() override { return inner_.PollKey(); }
  std::string WaitKey() override;
  void Attend() override { inner_.Attend(); }
  bool ShiftHeld() override { return inner_.ShiftHeld(); }
  void Tone(double frequencyHz, double durationTicks) override {
    inner_.Tone(frequencyHz, durationTicks);
  }
  void Bell() override { inner_.Bell(); }
  void SetTitle(const std::string& title) override { inner_.SetTitle(title); }
  bool CloseRequested() const override { return inner_.CloseRequested(); }

  // The title as last set.
  const std::string& Title() const { return title_; }
  // Brings the title up to date now, whatever the interval says.
  void Refresh();

 private:
  void Update(bool now);

  Backend& inner_;
  const EditorState& state_;
  PictureWatch& watch_;
  std::chrono::milliseconds interval_;
  const AdapterState* adapter_ = nullptr;  // the console's adapter, from Present
  std::uint64_t checkedSerial_ = 0;
  PictureHeld checkedHeld_ = PictureHeld::kNone;
  std::chrono::steady_clock::time_point checkedAt_{};
  bool checked_ = false;
  bool differs_ = false;
  std::string title_;
  // What title_ was made from.
  bool titled_ = false;
  const ModeTableRow* titledMode_ = nullptr;
  bool titledDiffers_ = false;
  std::uint64_t titledSavesAndLoads_ = 0;
  std::string titledName_;
};

}  // namespace vellamor
