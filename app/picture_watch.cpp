#include "app/picture_watch.h"

#include <cstring>
#include <span>

#include "files/colour_file_layout.h"
#include "platform/errors.h"

namespace vellamor {
namespace {

// FNV-1a over 64-bit words, the tail bytes last: fast enough to run on a whole
// screen a few times a second, and a change of any byte changes it.
class Hasher {
 public:
  void Add(std::span<const std::uint8_t> bytes) {
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes.data() + i, 8);
      Mix(word);
    }
    for (; i < bytes.size(); ++i) Mix(bytes[i]);
    Mix(bytes.size());
  }
  std::uint64_t Value() const { return hash_; }

 private:
  void Mix(std::uint64_t value) {
    hash_ ^= value;
    hash_ *= 0x100000001B3ULL;
    hash_ ^= hash_ >> 29;
  }
  std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

template <typename T>
std::span<const std::uint8_t> BytesOf(const std::vector<T>& values) {
  return {reinterpret_cast<const std::uint8_t*>(values.data()), values.size() * sizeof(T)};
}

}  // namespace

void PictureWatch::BeforeCommand(const EditorState& state, const AdapterState& screen, bool menu) {
  if (menu) {
    held_ = PictureHeld::kInStore;
    return;
  }
  held_ = PictureHeld::kAsLastShown;
  // Every change of the screen moves its serial on: when it has not moved since the
  // last copy, that copy is still the screen, and the whole picture is not copied
  // again for a key that changed nothing.
  const bool unchanged = hasShown_ && shown_.frameSerial == screen.frameSerial &&
                         shown_.mode == screen.mode && shownCursorX_ == state.cursorX &&
                         shownCursorY_ == state.cursorY;
  if (unchanged) return;
  shown_ = screen;
  hasShown_ = true;
  shownCursorX_ = state.cursorX;
  shownCursorY_ = state.cursorY;
}

bool PictureWatch::Render(const EditorState& state, const AdapterState& screen) {
  if (!state.HasMode()) return false;
  GraphicsServices gfx(scratch_);
  try {
    switch (held_) {
      case PictureHeld::kNone:
        return false;
      case PictureHeld::kOnScreen:
        if (screen.mode != state.ScreenMode()) return false;
        scratch_ = screen;
        gfx.Put(state.cursorX, state.cursorY, state.cursorImage, PutAction::kXor);
        return true;
      case PictureHeld::kAsLastShown:
        if (shown_.mode != state.ScreenMode()) return false;
        scratch_ = shown_;
        gfx.Put(shownCursorX_, shownCursorY_, state.cursorImage, PutAction::kXor);
        return true;
      case PictureHeld::kInStore:
        gfx.SetMode(state.ScreenMode());
        gfx.Put(0, 0, state.screenStore, PutAction::kReplace);
        return true;
    }
  } catch (const BasicError&) {
    // No whole picture where it should be (a store never filled): nothing to keep.
  }
  return false;
}

std::uint64_t PictureWatch::Hash(const EditorState& state, const AdapterState& screen) {
  Hasher hasher;
  if (Render(state, screen)) hasher.Add(scratch_.pixels);
  if (state.HasMode() && state.Mode().HasColourTables()) {
    hasher.Add(BytesOf(state.rgbValues));
  } else {
    hasher.Add(BytesOf(state.paletteValues));
  }
  return hasher.Value();
}

void PictureWatch::TakeBaseline(const EditorState& state, const AdapterState& screen) {
  baseline_ = Hash(state, screen);
  seenSavesAndLoads_ = state.pictureFile.savesAndLoads;
}

bool PictureWatch::NoteSavesAndLoads(const EditorState& state, const AdapterState& screen) {
  if (baseline_ && state.pictureFile.savesAndLoads == seenSavesAndLoads_) return false;
  TakeBaseline(state, screen);
  return true;
}

bool PictureWatch::Differs(const EditorState& state, const AdapterState& screen) {
  if (held_ == PictureHeld::kNone) return false;
  NoteSavesAndLoads(state, screen);
  return Hash(state, screen) != *baseline_;
}

std::optional<HeldPicture> PictureWatch::Take(const EditorState& state,
                                              const AdapterState& screen) {
  if (held_ == PictureHeld::kInStore) {
    if (state.screenStore.bytes.size() < ImageBlockSize(state.Mode())) return std::nullopt;
    return HeldPicture{state.screenStore.bytes, state.cursorX, state.cursorY};
  }
  if (!Render(state, screen)) return std::nullopt;
  BlockImage block(static_cast<std::size_t>(state.Mode().imageCells) + 1);
  GraphicsServices gfx(scratch_);
  try {
    gfx.Capture(0, 0, state.MaxX(), state.MaxY(), block);
  } catch (const BasicError&) {
    return std::nullopt;
  }
  const bool shown = held_ == PictureHeld::kAsLastShown;
  return HeldPicture{std::move(block.bytes), shown ? shownCursorX_ : state.cursorX,
                     shown ? shownCursorY_ : state.cursorY};
}

}  // namespace vellamor
