/*
 * Composes the window's pixels on a canvas in layers: the letterboxed picture, the strip below it,
 * then the key overlay on top. PaintWindow lays out the window and calls the painters in that
 * order, which matters because the overlay darkens whatever is already on the canvas. The overlay
 * picks its own columns and font scale, starting from the window's text scale. No state is kept
 * between calls, so each one depends on its arguments and the pixels already there.
 */
#include "platform/window_paint.h"

#include <algorithm>

#include "platform/sharp_scale.h"

namespace vellamor {
namespace {

constexpr std::uint32_t kSwatchOutline = 0x909090;
constexpr int kSwatchSide = 12;  // in font pixels
constexpr std::uint32_t kPanelBackground = 0x141414;
constexpr std::uint32_t kPanelBorder = 0x909090;
constexpr std::uint32_t kPanelText = 0xE0E0E0;
constexpr std::uint32_t kPanelKeys = 0xFFFF55;
constexpr int kColumnGapCells = 3;

// x runs along the strip from part to part, each starting where the last one ended. Once a text is
// cut at right, nothing after it fits either, as every later part needs at least one more cell.
void PaintStrip(const StatusView& status, const Canvas& canvas, PixelRect strip, int scale) {
  FillRect(canvas, strip, kStripBackground);
  const int half = kGlyphWidth * scale / 2;
  const int right = strip.x + strip.width - half;
  const int textTop = strip.y + (strip.height - kGlyphHeight * scale) / 2;
  int x = strip.x + half;
  for (const StatusPart& part : status.parts) {
    if (!part.swatchRgb) {
      x = DrawWindowText(canvas, x, textTop, part.text, scale, kStripText, right);
      continue;
    }
    const int side = kSwatchSide * scale;
    const int left = x + half;
    // A swatch needs 16 font pixels with its left margin, a character only 8. Without the break, a
    // later text could appear in the place of a swatch that was left out.
    if (left + side > right) break;
    const int top = strip.y + (strip.height - side) / 2;
    FillRect(canvas, {left, top, side, side}, kSwatchOutline);
    // The outline is what remains of the larger square, one font pixel on each side. The mask
    // keeps the top byte of the pixel zero.
    FillRect(canvas, {left + scale, top + scale, side - 2 * scale, side - 2 * scale},
             *part.swatchRgb & 0xFFFFFFu);
    x = left + side + half;
  }
}

// Each channel of every pixel to a quarter.
void Darken(const Canvas& canvas) {
  for (int y = 0; y < canvas.size.height; ++y) {
    std::uint32_t* row = canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.stride;
    // The shift moves the low two bits of a channel into its neighbour, and the mask clears them:
    // 0xFF8040 becomes 0x3FE010, then 0x3F2010.
    for (int x = 0; x < canvas.size.width; ++x) row[x] = (row[x] >> 2) & 0x3F3F3Fu;
  }
}

// Draws a line of the panel: its keys in yellow, the rest after them.
void DrawPanelLine(const Canvas& canvas, int x, int y, const std::string& line, int scale,
                   int right) {
  // The blanks stay with the second piece, so the description keeps its distance from the keys. A
  // line without two blanks in a row is drawn whole in the plain colour.
  const std::size_t gap = line.find("  ");
  if (gap == std::string::npos) {
    DrawWindowText(canvas, x, y, line, scale, kPanelText, right);
    return;
  }
  x = DrawWindowText(canvas, x, y, std::string_view(line).substr(0, gap), scale, kPanelKeys, right);
  DrawWindowText(canvas, x, y, std::string_view(line).substr(gap), scale, kPanelText, right);
}

void PaintOverlay(const std::vector<std::string>& programLines, const Canvas& canvas,
                  int largestScale) {
  std::vector<std::string> lines = programLines;
  // An empty line parts the program's keys from the window's; without program lines there is
  // nothing to part.
  if (!lines.empty()) lines.emplace_back();
  for (std::string& line : WindowKeyLines()) lines.push_back(std::move(line));
  Darken(canvas);

  const int count = static_cast<int>(lines.size());
  int scale = largestScale;
  int rows = count;
  std::vector<int> widths;
  PixelSize panel;
  // Tries scales from the largest down and stops at the first whose panel leaves a cell free on
  // each side. Scale 1 is taken even when it is too wide, and the text is then cut at the right.
  for (;; --scale) {
    const int cell = kGlyphWidth * scale;
    const int lineHeight = kGlyphHeight * scale;
    // Four cells are kept back: one of padding and one of margin, at the top and at the bottom. At
    // scale 1 a canvas 480 high fits (480 - 32) / 16 = 28 lines.
    const int fit = std::max(1, (canvas.size.height - 4 * cell) / lineHeight);
    const int columns = (count + fit - 1) / fit;
    // Spreads the lines evenly over the columns: 30 lines with room for 28 become two columns of
    // 15, not 28 and 2.
    rows = (count + columns - 1) / columns;
    widths.assign(static_cast<std::size_t>(columns), 0);
    for (int i = 0; i < count; ++i) {
      int& width = widths[static_cast<std::size_t>(i / rows)];
      width = std::max(width, WindowTextWidth(lines[static_cast<std::size_t>(i)], scale));
    }
    panel.width = 2 * cell + (columns - 1) * kColumnGapCells * cell;
    for (const int width : widths) panel.width += width;
    panel.height = rows * lineHeight + 2 * cell;
    if (scale == 1 || panel.width <= canvas.size.width - 2 * cell) break;
  }
  const int cell = kGlyphWidth * scale;
  const PixelRect box{std::max(0, (canvas.size.width - panel.width) / 2),
                      std::max(0, (canvas.size.height - panel.height) / 2), panel.width,
                      panel.height};
  FillRect(canvas, box, kPanelBorder);
  FillRect(canvas, {box.x + scale, box.y + scale, box.width - 2 * scale, box.height - 2 * scale},
           kPanelBackground);
  // Limited by the canvas as well, since a panel wider than the window starts at 0 and runs past
  // its edge.
  const int right = std::min(box.x + box.width, canvas.size.width) - cell;
  int left = box.x + cell;
  for (int i = 0; i < count; ++i) {
    const int column = i / rows;
    const int row = i % rows;
    // The lines come column by column, so left moves on once, at the top of each new column, by
    // the width of the column before it and the gap.
    if (row == 0 && column > 0) {
      left += widths[static_cast<std::size_t>(column) - 1] + kColumnGapCells * cell;
    }
    DrawPanelLine(canvas, left, box.y + cell + row * kGlyphHeight * scale,
                  lines[static_cast<std::size_t>(i)], scale, right);
  }
}

}  // namespace

// Keep the two blanks after the keys: DrawPanelLine splits the line there to colour them.
std::vector<std::string> WindowKeyLines() {
  return {"F11  the status strip on or off", "F12  these keys (any key takes them away)",
          "Alt+Enter  full screen on or off", "Ctrl+F5  a screenshot in the working folder"};
}

void PaintWindow(std::span<const std::uint32_t> frame, PixelSize frameSize,
                 const WindowDecor& decor, const Canvas& canvas, WindowParts parts) {
  const WindowLayout layout = LayOutWindow(canvas.size, decor.stripShown);
  // Both parts are painted afresh whatever was asked for, because Darken works on the canvas as it
  // stands: a picture already darkened would drop to a sixteenth.
  if (decor.overlayShown) parts = {};
  if (parts.picture) {
    DrawLetterboxed(frame, frameSize, canvas.pixels,
                    {layout.pictureArea.width, layout.pictureArea.height}, canvas.stride);
  }
  // The layout leaves the height at 0 when the strip is hidden or does not fit.
  if (parts.strip && layout.strip.height > 0) {
    PaintStrip(decor.status, canvas, layout.strip, layout.textScale);
  }
  if (decor.overlayShown) PaintOverlay(decor.status.overlay, canvas, layout.textScale);
}

}  // namespace vellamor
