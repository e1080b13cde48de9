// RenderRgb: the adapter's attributes as 0xRRGGBB, the way the monitor showed them.
//
// Each frame first builds a 256-entry table attribute -> RGB from the palette
// registers (or the DAC in mode 13), so the pixel loop is a plain table lookup.
// The mode's paletteMeaning says what a register value is: one of the 16 standard
// colours, or an EGA 6-bit colour (rgbRGB); in mode 13 each attribute reads its own
// DAC entry. The text screen is drawn with the 8 x 16 font, 80 x 25 cells,
// blinking characters shown steadily.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/fonts.h"
#include "platform/palette_tables.h"
#include "platform/render_rgb.h"

namespace vellamor {

std::uint32_t DacColourRgb(const Rgb6& colour) {
  const auto expand = [](std::uint8_t v) -> std::uint32_t {
    const std::uint32_t six = v & 63u;
    return (six << 2) | (six >> 4);
  };
  return (expand(colour[0]) << 16) | (expand(colour[1]) << 8) | expand(colour[2]);
}

namespace {

using ColourTable = std::array<std::uint32_t, 256>;

constexpr int kCellWidth = 8;
constexpr int kTextCellHeight = 16;

// The colour of each attribute byte in the current mode. Attributes beyond the
// mode's range wrap onto its registers as the planes' unused bits would.
ColourTable BuildColourTable(const AdapterState& adapter) {
  ColourTable table{};
  const PaletteMeaning meaning = adapter.geometry.paletteMeaning;
  if (meaning == PaletteMeaning::kDac) {
    for (std::size_t a = 0; a < table.size(); ++a) table[a] = DacColourRgb(adapter.dac[a]);
    return table;
  }
  const bool egaValues = meaning == PaletteMeaning::kEgaColour;
  const auto& standard = StandardColours();
  std::array<std::uint32_t, 16> registerColour{};
  for (std::size_t r = 0; r < registerColour.size(); ++r) {
    const std::uint32_t value = adapter.paletteRegisters[r];
    registerColour[r] = egaValues ? DacColourRgb(EgaColour(static_cast<int>(value & 63u)))
                                  : DacColourRgb(standard[value & 15u]);
  }
  const int mask = adapter.geometry.graphics ? (adapter.geometry.maxAttribute & 15) : 15;
  for (std::size_t a = 0; a < table.size(); ++a) {
    table[a] = registerColour[a & static_cast<std::size_t>(mask)];
  }
  return table;
}

void RenderGraphics(const AdapterState& adapter, const ColourTable& table, std::uint32_t* out) {
  const std::size_t count = static_cast<std::size_t>(adapter.geometry.width) *
                            static_cast<std::size_t>(adapter.geometry.height);
  const std::size_t available = std::min(count, adapter.pixels.size());
  const std::uint8_t* pixels = adapter.pixels.data();
  for (std::size_t i = 0; i < available; ++i) out[i] = table[pixels[i]];
  std::fill(out + available, out + count, table[0]);
}

void RenderText(const AdapterState& adapter, const ColourTable& table, std::uint32_t* out) {
  const int width = adapter.geometry.width;
  const int columns = std::min(kTextColumns, width / kCellWidth);
  const int rows = std::min(kTextRows, adapter.geometry.height / kTextCellHeight);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const std::size_t cell = static_cast<std::size_t>(row * kTextColumns + column) * 2;
      const std::uint8_t character = adapter.textMemory[cell];
      const std::uint8_t attribute = adapter.textMemory[cell + 1];
      const std::uint32_t foreground = table[attribute & 15];
      const std::uint32_t background = table[(attribute >> 4) & 7];
      const std::uint8_t* glyph = kFont8x16[character];
      std::uint32_t* line =
          out + static_cast<std::ptrdiff_t>(row * kTextCellHeight) * width + column * kCellWidth;
      for (int y = 0; y < kTextCellHeight; ++y, line += width) {
        const unsigned bits = glyph[y];
        for (int x = 0; x < kCellWidth; ++x) {
          line[x] = (bits & (0x80u >> x)) ? foreground : background;
        }
      }
    }
  }
}

}  // namespace

std::array<std::uint32_t, 256> AttributeColours(const AdapterState& adapter) {
  return BuildColourTable(adapter);
}

void RenderRgb(const AdapterState& adapter, std::uint32_t* out) {
  if (adapter.geometry.width <= 0 || adapter.geometry.height <= 0) return;
  const ColourTable table = AttributeColours(adapter);
  if (adapter.geometry.graphics) {
    RenderGraphics(adapter, table, out);
  } else {
    RenderText(adapter, table, out);
  }
}

}  // namespace vellamor
