#include "app/window_title.h"

namespace vellamor {
namespace {

// The name's last component: typed names may hold a path, with either slash.
std::string ShownName(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

std::string WindowTitle(const EditorState& state, bool differs) {
  if (!state.HasMode()) return "Vellamor";
  const std::string name = ShownName(state.pictureFile.name);
  return std::string("Vellamor - ") + state.Mode().title + " - " +
         (name.empty() ? "untitled" : name) + (differs ? " *" : "");
}

TitledBackend::TitledBackend(Backend& inner, const EditorState& state, PictureWatch& watch,
                             std::chrono::milliseconds interval)
    : inner_(inner), state_(state), watch_(watch), interval_(interval) {
  title_ = WindowTitle(state_, false);
  inner_.SetTitle(title_);
}

void TitledBackend::Present(const AdapterState& adapter) {
  inner_.Present(adapter);
  adapter_ = &adapter;
  Update(false);
}

std::string TitledBackend::WaitKey() {
  Update(true);
  return inner_.WaitKey();
}

void TitledBackend::Refresh() {
  Update(true);
}

void TitledBackend::Update(bool now) {
  if (adapter_ != nullptr && state_.HasMode()) {
    const auto time = std::chrono::steady_clock::now();
    if (watch_.NoteSavesAndLoads(state_, *adapter_)) {
      differs_ = false;  // the picture is the baseline
      checkedSerial_ = adapter_->frameSerial;
      checkedHeld_ = watch_.Held();
      checkedAt_ = time;
      checked_ = true;
    } else {
      const bool changed =
          !checked_ || adapter_->frameSerial != checkedSerial_ || watch_.Held() != checkedHeld_;
      if (changed && (now || !checked_ || time - checkedAt_ >= interval_)) {
        differs_ = watch_.Differs(state_, *adapter_);
        checkedSerial_ = adapter_->frameSerial;
        checkedHeld_ = watch_.Held();
        checkedAt_ = time;
        checked_ = true;
      }
    }
  }
  const std::string title = WindowTitle(state_, differs_);
  if (title != title_) {
    title_ = title;
    inner_.SetTitle(title_);
  }
}

}  // namespace vellamor
