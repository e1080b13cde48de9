// The window title: "Vellamor" at the mode menu (with the line that tells of a
// rescued picture waiting from an earlier run, when one waits), then the program, the mode as the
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
// whenever the program waits for the user. It keeps the status strip and the key
// overlay (app/status_strip.h) up to date at the same frames: the view is made again
// only when something that it shows has changed, and the backend behind is given it
// only when it differs from the last.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "app/picture_watch.h"
#include "app/status_strip.h"
#include "core/editor_state.h"
#include "platform/forwarding_backend.h"

namespace vellamor {

// The title for the state; differs adds the " *".
std::string WindowTitle(const EditorState& state, bool differs);

class TitledBackend final : public ForwardingBackend {
 public:
  // interval: the least time between two hashes of a changing picture (0: every frame).
  TitledBackend(Backend& inner, const EditorState& state, PictureWatch& watch,
                std::chrono::milliseconds interval);

  void Present(const AdapterState& adapter) override;
  std::string WaitKey() override;

  // The title as last set.
  const std::string& Title() const { return title_; }
  // The status strip and overlay as last set.
  const StatusView& Status() const { return status_; }
  // Brings the title up to date now, whatever the interval says. The strip is left as
  // the program last showed it: after the program's end the moment of the tool that
  // was running is gone from the state.
  void Refresh();

 private:
  void Update(bool now);
  void UpdateDiffers(bool now);
  void UpdateTitle();
  void UpdateStatus();
  // ShownColour of the drawing colour, made again only when the colour or the
  // adapter's colours change.
  std::uint32_t DrawingColourShown();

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
  std::string titledRescue_;  // the waiting rescue the title told of
  // The status view, and what it was made from.
  StatusView status_;
  bool statusMade_ = false;
  const ModeTableRow* statusMode_ = nullptr;
  int statusX_ = 0;
  int statusY_ = 0;
  int statusStep_ = 0;
  int statusColour_ = 0;
  std::int64_t statusColourValue_ = 0;  // the drawing colour's palette value
  Rgb6 statusColourRgb_{};              // and its components in the 256-colour mode
  std::uint32_t statusRgb_ = 0;
  bool statusDiffers_ = false;
  bool statusFirstStart_ = false;
  std::uint64_t statusSavesAndLoads_ = 0;
  std::string statusName_;
  Moment statusMoment_;
  std::string statusWaiting_;
  std::size_t statusBack_ = 0;  // the history's steps back and forward
  std::size_t statusForward_ = 0;
  // What swatchRgb_ was made from.
  bool swatchMade_ = false;
  int swatchColour_ = 0;
  int swatchMode_ = -1;  // the adapter's mode number
  std::array<std::uint32_t, 16> swatchRegisters_{};
  Rgb6 swatchDac_{};
  std::uint32_t swatchRgb_ = 0;
};

}  // namespace vellamor
