/*
 * Builds the window title from the editor state, and wraps a backend so that the title, the status
 * strip and the key overlay follow that state. A frame and a blocking key wait both run the same
 * three steps in order: settle whether the picture differs from its file, then remake the title,
 * then the status. The later steps read differs_, so the first has to precede them. The title and
 * status steps keep copies of what they were last made from and return early while these still
 * match. Until the first Present there is no adapter, so no comparison is made.
 */
#include "app/window_title.h"

#include <utility>

#include "core/shown_file_name.h"

namespace vellamor {

std::string WindowTitle(const EditorState& state, bool differs) {
  if (!state.HasMode()) {
    return state.waitingRescue.empty() ? "Vellamor" : "Vellamor - " + state.waitingRescue;
  }
  const std::string name = ShownFileName(state.pictureFile);
  return std::string("Vellamor - ") + state.Mode().title + " - " +
         (name.empty() ? "untitled" : name) + (differs ? " *" : "");
}

TitledBackend::TitledBackend(Backend& inner, const EditorState& state, PictureWatch& watch,
                             std::chrono::milliseconds interval)
    : ForwardingBackend(inner), state_(state), watch_(watch), interval_(interval) {
  // titled_ stays false here, so the first UpdateTitle makes the text again, but finds it equal to
  // title_ and sends nothing if the state is unchanged.
  title_ = WindowTitle(state_, false);
  inner_.SetTitle(title_);
  UpdateStatus();
}

void TitledBackend::Present(const AdapterState& adapter) {
  inner_.Present(adapter);
  // Only the address is kept, and WaitKey and Refresh read through it later, so the adapter must
  // outlive its use here.
  adapter_ = &adapter;
  Update(false);
}

std::string TitledBackend::WaitKey() {
  Update(true);
  return inner_.WaitKey();
}

void TitledBackend::Refresh() {
  UpdateDiffers(true);
  UpdateTitle();
}

void TitledBackend::Update(bool now) {
  UpdateDiffers(now);
  UpdateTitle();
  UpdateStatus();
}

void TitledBackend::UpdateDiffers(bool now) {
  if (adapter_ == nullptr || !state_.HasMode()) return;
  // The clock is read only where an interval is kept.
  const auto time = interval_.count() > 0 ? std::chrono::steady_clock::now()
                                          : std::chrono::steady_clock::time_point{};
  const auto checked = [&] {
    checkedSerial_ = adapter_->frameSerial;
    checkedHeld_ = watch_.Held();
    checkedAt_ = time;
    checked_ = true;
  };
  if (watch_.NoteSavesAndLoads(state_, *adapter_)) {
    differs_ = false;  // the picture is the baseline
    checked();
  } else {
    const bool changed =
        !checked_ || adapter_->frameSerial != checkedSerial_ || watch_.Held() != checkedHeld_;
    // A change that comes too early stays pending, because checkedSerial_ is left alone: with an
    // interval of 250 ms, a change 100 ms after the last check is compared at the first pass after
    // 250 ms. With an interval of 0 both times are the epoch, and 0 >= 0 lets every change
    // through.
    if (changed && (now || !checked_ || time - checkedAt_ >= interval_)) {
      differs_ = watch_.Differs(state_, *adapter_);
      checked();
    }
  }
}

void TitledBackend::UpdateTitle() {
  // The title is made again only when what it shows may have changed.
  const PictureFileNotes& file = state_.pictureFile;
  if (titled_ && titledMode_ == state_.mode && titledDiffers_ == differs_ &&
      titledSavesAndLoads_ == file.savesAndLoads && titledName_ == file.name &&
      titledRescue_ == state_.waitingRescue) {
    return;
  }
  titled_ = true;
  titledMode_ = state_.mode;
  titledDiffers_ = differs_;
  titledSavesAndLoads_ = file.savesAndLoads;
  titledName_ = file.name;
  titledRescue_ = state_.waitingRescue;
  const std::string title = WindowTitle(state_, differs_);
  if (title != title_) {
    title_ = title;
    inner_.SetTitle(title_);
  }
}

void TitledBackend::UpdateStatus() {
  const EditorState& s = state_;
  // The drawing colour's swatch and values matter only where the strip shows them.
  const bool mainLoop = s.HasMode() && s.moment.line.empty();
  const auto at = static_cast<std::size_t>(s.drawColour);
  // A colour of -1 would pass the mask in DrawingColourShown as entry 255, so negative colours are
  // kept out before the call.
  const bool inRange = s.drawColour >= 0;
  const std::int64_t value =
      mainLoop && inRange && at < s.paletteValues.size() ? s.paletteValues[at] : 0;
  const Rgb6 rgb = mainLoop && inRange && at < s.rgbValues.size() ? s.rgbValues[at] : Rgb6{};
  const std::uint32_t shown = mainLoop && adapter_ != nullptr && inRange ? DrawingColourShown() : 0;
  const bool firstStart = inner_.FirstStart();
  const PictureFileNotes& file = s.pictureFile;
  if (statusMade_ && statusMode_ == s.mode && statusX_ == s.cursorX && statusY_ == s.cursorY &&
      statusStep_ == s.stepSize && statusColour_ == s.drawColour && statusColourValue_ == value &&
      statusColourRgb_ == rgb && statusRgb_ == shown && statusDiffers_ == differs_ &&
      statusFirstStart_ == firstStart && statusSavesAndLoads_ == file.savesAndLoads &&
      statusName_ == file.name && statusMoment_ == s.moment && statusWaiting_ == s.waitingRescue &&
      statusBack_ == s.history.StepsBack() && statusForward_ == s.history.StepsForward()) {
    return;
  }
  // The overlay's lines change only with the moment's keys.
  const bool keysChanged = !statusMade_ || statusMoment_.keys != s.moment.keys ||
                           statusMoment_.line.empty() != s.moment.line.empty() ||
                           statusMode_ != s.mode;
  statusMade_ = true;
  statusMode_ = s.mode;
  statusX_ = s.cursorX;
  statusY_ = s.cursorY;
  statusStep_ = s.stepSize;
  statusColour_ = s.drawColour;
  statusColourValue_ = value;
  statusColourRgb_ = rgb;
  statusRgb_ = shown;
  statusDiffers_ = differs_;
  statusFirstStart_ = firstStart;
  statusSavesAndLoads_ = file.savesAndLoads;
  statusName_ = file.name;
  statusMoment_ = s.moment;
  statusWaiting_ = s.waitingRescue;
  statusBack_ = s.history.StepsBack();
  statusForward_ = s.history.StepsForward();
  std::vector<StatusPart> parts = StatusParts(s, StripFacts{firstStart, differs_, shown});
  bool changed = parts != status_.parts;
  if (changed) status_.parts = std::move(parts);
  if (keysChanged) {
    std::vector<std::string> overlay = StatusOverlay(s);
    if (overlay != status_.overlay) {
      status_.overlay = std::move(overlay);
      // The serial rises only when the overlay's lines differ, so a moved cursor sends a new strip
      // with the old serial.
      ++status_.overlaySerial;
      changed = true;
    }
  }
  if (changed) inner_.SetStatus(status_);
}

std::uint32_t TitledBackend::DrawingColourShown() {
  const AdapterState& a = *adapter_;
  const int colour = state_.drawColour;
  // The mask keeps the index within 0 to 255: colour 300 reads entry 44.
  const Rgb6& dac = a.dac[static_cast<std::size_t>(colour) & 255u];
  if (!swatchMade_ || swatchColour_ != colour || swatchMode_ != a.geometry.mode ||
      swatchRegisters_ != a.paletteRegisters || swatchDac_ != dac) {
    swatchMade_ = true;
    swatchColour_ = colour;
    swatchMode_ = a.geometry.mode;
    swatchRegisters_ = a.paletteRegisters;
    swatchDac_ = dac;
    swatchRgb_ = ShownColour(a, colour);
  }
  return swatchRgb_;
}

}  // namespace vellamor
