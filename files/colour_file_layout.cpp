/*
 * Turns a mode's colour tables, cursor and screen image into the bytes of palette and screen
 * files, and back. The offsets after the header follow from the mode's row through a few size
 * functions that build on one another; encoders and decoders share them, so a change there moves
 * both directions together. Each encoder sizes a zeroed buffer first and lets WriteColourData fill
 * it. The decoders check the length before the first read, because the byte helpers check nothing
 * themselves.
 */
#include "files/colour_file_layout.h"

#include <algorithm>
#include <optional>

#include "platform/block_image.h"
#include "platform/dac_value.h"
#include "platform/errors.h"

namespace vellamor {
namespace {

constexpr std::size_t kHeaderFields = 7;  // screenMode .. cursorY, int16 each
constexpr std::size_t kImageCellsOffset = 14;
constexpr std::size_t kPaletteBlockOffset = 16;
constexpr std::size_t kRgbColours = 256;
constexpr std::size_t kRgbEntryBytes = 6;
constexpr std::size_t kCellBytes = 8;

void Put16(std::vector<std::uint8_t>& bytes, std::size_t offset, int value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i)
    bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

int Get16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  // The cast to int16_t brings the sign back: bytes FF FF combine to 65535 and come out as -1.
  return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::int32_t Get32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  std::uint32_t bits = 0;
  // Each byte is widened to unsigned before the shift; left as a promoted int, a top byte of 80
  // hex or more would be shifted into the sign bit.
  for (std::size_t i = 0; i < 4; ++i) bits |= std::uint32_t{bytes[offset + i]} << (8 * i);
  return static_cast<std::int32_t>(bits);
}

std::size_t Colours(const ModeTableRow& mode) {
  return static_cast<std::size_t>(mode.maxColour) + 1;
}

std::size_t RgbBlockOffset(const ModeTableRow& mode) {
  // With maxColour 15 this gives 16 + 4 * 16 = 80.
  return kPaletteBlockOffset + 4 * Colours(mode);
}

void RequireBytes(std::span<const std::uint8_t> bytes, std::size_t size) {
  if (bytes.size() < size) throw BasicError(error_code::kInputPastEnd);
}

void WriteColourData(std::vector<std::uint8_t>& bytes, const ModeTableRow& mode, int cursorX,
                     int cursorY, const ColourTables& tables) {
  const int header[kHeaderFields] = {
      mode.screenMode, mode.MaxX(), mode.MaxY(), mode.maxColour, static_cast<int>(mode.colourClass),
      cursorX,         cursorY};
  for (std::size_t i = 0; i < kHeaderFields; ++i) Put16(bytes, 2 * i, header[i]);
  // The palette block that follows overwrites the upper half, as the layout has it.
  Put32(bytes, kImageCellsOffset, mode.imageCells);
  for (std::size_t i = 0; i < Colours(mode); ++i) {
    // Entry 0 lands on bytes 16 to 19, so only the low 16 bits of imageCells survive. Entries that
    // a short table lacks are written as 0.
    Put32(bytes, kPaletteBlockOffset + 4 * i,
          i < tables.paletteValues.size() ? tables.paletteValues[i] : 0);
  }
  // ColourDataEnd leaves no room for an RGB block in such a mode, so going on would write past a
  // palette file's buffer.
  if (!mode.HasColourTables()) return;
  for (std::size_t i = 0; i < kRgbColours; ++i) {
    for (std::size_t k = 0; k < 3; ++k) {
      const int component = i < tables.rgbValues.size() ? tables.rgbValues[i][k] : 0;
      Put16(bytes, RgbBlockOffset(mode) + kRgbEntryBytes * i + 2 * k, component);
    }
  }
}

// The block starts with the header of a whole-screen capture of the mode.
bool HoldsWholeScreen(std::span<const std::uint8_t> block, const ModeTableRow& mode) {
  const ModeGeometry* geometry = FindModeGeometry(mode.screenMode);
  if (geometry == nullptr) return false;
  const std::optional<BlockExtent> extent = BlockImageExtent(block, *geometry);
  // A block whose extent cannot be told counts as no whole screen.
  return extent && extent->width == mode.width && extent->height == mode.height;
}

}  // namespace

std::size_t ColourDataEnd(const ModeTableRow& mode) {
  // With maxColour 255 and colour tables: 16 + 4 * 256 + 6 * 256 = 2576, so the image block starts
  // at 2577.
  return mode.HasColourTables() ? RgbBlockOffset(mode) + kRgbEntryBytes * kRgbColours
                                : RgbBlockOffset(mode);
}

std::size_t ImageBlockStart(const ModeTableRow& mode) {
  return ColourDataEnd(mode) + 1;
}

std::size_t ImageBlockSize(const ModeTableRow& mode) {
  return kCellBytes * (static_cast<std::size_t>(mode.imageCells) + 1);
}

std::size_t ScreenFileSize(const ModeTableRow& mode) {
  return ImageBlockStart(mode) + ImageBlockSize(mode);
}

std::vector<std::uint8_t> EncodePaletteFile(const ModeTableRow& mode, int cursorX, int cursorY,
                                            const ColourTables& tables) {
  std::vector<std::uint8_t> bytes(ColourDataEnd(mode), 0);
  WriteColourData(bytes, mode, cursorX, cursorY, tables);
  return bytes;
}

std::vector<std::uint8_t> EncodeScreenFile(const ModeTableRow& mode, int cursorX, int cursorY,
                                           const ColourTables& tables,
                                           std::span<const std::uint8_t> imageBlock) {
  std::vector<std::uint8_t> bytes(ScreenFileSize(mode), 0);
  WriteColourData(bytes, mode, cursorX, cursorY, tables);
  // A longer image is cut to the block; a shorter one leaves zeros behind it.
  const std::size_t count = std::min(imageBlock.size(), ImageBlockSize(mode));
  std::copy_n(imageBlock.begin(), count,
              bytes.begin() + static_cast<std::ptrdiff_t>(ImageBlockStart(mode)));
  return bytes;
}

int FileScreenMode(std::span<const std::uint8_t> bytes) {
  RequireBytes(bytes, 2);
  return Get16(bytes, 0);
}

std::int32_t ReducedPaletteValue(const ModeTableRow& mode, std::int64_t value) {
  // The mask is applied before narrowing, so bits above the 32nd cannot upset the cast. With a
  // mask of 63, for example, 65 becomes 1.
  return static_cast<std::int32_t>(value & mode.paletteBits);
}

ColourTables DecodeColourTables(std::span<const std::uint8_t> bytes, const ModeTableRow& mode) {
  RequireBytes(bytes, ColourDataEnd(mode));
  ColourTables tables;
  tables.paletteValues.resize(Colours(mode));
  for (std::size_t i = 0; i < Colours(mode); ++i) {
    tables.paletteValues[i] = ReducedPaletteValue(mode, Get32(bytes, kPaletteBlockOffset + 4 * i));
  }
  if (mode.HasColourTables()) {
    tables.rgbValues.resize(kRgbColours);
    for (std::size_t i = 0; i < kRgbColours; ++i) {
      for (std::size_t k = 0; k < 3; ++k) {
        const int component = Get16(bytes, RgbBlockOffset(mode) + kRgbEntryBytes * i + 2 * k);
        tables.rgbValues[i][k] = static_cast<std::uint8_t>(DacComponent(component));
      }
    }
  }
  return tables;
}

ScreenFileContent DecodeScreenFile(std::span<const std::uint8_t> bytes, const ModeTableRow& mode) {
  // Covers every fixed offset and the subspan below, so the length check inside DecodeColourTables
  // cannot fail from here.
  RequireBytes(bytes, ScreenFileSize(mode));
  ScreenFileContent content;
  content.cursorX = Get16(bytes, 10);
  content.cursorY = Get16(bytes, 12);
  content.tables = DecodeColourTables(bytes, mode);
  // This is a view, not a copy: the caller must keep the file's bytes alive as long as the content
  // is used.
  content.imageBlock = bytes.subspan(ImageBlockStart(mode), ImageBlockSize(mode));
  if (!HoldsWholeScreen(content.imageBlock, mode)) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  return content;
}

}  // namespace vellamor
