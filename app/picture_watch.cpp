#include "app/picture_watch.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "files/colour_file_layout.h"
#include "platform/errors.h"

namespace vellamor {
namespace {

// The picture's hash is a sum, over the 64-bit words of its rows (the last word of
// a row padded with zeros), of a mix of each word with its place. The mix is a
// bijection of the word for each place, so a change of any one word changes the
// sum; and a row that changed comes into the sum through its changed words alone.
class PlaceMix {
 public:
  explicit PlaceMix(std::uint64_t place) : key_(place * kStep) {}
  std::uint64_t Of(std::uint64_t word) const {
    std::uint64_t x = word + key_;
    x ^= x >> 32;
    x *= 0xD6E8FEB86659FD93ULL;
    x ^= x >> 29;
    x *= 0x9E3779B97F4A7C15ULL;
    return x ^ (x >> 32);
  }
  void Next() { key_ += kStep; }

 private:
  static constexpr std::uint64_t kStep = 0xA0761D6478BD642FULL;
  std::uint64_t key_;
};

std::uint64_t WordAt(const std::uint8_t* row, std::size_t width, std::size_t offset) {
  std::uint64_t word = 0;
  std::memcpy(&word, row + offset, std::min<std::size_t>(8, width - offset));
  return word;
}

std::size_t WordsOfRow(std::size_t width) {
  return (width + 7) / 8;
}

// What a row of the picture adds to the sum.
std::uint64_t RowSum(const std::uint8_t* row, std::size_t width, std::size_t rowIndex) {
  PlaceMix mix(rowIndex * WordsOfRow(width));
  std::uint64_t sum = 0;
  for (std::size_t offset = 0; offset < width; offset += 8, mix.Next()) {
    sum += mix.Of(WordAt(row, width, offset));
  }
  return sum;
}

// What changing a row of the picture from before to after adds to the sum; words
// counts the words mixed. Four words are compared at a time.
std::uint64_t RowChange(const std::uint8_t* before, const std::uint8_t* after, std::size_t width,
                        std::size_t rowIndex, std::uint64_t& words) {
  std::uint64_t change = 0;
  const std::size_t place = rowIndex * WordsOfRow(width);
  for (std::size_t offset = 0; offset < width; offset += 32) {
    if (offset + 32 <= width && std::memcmp(before + offset, after + offset, 32) == 0) continue;
    PlaceMix mix(place + offset / 8);
    for (std::size_t at = offset; at < std::min(offset + 32, width); at += 8, mix.Next()) {
      const std::uint64_t was = WordAt(before, width, at);
      const std::uint64_t is = WordAt(after, width, at);
      if (was == is) continue;
      change += mix.Of(is) - mix.Of(was);
      words += 2;
    }
  }
  return change;
}

// The first row from `row` on whose serial is above seen, or rows when none is.
// Sixteen rows are looked at a time: seen - serial has its top bit set just when
// the serial is above seen (serials stay far below 2^63).
std::size_t NextChangedRow(const std::uint64_t* serials, std::size_t row, std::size_t rows,
                           std::uint64_t seen) {
  constexpr std::size_t kAtATime = 16;
  for (; row + kAtATime <= rows; row += kAtATime) {
    std::uint64_t above = 0;
    for (std::size_t k = 0; k < kAtATime; ++k) above |= seen - serials[row + k];
    if ((above >> 63) != 0) break;
  }
  for (; row < rows; ++row) {
    if (serials[row] > seen) return row;
  }
  return rows;
}

// The mix of a byte string of the colour tables.
std::uint64_t BytesMix(std::span<const std::uint8_t> bytes, std::uint64_t seed) {
  PlaceMix mix(seed);
  std::uint64_t hash = mix.Of(bytes.size());
  for (std::size_t offset = 0; offset < bytes.size(); offset += 8) {
    mix.Next();
    hash = hash * 0x100000001B3ULL + mix.Of(WordAt(bytes.data(), bytes.size(), offset));
  }
  return hash;
}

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
  // The copy stays as the screen is now while the command runs.
  Follow(state, screen);
  held_ = PictureHeld::kAsLastShown;
}

void PictureWatch::SumAllRows() {
  const auto width = static_cast<std::size_t>(picture_.geometry.width);
  const auto rows = static_cast<std::size_t>(picture_.geometry.height);
  pixelHash_ = 0;
  for (std::size_t row = 0; row < rows; ++row) {
    pixelHash_ += RowSum(picture_.pixels.data() + row * width, width, row);
  }
  wordsHashed_ += rows * WordsOfRow(width);
}

bool PictureWatch::Follow(const EditorState& state, const AdapterState& screen) {
  const ModeGeometry& g = screen.geometry;
  if (!state.HasMode() || screen.mode != state.ScreenMode() || !g.graphics) {
    hasPicture_ = following_ = false;
    return false;
  }
  const auto width = static_cast<std::size_t>(g.width);
  const auto rows = static_cast<std::size_t>(g.height);
  const bool moved = cursorX_ != state.cursorX || cursorY_ != state.cursorY;
  const bool whole = !following_ || source_ != &screen || screen.frameSerial < sourceSerial_ ||
                     picture_.mode != screen.mode || cursorBytes_ != state.cursorImage.bytes;
  if (!whole && !moved && screen.frameSerial == sourceSerial_) return true;

  const std::optional<BlockExtent> cursor = BlockImageExtent(state.cursorImage.bytes, g);
  if (!cursor || screen.pixels.size() != width * rows) {
    hasPicture_ = following_ = false;
    return false;
  }
  const auto cursorRows = [&](int top) {
    const auto first = static_cast<std::size_t>(std::clamp(top, 0, g.height));
    return std::pair(first, std::min(first + static_cast<std::size_t>(cursor->height), rows));
  };
  const std::pair<std::size_t, std::size_t> cursorSpan = cursorRows(state.cursorY);
  const std::size_t cursorFirst = cursorSpan.first;
  const std::size_t cursorEnd = cursorSpan.second;
  const auto screenRow = [&](std::size_t row) { return screen.pixels.data() + row * width; };
  const auto pictureRow = [&](std::size_t row) { return picture_.pixels.data() + row * width; };
  const bool tracked = screen.rowSerials.size() == rows;
  bool cursorRowsDue = true;
  if (whole || !tracked) {
    picture_.mode = screen.mode;
    picture_.geometry = g;
    picture_.pixels = screen.pixels;
    cursorBytes_ = state.cursorImage.bytes;
  } else {
    // The rows changed since the last look (stamped after it) and those the cursor
    // left; the rows the cursor is on come last, when any of them is due.
    cursorRowsDue = moved;
    const auto take = [&](std::size_t row) {
      if (row >= cursorFirst && row < cursorEnd) {
        cursorRowsDue = true;
      } else if (std::memcmp(pictureRow(row), screenRow(row), width) != 0) {
        pixelHash_ += RowChange(pictureRow(row), screenRow(row), width, row, wordsHashed_);
        std::memcpy(pictureRow(row), screenRow(row), width);
      }
    };
    const std::uint64_t* serials = screen.rowSerials.data();
    const std::uint64_t seen = sourceSerial_;
    for (std::size_t row = NextChangedRow(serials, 0, rows, seen); row < rows;
         row = NextChangedRow(serials, row + 1, rows, seen)) {
      take(row);
    }
    if (moved) {
      const auto [leftFirst, leftEnd] = cursorRows(cursorY_);
      for (std::size_t row = leftFirst; row < leftEnd; ++row) {
        if (serials[row] <= seen) take(row);
      }
    }
    if (cursorRowsDue) {
      saved_.assign(pictureRow(cursorFirst), pictureRow(cursorEnd));
      std::memcpy(pictureRow(cursorFirst), screenRow(cursorFirst),
                  (cursorEnd - cursorFirst) * width);
    }
  }
  if (cursorRowsDue) {
    try {
      GraphicsServices(picture_).Put(state.cursorX, state.cursorY, state.cursorImage,
                                     PutAction::kXor);
    } catch (const BasicError&) {
      hasPicture_ = following_ = false;  // a cursor off the screen: no whole picture
      return false;
    }
  }
  if (whole || !tracked) {
    SumAllRows();
  } else if (cursorRowsDue) {
    for (std::size_t row = cursorFirst; row < cursorEnd; ++row) {
      pixelHash_ += RowChange(saved_.data() + (row - cursorFirst) * width, pictureRow(row), width,
                              row, wordsHashed_);
    }
  }
  source_ = &screen;
  sourceSerial_ = screen.frameSerial;
  cursorX_ = state.cursorX;
  cursorY_ = state.cursorY;
  hasPicture_ = true;
  following_ = tracked;
  return true;
}

bool PictureWatch::RenderStore(const EditorState& state) {
  following_ = false;  // picture_ leaves the screen
  hasPicture_ = false;
  if (!state.HasMode()) return false;
  GraphicsServices gfx(picture_);
  try {
    gfx.SetMode(state.ScreenMode());
    gfx.Put(0, 0, state.screenStore, PutAction::kReplace);
  } catch (const BasicError&) {
    return false;  // a store never filled: no picture there
  }
  SumAllRows();
  return true;
}

bool PictureWatch::HoldsShownPicture(const EditorState& state) const {
  return hasPicture_ && state.HasMode() && picture_.mode == state.ScreenMode();
}

std::uint64_t PictureWatch::PaletteHash(const EditorState& state) {
  const bool rgb = state.HasMode() && state.Mode().HasColourTables();
  const std::span<const std::uint8_t> bytes =
      rgb ? BytesOf(state.rgbValues) : BytesOf(state.paletteValues);
  const bool same =
      paletteHashed_ && paletteOfRgb_ == rgb &&
      std::equal(bytes.begin(), bytes.end(), paletteBytes_.begin(), paletteBytes_.end());
  if (!same) {
    paletteBytes_.assign(bytes.begin(), bytes.end());
    paletteOfRgb_ = rgb;
    paletteHash_ = BytesMix(bytes, rgb ? 1 : 2);
    paletteHashed_ = true;
  }
  return paletteHash_;
}

std::uint64_t PictureWatch::Hash(const EditorState& state, const AdapterState& screen) {
  bool picture = false;
  switch (held_) {
    case PictureHeld::kNone:
      break;
    case PictureHeld::kOnScreen:
      picture = Follow(state, screen);
      break;
    case PictureHeld::kAsLastShown:
      picture = HoldsShownPicture(state);
      break;
    case PictureHeld::kInStore:
      picture = RenderStore(state);
      break;
  }
  const PlaceMix mix(picture ? static_cast<std::uint64_t>(picture_.mode) + 1 : 0);
  return mix.Of(mix.Of(picture ? pixelHash_ : 0) + PaletteHash(state));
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
  bool picture = false;
  switch (held_) {
    case PictureHeld::kNone:
      return std::nullopt;
    case PictureHeld::kInStore:
      if (state.screenStore.bytes.size() < ImageBlockSize(state.Mode())) return std::nullopt;
      return HeldPicture{state.screenStore.bytes, state.cursorX, state.cursorY};
    case PictureHeld::kOnScreen:
      picture = Follow(state, screen);
      break;
    case PictureHeld::kAsLastShown:
      picture = HoldsShownPicture(state);
      break;
  }
  if (!picture) return std::nullopt;
  BlockImage block(static_cast<std::size_t>(state.Mode().imageCells) + 1);
  GraphicsServices gfx(picture_);
  try {
    gfx.Capture(0, 0, state.MaxX(), state.MaxY(), block);
  } catch (const BasicError&) {
    return std::nullopt;
  }
  return HeldPicture{std::move(block.bytes), cursorX_, cursorY_};
}

}  // namespace vellamor
