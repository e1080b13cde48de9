/*
 * Decodes the first picture of a GIF held in memory into palette, indices and plain colours.
 * giflib pulls its bytes through a callback that advances a cursor over the input. Records are
 * walked up to the first image descriptor, and the transparent index found on the way is carried
 * along to the palette step. Every giflib failure ends in a ConvertError, and the handle is closed
 * by its owning pointer on each way out.
 */
#include "convert/gif_reading.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "convert/convert_error.h"

namespace vellamor {
namespace {

struct MemoryFile {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

// giflib takes a count below the one it asked for as a failed read, so running out of input
// surfaces as D_GIF_ERR_READ_FAILED. The cursor never passes the end, which keeps the subtraction
// from wrapping.
int ReadMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* file = static_cast<MemoryFile*>(gif->UserData);
  const std::size_t count =
      std::min(static_cast<std::size_t>(std::max(length, 0)), file->bytes.size() - file->at);
  std::memcpy(out, file->bytes.data() + file->at, count);
  file->at += count;
  return static_cast<int>(count);
}

// Runs in a destructor, also while a ConvertError is on its way, so the result of closing is
// dropped.
struct CloseGif {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

[[noreturn]] void Fail(int error) {
  if (error == D_GIF_ERR_READ_FAILED) throw ConvertError("truncated GIF file (it ends early)");
  if (error == D_GIF_ERR_NOT_ENOUGH_MEM) throw ConvertError("out of memory");
  const char* words = GifErrorString(error);
  throw ConvertError(std::string("damaged GIF file (") +
                     (words != nullptr ? words : "giflib cannot decode it") + ")");
}

// The extension's graphic control block, if it is one: the transparent index, or -1.
int TransparentIndex(GifFileType* gif, int code, GifByteType* data, int current) {
  // Starting from the current value lets other extensions, such as comments, pass without losing
  // an index already found.
  int transparent = current;
  if (code == GRAPHICS_EXT_FUNC_CODE && data != nullptr) {
    GraphicsControlBlock control;
    // data[0] is the block's length and the contents follow it. Without the transparency flag
    // giflib gives NO_TRANSPARENT_COLOR, so a later control block can also cancel an earlier
    // index.
    if (DGifExtensionToGCB(data[0], data + 1, &control) == GIF_OK) {
      transparent = control.TransparentColor;
    }
  }
  // The remaining sub-blocks must be read up to the terminator, where giflib sets data to null, or
  // the next record would be looked for inside the extension.
  while (data != nullptr) {
    if (DGifGetExtensionNext(gif, &data) != GIF_OK) Fail(gif->Error);
  }
  return transparent;
}

}  // namespace

PngImage DecodeGif(std::span<const std::uint8_t> bytes) {
  // Declared before the handle so that it outlives it: giflib keeps the pointer as UserData.
  MemoryFile file{bytes, 0};
  int error = 0;
  const std::unique_ptr<GifFileType, CloseGif> gif(DGifOpen(&file, ReadMemory, &error));
  if (gif == nullptr) Fail(error);
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) != GIF_OK) Fail(gif->Error);
    if (record == TERMINATE_RECORD_TYPE) throw ConvertError("damaged GIF file (no image in it)");
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* data = nullptr;
      if (DGifGetExtension(gif.get(), &code, &data) != GIF_OK) Fail(gif->Error);
      transparent = TransparentIndex(gif.get(), code, data, transparent);
      continue;
    }
    if (record == IMAGE_DESC_RECORD_TYPE) break;
  }
  if (DGifGetImageDesc(gif.get()) != GIF_OK) Fail(gif->Error);
  const GifImageDesc& frame = gif->Image;
  if (frame.Width <= 0 || frame.Height <= 0) {
    throw ConvertError("damaged GIF file (its first image has no size)");
  }
  const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
  if (colours == nullptr || colours->ColorCount <= 0) {
    throw ConvertError("damaged GIF file (no colour table)");
  }

  PngImage png;
  const int entries = std::min(colours->ColorCount, 256);
  for (int i = 0; i < entries; ++i) {
    const GifColorType& c = colours->Colors[i];
    // Red 255, green 128, blue 0 become 0xFF8000.
    png.palette.push_back(
        i == transparent ? 0 : std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue);
  }
  const auto width = static_cast<std::size_t>(frame.Width);
  const auto height = static_cast<std::size_t>(frame.Height);
  png.indices.resize(width * height);
  // An interlaced frame comes in four passes: every 8th row from 0, every 8th from 4,
  // every 4th from 2, every 2nd from 1.
  constexpr std::size_t kStarts[] = {0, 4, 2, 1};
  constexpr std::size_t kSteps[] = {8, 8, 4, 2};
  const int passes = frame.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const std::size_t start = frame.Interlace ? kStarts[pass] : 0;
    const std::size_t step = frame.Interlace ? kSteps[pass] : 1;
    // Rows arrive in pass order but are stored at their final place. With 10 interlaced rows the
    // order is 0 8, 4, 2 6, 1 3 5 7 9; a pass that starts beyond the height reads nothing.
    for (std::size_t y = start; y < height; y += step) {
      if (DGifGetLine(gif.get(), png.indices.data() + y * width, frame.Width) != GIF_OK) {
        Fail(gif->Error);
      }
    }
  }
  png.image.width = frame.Width;
  png.image.height = frame.Height;
  png.image.pixels.resize(width * height);
  for (std::size_t i = 0; i < png.indices.size(); ++i) {
    const std::uint8_t index = png.indices[i];
    // A damaged picture may use an index past its colour table; such a pixel shows black.
    png.image.pixels[i] = index < png.palette.size() ? png.palette[index] : 0;
  }
  return png;
}

}  // namespace vellamor
