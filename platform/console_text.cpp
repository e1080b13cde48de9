// The console's text output: colours, cursor, text area, printing and clearing.
//
// In mode 0 a character goes into the 80 x 25 text memory as a character byte
// and an attribute byte. On graphics screens it is drawn into the pixels with
// the adapter's 8 x 8 font (8 x 14 on the 350-line screen), opaque: every pixel
// of the cell is set, the glyph in the foreground attribute on the background
// one. Both record the character in the text grid. Printing keeps BASIC's rules:
// text wraps at the right edge, a line end goes to column 1 of the next row, and
// moving on from the bottom row of the text area scrolls the area up one row.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/console_services.h"
#include "platform/errors.h"
#include "platform/fixed_decimal.h"
#include "platform/fonts.h"

namespace vellamor {
namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr int kGlyphWidth = 8;
constexpr int kPercentField = 6;  // "###.##"

int ColumnsOf(const AdapterState& adapter) {
  if (!adapter.geometry.graphics || adapter.geometry.textColumns <= 0) return kTextColumns;
  return std::min(adapter.geometry.textColumns, kTextColumns);
}

// The attribute byte of text-mode output: blink, background, foreground.
std::uint8_t TextAttribute(const TextState& text) {
  return static_cast<std::uint8_t>((text.foreground & 16 ? 128 : 0) + (text.background & 7) * 16 +
                                   (text.foreground & 15));
}

// Graphics screens: the glyph takes the foreground attribute as drawing does (a
// colour above the mode's range is its highest attribute); a background that is no
// attribute of the mode leaves attribute 0.
std::uint8_t GlyphBackground(const AdapterState& adapter) {
  const int background = adapter.text.background;
  return static_cast<std::uint8_t>(
      background >= 0 && background <= adapter.geometry.maxAttribute ? background : 0);
}

bool PixelsValid(const AdapterState& adapter) {
  return adapter.geometry.width > 0 && adapter.geometry.height > 0 &&
         adapter.pixels.size() >= static_cast<std::size_t>(adapter.geometry.width) *
                                      static_cast<std::size_t>(adapter.geometry.height);
}

// Pixel rows [first, last) of the screen, clipped to it.
void FillPixelRows(AdapterState& adapter, int first, int last, std::uint8_t attribute) {
  if (!PixelsValid(adapter)) return;
  first = std::max(first, 0);
  last = std::min(last, adapter.geometry.height);
  if (first >= last) return;
  const auto width = static_cast<std::size_t>(adapter.geometry.width);
  std::fill(adapter.pixels.begin() + static_cast<std::ptrdiff_t>(first * width),
            adapter.pixels.begin() + static_cast<std::ptrdiff_t>(last * width), attribute);
}

void DrawGlyph(GraphicsServices& graphics, int row, int column, std::uint8_t character) {
  AdapterState& adapter = graphics.Adapter();
  if (!PixelsValid(adapter)) {
    NoteChange(adapter);
    return;
  }
  const int cellHeight = adapter.geometry.cellHeight == 14 ? 14 : 8;
  const std::uint8_t* glyph = cellHeight == 14 ? kFont8x14[character] : kFont8x8[character];
  const auto foreground = static_cast<std::uint8_t>(graphics.ForegroundAttribute());
  const std::uint8_t background = GlyphBackground(adapter);
  const int width = adapter.geometry.width;
  const int left = (column - 1) * kGlyphWidth;
  const int top = (row - 1) * cellHeight;
  const int right = std::min(left + kGlyphWidth, width);
  const int bottom = std::min(top + cellHeight, adapter.geometry.height);
  for (int y = top; y < bottom; ++y) {
    const unsigned bits = glyph[y - top];
    std::uint8_t* line = adapter.pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
    for (int x = left; x < right; ++x) {
      line[x] = (bits & (0x80u >> (x - left))) ? foreground : background;
    }
  }
  NotePixelRows(adapter, top, bottom - 1);
}

// Writes one character at a cell (rows and columns from 1) in the current colours.
void WriteCell(GraphicsServices& graphics, int row, int column, std::uint8_t character) {
  AdapterState& adapter = graphics.Adapter();
  if (row < 1 || row > kTextRows || column < 1 || column > ColumnsOf(adapter)) return;
  adapter.text.grid[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] =
      character;
  if (adapter.geometry.graphics) {
    DrawGlyph(graphics, row, column, character);
  } else {
    const std::size_t at = static_cast<std::size_t>((row - 1) * kTextColumns + (column - 1)) * 2;
    adapter.textMemory[at] = character;
    adapter.textMemory[at + 1] = TextAttribute(adapter.text);
    NoteChange(adapter);
  }
}

// Blanks text rows top..bottom (from 1) in the background colour.
void BlankRows(GraphicsServices& graphics, int top, int bottom) {
  AdapterState& adapter = graphics.Adapter();
  for (int row = top; row <= bottom; ++row) {
    adapter.text.grid[static_cast<std::size_t>(row - 1)].fill(kBlank);
  }
  if (adapter.geometry.graphics) {
    const int cellHeight = adapter.geometry.cellHeight;
    FillPixelRows(adapter, (top - 1) * cellHeight, bottom * cellHeight, GlyphBackground(adapter));
    NotePixelRows(adapter, (top - 1) * cellHeight, bottom * cellHeight - 1);
  } else {
    const std::uint8_t attribute = TextAttribute(adapter.text);
    for (int row = top; row <= bottom; ++row) {
      for (int column = 0; column < kTextColumns; ++column) {
        const std::size_t at = static_cast<std::size_t>((row - 1) * kTextColumns + column) * 2;
        adapter.textMemory[at] = kBlank;
        adapter.textMemory[at + 1] = attribute;
      }
    }
    NoteChange(adapter);
  }
}

// Moves rows areaTop + 1..areaBottom up one row and blanks the bottom row.
void ScrollArea(GraphicsServices& graphics) {
  AdapterState& adapter = graphics.Adapter();
  const int top = adapter.text.areaTop;
  const int bottom = adapter.text.areaBottom;
  for (int row = top; row < bottom; ++row) {
    adapter.text.grid[static_cast<std::size_t>(row - 1)] =
        adapter.text.grid[static_cast<std::size_t>(row)];
  }
  if (adapter.geometry.graphics) {
    if (PixelsValid(adapter)) {
      const auto rowBytes = static_cast<std::size_t>(adapter.geometry.width);
      const int cellHeight = adapter.geometry.cellHeight;
      const int first = (top - 1) * cellHeight;
      const int last = std::min((bottom - 1) * cellHeight, adapter.geometry.height - cellHeight);
      if (last > first) {
        std::memmove(adapter.pixels.data() + first * rowBytes,
                     adapter.pixels.data() + (first + cellHeight) * rowBytes,
                     static_cast<std::size_t>(last - first) * rowBytes);
        NotePixelRows(adapter, first, last - 1);
      }
    }
  } else {
    const std::size_t rowBytes = kTextColumns * 2;
    std::memmove(adapter.textMemory.data() + static_cast<std::size_t>(top - 1) * rowBytes,
                 adapter.textMemory.data() + static_cast<std::size_t>(top) * rowBytes,
                 static_cast<std::size_t>(bottom - top) * rowBytes);
  }
  BlankRows(graphics, bottom, bottom);
}

// Column 1 of the next row; from the bottom row of the text area the area scrolls.
void NewLine(GraphicsServices& graphics) {
  TextState& text = graphics.Adapter().text;
  text.wrapPending = false;
  text.column = 1;
  if (text.row == text.areaBottom) {
    ScrollArea(graphics);
  } else if (text.row < kTextRows) {
    ++text.row;
  }
}

// The decimal digits of |value| rounded to two decimals (halves away from zero,
// on the shortest decimal form of the value), as "integer.fraction".
std::string TwoDecimals(double value) {
  const std::string text = ShortestFixed(std::fabs(value));
  const std::string_view shortest(text);
  const std::size_t point = shortest.find('.');
  std::string digits(shortest.substr(0, point));
  std::string fraction(point == std::string_view::npos ? "" : shortest.substr(point + 1));
  const bool roundUp = fraction.size() > 2 && fraction[2] >= '5';
  fraction.resize(2, '0');
  digits += fraction;
  if (roundUp) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i - 1];
    }
  }
  const std::size_t firstSignificant = std::min(digits.find_first_not_of('0'), digits.size() - 3);
  digits.erase(0, firstSignificant);
  return digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
}

}  // namespace

void ConsoleServices::SetColour(int foreground, int background) {
  AdapterState& adapter = graphics_.Adapter();
  const bool graphics = adapter.geometry.graphics;
  const int highestForeground = graphics ? std::max(15, adapter.geometry.maxAttribute) : 31;
  const int highestBackground = graphics ? std::max(15, adapter.geometry.maxAttribute) : 15;
  if (foreground < 0 || foreground > highestForeground || background > highestBackground) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  adapter.text.foreground = foreground;
  if (background >= 0) adapter.text.background = background;
}

void ConsoleServices::Clear() {
  AdapterState& adapter = graphics_.Adapter();
  BlankRows(graphics_, adapter.text.areaTop, adapter.text.areaBottom);
  adapter.text.row = adapter.text.areaTop;
  adapter.text.column = 1;
  adapter.text.wrapPending = false;
}

void ConsoleServices::Locate(int row, int column) {
  TextState& text = graphics_.Adapter().text;
  if (row < 1 || row > kTextRows || column > Columns()) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  text.row = row;
  if (column > 0) text.column = column;
  text.column = std::min(text.column, Columns());
  text.wrapPending = false;
}

int ConsoleServices::CursorRow() const {
  return graphics_.Adapter().text.row;
}

int ConsoleServices::CursorColumn() const {
  return graphics_.Adapter().text.column;
}

int ConsoleServices::Columns() const {
  return ColumnsOf(graphics_.Adapter());
}

void ConsoleServices::SetTextArea(int top, int bottom) {
  TextState& text = graphics_.Adapter().text;
  if (top < 1 || bottom > kTextRows || top > bottom) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  text.areaTop = top;
  text.areaBottom = bottom;
  text.row = top;
  text.column = 1;
  text.wrapPending = false;
}

void ConsoleServices::Print(std::string_view text, LineEnd end) {
  TextState& state = graphics_.Adapter().text;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto character = static_cast<std::uint8_t>(text[i]);
    if (character == '\r' || character == '\n') {
      // Carriage return and line feed end the line; the pair counts once.
      if (character == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      NewLine(graphics_);
      continue;
    }
    if (state.wrapPending || state.column > Columns()) NewLine(graphics_);
    WriteCell(graphics_, state.row, state.column, character);
    if (state.column == Columns()) {
      state.wrapPending = true;
    } else {
      ++state.column;
    }
  }
  if (end == LineEnd::kNewLine) NewLine(graphics_);
}

void ConsoleServices::PrintNumber(long value, LineEnd end) {
  const std::string digits = std::to_string(value);
  Print((value < 0 ? digits : " " + digits) + " ", end);
}

void ConsoleServices::PrintPercent(double value, LineEnd end) {
  if (!std::isfinite(value)) throw BasicError(error_code::kOverflow);
  const std::string magnitude = TwoDecimals(value);
  const bool negative = value < 0 && magnitude.find_first_not_of("0.") != std::string::npos;
  std::string field = (negative ? "-" : "") + magnitude;
  if (field.size() < kPercentField) {
    field.insert(0, kPercentField - field.size(), ' ');
  } else if (field.size() > kPercentField) {
    field.insert(0, 1, '%');  // too wide for the pattern
  }
  Print(field + "%", end);
}

}  // namespace vellamor
