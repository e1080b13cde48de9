// The converter's reader of other programs' pictures (JPEG, GIF, BMP, PCX, IFF ILBM and
// PBM, TGA, WebP, TIFF, and PNG beside them) on any bytes, and the conversion it feeds.
// The reader tells the kind by the contents, reads the header's size and refuses one
// beyond its limits before SDL_image decodes anything; it either gives a whole image
// or refuses the bytes with a ConvertError. A converted picture is a screen file of its
// mode that reads back as the same picture and palette.
//
// Input: one byte choosing the mode (ModeTable row, byte % 6), the dithering (/ 6 % 2),
// the fitting (/ 12 % 2) and the kind the file's name would say (/ 24 % 10: none, or
// 1 + a PictureFormat), then the file.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "convert/conversions.h"
#include "convert/convert_error.h"
#include "convert/palette_choice.h"
#include "convert/picture_headers.h"
#include "convert/picture_reading.h"
#include "tests/fuzz/fuzz_conversion.h"
#include "tests/fuzz/fuzz_support.h"

using namespace vellamor;

namespace {

// The most pixels of a picture that is decoded and converted here: many small pictures
// fuzz better than a few huge ones. A header past the reader's own limits is still
// read, as the reader refuses it before decoding.
constexpr std::uint64_t kMostPixels = 1 << 18;
// The most pixels of a picture that is also converted, unless it is an indexed one of
// the screen's size whose indices the conversion keeps: a conversion costs far more
// than the reading, which is what is fuzzed here (fuzz_png_image fuzzes conversions).
constexpr std::uint64_t kMostConverted = 1 << 14;

// The pixels the header claims, when it can be read and is within the reader's limits.
std::optional<std::uint64_t> ClaimedPixels(std::span<const std::uint8_t> bytes,
                                           std::optional<PictureFormat> named) {
  const std::optional<PictureFormat> format = SniffPictureFormat(bytes, named);
  if (!format) return std::nullopt;
  if (*format == PictureFormat::kPng) {
    if (bytes.size() < 24) return std::nullopt;
    return std::uint64_t{fuzz::BigEndian32(bytes, 16)} * fuzz::BigEndian32(bytes, 20);
  }
  try {
    const PictureHeader header = ReadPictureHeader(*format, bytes);
    return std::uint64_t{header.width} * header.height;
  } catch (const ConvertError&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const ModeTableRow& mode = ModeOfDigit(1 + data[0] % 6);
  const Dithering dithering = data[0] / 6 % 2 != 0 ? Dithering::kErrorDiffusion : Dithering::kNone;
  const Fitting fitting = data[0] / 12 % 2 != 0 ? Fitting::kFit : Fitting::kExactSize;
  const int namedIndex = data[0] / 24 % 10;
  const std::optional<PictureFormat> named =
      namedIndex == 0 ? std::nullopt : std::optional(static_cast<PictureFormat>(namedIndex - 1));
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  if (const auto pixels = ClaimedPixels(bytes, named);
      pixels && *pixels > kMostPixels && *pixels <= kMaxPngPixels) {
    return 0;
  }

  PngImage png;
  try {
    png = DecodePicture(bytes, named);
  } catch (const ConvertError&) {
    return 0;
  }
  fuzz::RequireWholeImage(png);
  const bool screenSized = png.image.width == mode.width && png.image.height == mode.height;
  // A large picture is converted only when its indices and palette are kept, which
  // costs next to nothing; a screen-sized one whose palette the mode cannot keep would
  // take seconds of palette choice and dithering, which fuzz_png_image covers.
  if (static_cast<std::uint64_t>(png.image.pixels.size()) > kMostConverted &&
      !(png.Indexed() && screenSized && KeptIndexedTables(mode, png))) {
    return 0;
  }

  fuzz::RequireSoundConversion(png, mode, dithering, fitting, screenSized);
  return 0;
}
