/*
 * Encodes a picture into a byte vector that giflib fills through a callback. A failing step clears
 * a flag instead of throwing, so that the colour map and the handle are released before the error
 * is reported.
 */
#include "convert/gif_writing.h"

#include <gif_lib.h>

#include <cstddef>
#include <string>

#include "convert/convert_error.h"

namespace vellamor {
namespace {

// Returning the full length tells giflib that the write succeeded.
int WriteToVector(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + length);
  return length;
}

[[noreturn]] void Fail(int error) {
  const char* text = GifErrorString(error);
  throw ConvertError(std::string("cannot write the GIF: ") + (text ? text : "giflib failed"));
}

}  // namespace

std::vector<std::uint8_t> EncodeGif(int width, int height, std::span<const std::uint8_t> indices,
                                    std::span<const std::uint32_t> palette) {
  // GifMakeMapObject accepts only powers of two: 5 colours give 8 entries, and a single colour
  // still gives 2.
  int entries = 2;
  while (entries < static_cast<int>(palette.size()) && entries < 256) entries *= 2;
  std::vector<GifColorType> colours(static_cast<std::size_t>(entries), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < palette.size() && i < colours.size(); ++i) {
    colours[i].Red = static_cast<GifByteType>(palette[i] >> 16);
    colours[i].Green = static_cast<GifByteType>(palette[i] >> 8);
    colours[i].Blue = static_cast<GifByteType>(palette[i]);
  }
  std::vector<std::uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
  if (gif == nullptr) Fail(error);
  ColorMapObject* map = GifMakeMapObject(entries, colours.data());
  if (map == nullptr) {
    EGifCloseFile(gif, &error);
    throw ConvertError("cannot write the GIF: out of memory");
  }
  // The null map makes the image use the screen's global table.
  bool good = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> line(static_cast<std::size_t>(width));
  for (int y = 0; good && y < height; ++y) {
    for (std::size_t x = 0; x < line.size(); ++x) {
      // EGifPutLine wants a writable row, so each one is copied out of the const indices.
      line[x] = indices[static_cast<std::size_t>(y) * line.size() + x];
    }
    good = EGifPutLine(gif, line.data(), width) == GIF_OK;
  }
  // The error code has to be taken before closing, which frees the handle.
  const int failure = good ? 0 : gif->Error;
  GifFreeMapObject(map);
  // Closing writes the trailer and can fail too, but an earlier failure takes precedence as the
  // cause.
  if (EGifCloseFile(gif, &error) != GIF_OK && good) Fail(error);
  if (!good) Fail(failure);
  return out;
}

}  // namespace vellamor
