// The history behind Ctrl+Z and Ctrl+Y: the picture and its colours after every
// command of the main loop that changed them, many steps back and forward. It stands
// beside the one-level undo of "U" and never touches its snapshot or undoReady.
//
// What it keeps. The picture as the user sees it (the screen's attributes less the
// XOR cursor), paletteValues and, in the 256-colour mode, rgbValues; nothing else of
// the editor (not the cursor, the step, the drawing colour, the clipboard, the
// chain). One copy of the picture as it stands now (the present), and for every
// step the rows it changed: the XOR of their bytes before and after, which takes the
// present back and forward alike. Most of such a difference is zero, and LZ4 packs
// it to a small part of the rows' size, at several hundred megabytes a second; a
// difference that does not pack is kept as it is. A step whose colours changed keeps
// the colours before and after.
//
// Finding the change. After a command the caller hands in the screen and where the
// cursor stands. Only the rows that the adapter's change record (rowSerials) shows
// changed since the last look are compared with the present, and the cursor's
// pixels are taken out of them first; a key that changes nothing, or only moves the
// cursor, costs a row or two of comparison. A picture of another size, or a screen
// with no change record, starts the history over.
//
// Limits. At most kMostSteps steps and kMostBytes bytes of steps; the oldest go
// first. Going back and then making a change drops the steps ahead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "platform/adapter_state.h"
#include "platform/block_image.h"
#include "platform/dac_value.h"

namespace vellamor {

// The colours a step keeps.
struct HistoryColours {
  std::vector<std::int32_t> paletteValues;
  std::vector<Rgb6> rgbValues;  // empty outside the 256-colour mode
  bool operator==(const HistoryColours&) const = default;
};

// The colours as they stand, looked at without a copy.
struct HistoryColoursView {
  HistoryColoursView(std::span<const std::int32_t> palette, std::span<const Rgb6> rgb)
      : paletteValues(palette), rgbValues(rgb) {}
  HistoryColoursView(const HistoryColours& colours)  // NOLINT(google-explicit-constructor)
      : paletteValues(colours.paletteValues), rgbValues(colours.rgbValues) {}
  std::span<const std::int32_t> paletteValues;
  std::span<const Rgb6> rgbValues;

  bool Same(const HistoryColours& colours) const;
  HistoryColours Copy() const {
    return {{paletteValues.begin(), paletteValues.end()}, {rgbValues.begin(), rgbValues.end()}};
  }
};

// Where the XOR cursor stands on the screen handed in, so that it is left out.
struct HistoryCursor {
  int x = 0;
  int y = 0;
  const BlockImage* image = nullptr;  // nullptr: the screen shows no cursor
};

class History {
 public:
  static constexpr std::size_t kMostSteps = 1000;
  static constexpr std::size_t kMostBytes = std::size_t{64} << 20;

  // Starts over: the screen (less the cursor) and the colours are the present, and
  // there are no steps. A screen without graphics leaves the history empty.
  void Start(const AdapterState& screen, const HistoryCursor& cursor, HistoryColoursView colours);
  bool Started() const { return started_; }

  // Looks at the screen after a command: when the picture or the colours differ from
  // the present, they are a new step and the new present, and the steps ahead go.
  // Returns whether a step was added.
  bool Note(const AdapterState& screen, const HistoryCursor& cursor, HistoryColoursView colours);
  // The same for a whole picture without a change record and without a cursor (the
  // menu's, unpacked from screenStore): every row is compared.
  bool NoteWhole(const AdapterState& picture, HistoryColoursView colours);

  // One step back or forward: the present becomes the picture and colours before (or
  // after) that step. False, and nothing changes, at either end.
  bool Back();
  bool Forward();

  // The present picture (width x height attributes, row by row) and its colours.
  const std::vector<std::uint8_t>& Picture() const { return picture_; }
  const HistoryColours& Colours() const { return colours_; }
  // After the caller has put the present on the screen: the rows it wrote need no look.
  void Seen(const AdapterState& screen) { seen_ = screen.frameSerial; }

  std::size_t StepsBack() const { return position_; }
  std::size_t StepsForward() const { return steps_.size() - position_; }
  // The bytes the steps hold, the present picture not counted.
  std::size_t StepBytes() const { return stepBytes_; }

 private:
  struct Step {
    std::vector<std::uint32_t> rows;              // the rows changed, in order
    std::vector<std::uint8_t> delta;              // before XOR after over those rows, maybe packed
    bool packed = false;                          // delta is LZ4's
    std::optional<HistoryColours> coloursBefore;  // set when the colours changed
    std::optional<HistoryColours> coloursAfter;
    std::size_t Bytes() const;
  };

  bool Compare(const AdapterState& screen, const HistoryCursor& cursor, bool everyRow,
               HistoryColoursView colours);
  void CursorMask(const AdapterState& screen, const HistoryCursor& cursor);
  void Apply(const Step& step);
  void Push(Step step);

  bool started_ = false;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> picture_;
  HistoryColours colours_;
  std::uint64_t seen_ = 0;  // the frameSerial of the last look
  std::deque<Step> steps_;
  std::size_t position_ = 0;  // steps_[0, position_) are behind the present
  std::size_t stepBytes_ = 0;

  // The cursor's XOR, as attributes: one byte a pixel of its rectangle.
  std::vector<std::uint8_t> cursorBytes_;  // the cursor image it was made from
  std::vector<std::uint8_t> mask_;
  int maskWidth_ = 0;
  int maskHeight_ = 0;
  int maskMode_ = -1;
  // Scratch for one comparison.
  std::vector<std::uint8_t> row_;
  std::vector<std::uint32_t> changedRows_;
  std::vector<std::uint8_t> delta_;
  std::vector<std::uint8_t> packed_;
};

}  // namespace vellamor
