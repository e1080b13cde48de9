// Screen modes, the palette and single pixels of the emulated adapter.
#include "platform/graphics_services.h"

#include <cmath>
#include <cstring>

#include "platform/dac_value.h"
#include "platform/errors.h"
#include "platform/graphics_detail.h"
#include "platform/palette_tables.h"

namespace vellamor {

namespace {

constexpr std::uint8_t kBlank = 32;
constexpr std::uint8_t kBlankAttribute = 7;

int DefaultForeground(int mode) {
  switch (mode) {
    case 0:
      return 7;
    case 1:
      return 3;
    case 2:
      return 1;
    default:
      return 15;
  }
}

// Only NaN is refused; an infinity goes on to the rounding.
void RequireFinite(double x, double y) {
  if (std::isnan(x) || std::isnan(y)) throw BasicError(error_code::kIllegalFunctionCall);
}

}  // namespace

void GraphicsServices::SetMode(int mode) {
  // The mode is looked up before anything is written, so an unknown number leaves the adapter as
  // it was.
  const ModeGeometry* geometry = FindModeGeometry(mode);
  if (geometry == nullptr) throw BasicError(error_code::kIllegalFunctionCall);
  AdapterState& a = adapter_;
  a.mode = mode;
  a.geometry = *geometry;
  if (geometry->graphics) {
    // One byte a pixel, whatever the number of colours: 320 x 200 takes 64000 bytes. Every pixel
    // starts at attribute 0.
    a.pixels.assign(static_cast<std::size_t>(geometry->width) * geometry->height, 0);
  } else {
    a.pixels.clear();
  }
  // Text memory holds pairs of a character and its attribute. It is blanked in the graphics modes
  // too.
  for (std::size_t i = 0; i < a.textMemory.size(); i += 2) {
    a.textMemory[i] = kBlank;
    a.textMemory[i + 1] = kBlankAttribute;
  }
  // The fresh TextState replaces all the text settings, so the mode's colours must be set after
  // it.
  a.text = TextState{};
  a.text.foreground = DefaultForeground(mode);
  a.text.background = 0;
  a.paletteRegisters = DefaultPaletteRegisters(mode);
  a.dac = DefaultDac();
  a.penX = geometry->width / 2;
  a.penY = geometry->height / 2;
  // The drawing language's scale and turn angle stay in force across mode changes.
  a.penColour = DefaultForeground(mode);
  Touch();
}

// The pixels keep their attributes and only the colours shown for them change, so no pixel rows
// are noted as changed.
void GraphicsServices::ResetPalette() {
  adapter_.paletteRegisters = DefaultPaletteRegisters(adapter_.mode);
  adapter_.dac = DefaultDac();
  NoteChange(adapter_);
}

void GraphicsServices::SetPalette(int attribute, std::int32_t value) {
  const ModeGeometry& g = adapter_.geometry;
  if (attribute < 0 || attribute > g.maxAttribute) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  const auto index = static_cast<std::size_t>(attribute);
  // In this meaning the attribute indexes the DAC itself; in the others it selects a palette
  // register and the DAC stays untouched.
  if (g.paletteMeaning == PaletteMeaning::kDac) {
    // red + 256 * green + 65536 * blue, six bits each.
    if (PackDacValue(value & 63, (value >> 8) & 63, (value >> 16) & 63) != value) {
      // Repacking the masked components gives another number when one exceeds 63: a value of 64
      // masks to red 0 and packs to 0. Negative values and bits above blue fail the same way.
      throw BasicError(error_code::kIllegalFunctionCall);
    }
    const auto [red, green, blue] = UnpackDacValue(value);
    adapter_.dac[index] = {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                           static_cast<std::uint8_t>(blue)};
  } else {
    const int highest = g.paletteMeaning == PaletteMeaning::kEgaColour ? 63 : 15;
    if (value < 0 || value > highest) throw BasicError(error_code::kIllegalFunctionCall);
    adapter_.paletteRegisters[index] = static_cast<std::uint32_t>(value);
  }
  NoteChange(adapter_);
}

void GraphicsServices::LoadColourRegisters(std::span<const std::uint8_t> table) {
  // A longer table is accepted, but only its first 768 bytes are read.
  if (table.size() < 768) throw BasicError(error_code::kIllegalFunctionCall);
  for (std::size_t i = 0; i < 256; ++i) {
    for (std::size_t c = 0; c < 3; ++c) {
      // The two high bits are dropped, so 255 loads as 63.
      adapter_.dac[i][c] = static_cast<std::uint8_t>(table[i * 3 + c] & 63);
    }
  }
  NoteChange(adapter_);
}

void GraphicsServices::CopyScreen(std::vector<std::uint8_t>& pixels) {
  graphics_detail::RequireGraphics(adapter_);
  pixels = adapter_.pixels;
  adapter_.penX = Width() - 1;
  adapter_.penY = Height() - 1;
}

void GraphicsServices::RestoreScreen(std::span<const std::uint8_t> pixels) {
  graphics_detail::RequireGraphics(adapter_);
  // Equal sizes keep every row access below inside both buffers.
  if (pixels.size() != adapter_.pixels.size()) throw BasicError(error_code::kIllegalFunctionCall);
  const auto width = static_cast<std::size_t>(Width());
  for (int y = 0; y < Height(); ++y) {
    const std::size_t start = static_cast<std::size_t>(y) * width;
    // An equal row is neither written nor noted as changed; a single differing pixel rewrites and
    // notes its full row.
    if (std::memcmp(&adapter_.pixels[start], &pixels[start], width) == 0) continue;
    std::memcpy(&adapter_.pixels[start], &pixels[start], width);
    NotePixelRows(adapter_, y, y);
  }
  adapter_.penX = 0;
  adapter_.penY = 0;
}

void GraphicsServices::SetPixel(int x, int y, int attribute) {
  graphics_detail::RequireGraphics(adapter_);
  const std::uint8_t value = graphics_detail::ResolveAttribute(adapter_, attribute);
  // The pen and its colour are set before the bounds test, so a point off the screen still moves
  // the pen.
  adapter_.penX = x;
  adapter_.penY = y;
  adapter_.penColour = value;
  if (x >= 0 && y >= 0 && x < Width() && y < Height()) {
    adapter_.pixels[static_cast<std::size_t>(y) * Width() + x] = value;
    NotePixelRows(adapter_, y, y);
  } else {
    // No pixel row changed, but the pen did.
    NoteChange(adapter_);
  }
}

void GraphicsServices::SetPixel(double x, double y, int attribute) {
  RequireFinite(x, y);
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  SetPixel(RoundHalfEven(x), RoundHalfEven(y), attribute);
}

int GraphicsServices::ReadPixel(int x, int y) const {
  // On a text screen reading gives -1, where SetPixel throws.
  if (!adapter_.geometry.graphics) return -1;
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return -1;
  return adapter_.pixels[static_cast<std::size_t>(y) * Width() + x];
}

int GraphicsServices::ReadPixel(double x, double y) const {
  RequireFinite(x, y);
  return ReadPixel(RoundHalfEven(x), RoundHalfEven(y));
}

int GraphicsServices::ForegroundAttribute() const {
  return graphics_detail::ResolveAttribute(adapter_, kForegroundAttribute);
}

}  // namespace vellamor
