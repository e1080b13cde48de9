/*
 * Reads the width and height of WebP and TIFF files held in memory, and tells a file that ends
 * early from a damaged one. WebP needs a length check and one library call. For TIFF, libtiff
 * reads through callbacks over a MemoryFile, and the strip or tile positions then show whether
 * data is missing. libtiff's errors arrive through a process-wide handler in tiffMessage, which is
 * emptied before each open so that the text found afterwards belongs to that open.
 */
#include "convert/library_picture_headers.h"

#include <tiffio.h>
#include <webp/decode.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "convert/convert_error.h"

namespace vellamor {
namespace {

// One for each thread, since the handler is not told whose call failed.
thread_local std::string tiffMessage;

// Text beyond 299 characters is cut, and a later error replaces an earlier one.
void OnTiffError(const char*, const char* format, va_list arguments) {
  char text[300];
  std::vsnprintf(text, sizeof text, format, arguments);
  tiffMessage = text;
}

// A TIFF in memory, for libtiff's client calls.
struct MemoryFile {
  const std::uint8_t* data = nullptr;
  toff_t size = 0;
  // Stays within 0..size, which keeps the subtraction in ReadMemory from wrapping.
  toff_t at = 0;
};

// Near the end the count is short: asked for 100 bytes with 30 left, it copies 30 and returns 30.
tmsize_t ReadMemory(thandle_t handle, void* out, tmsize_t length) {
  auto* file = static_cast<MemoryFile*>(handle);
  if (length <= 0 || file->at >= file->size) return 0;
  const toff_t count = std::min<toff_t>(static_cast<toff_t>(length), file->size - file->at);
  std::memcpy(out, file->data + file->at, count);
  file->at += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t WriteNothing(thandle_t, void*, tmsize_t) {
  return 0;
}

toff_t SeekMemory(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  toff_t base = 0;
  if (whence == SEEK_CUR) base = file->at;
  if (whence == SEEK_END) base = file->size;
  // libtiff passes negative offsets from SEEK_CUR and SEEK_END as their two's complement.
  const toff_t target = base + offset;
  // A step back past the start wraps to a huge number, so this test refuses it too; the position
  // then stays as it was.
  if (target > file->size) return static_cast<toff_t>(-1);
  file->at = target;
  return target;
}

// The bytes belong to the caller, so there is nothing to release.
int CloseMemory(thandle_t) {
  return 0;
}

toff_t SizeOfMemory(thandle_t handle) {
  return static_cast<MemoryFile*>(handle)->size;
}

int MapNothing(thandle_t, void**, toff_t*) {
  return 0;
}

void UnmapNothing(thandle_t, void*, toff_t) {}

}  // namespace

void QuietTiffMessages() {
  static std::once_flag once;
  std::call_once(once, [] {
    TIFFSetErrorHandler(OnTiffError);
    TIFFSetWarningHandler(nullptr);
  });
}

std::string TakeTiffMessage() {
  std::string message = std::move(tiffMessage);
  // A moved-from string has no guaranteed content, so it is emptied explicitly.
  tiffMessage.clear();
  return message;
}

// The RIFF length leaves out the 8 bytes of the id and of itself: a length of 100 needs a file of
// 108 bytes. The test for 12 bytes comes first so that bytes 4..7 are read only when they exist.
PictureHeader ReadWebpHeader(std::span<const std::uint8_t> bytes) {
  // RIFF, the chunk's length (little-endian), WEBP: the length says where the file ends.
  const bool cut =
      bytes.size() < 12 || (std::uint64_t{bytes[4]} | std::uint64_t{bytes[5]} << 8 |
                            std::uint64_t{bytes[6]} << 16 | std::uint64_t{bytes[7]} << 24) +
                                   8 >
                               bytes.size();
  int width = 0;
  int height = 0;
  if (WebPGetInfo(bytes.data(), bytes.size(), &width, &height) == 0 || width <= 0 || height <= 0) {
    if (cut) throw ConvertError("truncated WebP file (it ends early)");
    throw ConvertError("damaged WebP file (its header cannot be read)");
  }
  RequireReadableSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
  if (cut) throw ConvertError("truncated WebP file (it ends early)");
  return {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

PictureHeader ReadTiffHeader(std::span<const std::uint8_t> bytes) {
  // The byte order, 42, and where the first directory is: past the end, the file is cut.
  if (bytes.size() < 8) throw ConvertError("truncated TIFF file (it ends early)");
  const bool little = bytes[0] == 'I';
  std::uint64_t first = 0;
  for (int i = 0; i < 4; ++i) {
    // Builds the number from its lowest byte up: that is byte 4 in a little-endian file and byte 7
    // in a big-endian one.
    first |= std::uint64_t{bytes[static_cast<std::size_t>(little ? 4 + i : 7 - i)]} << (8 * i);
  }
  // A directory starts with a 2-byte entry count, which must fit as well.
  if (first + 2 > bytes.size()) throw ConvertError("truncated TIFF file (it ends early)");
  QuietTiffMessages();
  TakeTiffMessage();
  MemoryFile file{bytes.data(), bytes.size(), 0};
  // "m": read through the calls above, never a mapping.
  TIFF* tiff = TIFFClientOpen("picture", "rm", &file, ReadMemory, WriteNothing, SeekMemory,
                              CloseMemory, SizeOfMemory, MapNothing, UnmapNothing);
  if (tiff == nullptr) {
    const std::string message = TakeTiffMessage();
    throw ConvertError(
        "damaged TIFF file (" +
        (message.empty() ? std::string("its first directory cannot be read") : message) + ")");
  }
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  const bool sized = TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) == 1 &&
                     TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) == 1;
  // Where the strips (or tiles) lie: one past the end of the file means it is cut.
  const bool tiled = TIFFIsTiled(tiff) != 0;
  const std::uint64_t pieces = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
  // libtiff owns both arrays, so they are used only before TIFFClose.
  std::uint64_t* offsets = nullptr;
  std::uint64_t* counts = nullptr;
  const bool placed =
      TIFFGetField(tiff, tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS, &offsets) == 1 &&
      TIFFGetField(tiff, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts) == 1 &&
      offsets != nullptr && counts != nullptr;
  std::uint64_t end = 0;
  for (std::uint64_t i = 0; placed && i < pieces; ++i) {
    // Checking both numbers before adding them keeps the sum from overflowing. In a file of 1000
    // bytes, a strip of 200 at 900 gives an end of 1100, so the file is cut.
    if (offsets[i] <= bytes.size() && counts[i] <= bytes.size()) {
      end = std::max(end, offsets[i] + counts[i]);
    } else {
      end = std::uint64_t{bytes.size()} + 1;
    }
  }
  // Closed before the checks below, since a throw would skip it.
  TIFFClose(tiff);
  if (!sized || width == 0 || height == 0) {
    throw ConvertError("damaged TIFF file (no image size in its first directory)");
  }
  RequireReadableSize(width, height);
  if (end > bytes.size()) throw ConvertError("truncated TIFF file (it ends early)");
  return {width, height};
}

}  // namespace vellamor
