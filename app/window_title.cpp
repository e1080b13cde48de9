#include "app/window_title.h"

#include "platform/code_page.h"

namespace vellamor {
namespace {

// The name's last component, in UTF-8: typed names may hold a path, with either
// slash. Until the first save or load the name is the start picture's, as the host
// names the file; after it, one typed in the program, in code page 437.
std::string ShownName(const PictureFileNotes& file) {
  const std::size_t slash = file.name.find_last_of("/\\");
  const std::string_view name =
      std::string_view(file.name).substr(slash == std::string::npos ? 0 : slash + 1);
  return file.savesAndLoads == 0 ? WellFormedUtf8(name) : TextToHostName(name);
}

}  // namespace

std::string WindowTitle(const EditorState& state, bool differs) {
  if (!state.HasMode()) return "Vellamor";
  const std::string name = ShownName(state.pictureFile);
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
      if (changed && (now || !checked_ || time - checkedAt_ >= interval_)) {
        differs_ = watch_.Differs(state_, *adapter_);
        checked();
      }
    }
  }
  // The title is made again only when what it shows may have changed.
  const PictureFileNotes& file = state_.pictureFile;
  if (titled_ && titledMode_ == state_.mode && titledDiffers_ == differs_ &&
      titledSavesAndLoads_ == file.savesAndLoads && titledName_ == file.name) {
    return;
  }
  titled_ = true;
  titledMode_ = state_.mode;
  titledDiffers_ = differs_;
  titledSavesAndLoads_ = file.savesAndLoads;
  titledName_ = file.name;
  const std::string title = WindowTitle(state_, differs_);
  if (title != title_) {
    title_ = title;
    inner_.SetTitle(title_);
  }
}

}  // namespace vellamor
