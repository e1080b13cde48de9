// The converter's PNG reader on images from other programs, and the conversion it
// feeds: the image made a screen file of a mode. The reader either gives a whole image
// or refuses the bytes with a ConvertError; a converted picture is a screen file of its
// mode that reads back as the same picture and palette.
//
// libpng stops at the first chunk whose checksum is wrong, which would leave almost
// every mutation at that test; unless the control byte says otherwise, the checksums
// of the input's chunks are made right first, so that changed headers, palettes and
// image data reach the decoding. Input: one byte choosing the mode (ModeTable row),
// the dithering, the fitting and whether the checksums are kept as they are, then the
// PNG.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "convert/conversions.h"
#include "convert/convert_error.h"
#include "convert/png_reading.h"
#include "tests/fuzz/fuzz_conversion.h"
#include "tests/fuzz/fuzz_support.h"

using namespace vellamor;

namespace {

constexpr std::size_t kSignatureBytes = 8;
// The most pixels of an image that is decoded and converted here. The reader takes
// far larger ones, but many small images fuzz better than a few huge ones; a header
// past the reader's own limits is still read, as the reader refuses it at once.
constexpr std::uint64_t kMostPixels = 1 << 18;

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[n] = c;
    }
    return table;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (const std::uint8_t b : bytes) c = kTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Rewrites the checksum of every whole chunk after the signature.
void MendChecksums(std::vector<std::uint8_t>& png) {
  std::size_t at = kSignatureBytes;
  while (at <= png.size() && png.size() - at >= 12) {
    const std::uint32_t length = fuzz::BigEndian32(png, at);
    if (length > png.size() - at - 12) break;
    const std::uint32_t crc = Crc32(std::span(png).subspan(at + 4, 4 + std::size_t{length}));
    const std::size_t crcAt = at + 8 + length;
    for (std::size_t i = 0; i < 4; ++i) {
      png[crcAt + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    }
    at = crcAt + 4;
  }
}

// The pixel count of the header chunk that starts a PNG, when it is there.
std::optional<std::uint64_t> HeaderPixels(std::span<const std::uint8_t> png) {
  constexpr std::array<std::uint8_t, 4> kIhdr = {'I', 'H', 'D', 'R'};
  if (png.size() < kSignatureBytes + 16) return std::nullopt;
  if (!std::equal(kIhdr.begin(), kIhdr.end(), png.begin() + kSignatureBytes + 4)) {
    return std::nullopt;
  }
  return std::uint64_t{fuzz::BigEndian32(png, kSignatureBytes + 8)} *
         fuzz::BigEndian32(png, kSignatureBytes + 12);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const ModeTableRow& mode = ModeOfDigit(1 + data[0] % 6);
  const Dithering dithering = data[0] / 6 % 2 != 0 ? Dithering::kErrorDiffusion : Dithering::kNone;
  const Fitting fitting = data[0] / 12 % 2 != 0 ? Fitting::kFit : Fitting::kExactSize;
  const bool keepChecksums = data[0] / 24 % 2 != 0;
  std::vector<std::uint8_t> bytes(data + 1, data + size);
  if (!keepChecksums) MendChecksums(bytes);
  if (const auto pixels = HeaderPixels(bytes);
      pixels && *pixels > kMostPixels && *pixels <= kMaxPngPixels) {
    return 0;
  }

  PngImage png;
  try {
    png = DecodePng(bytes);
  } catch (const ConvertError&) {
    return 0;
  }
  fuzz::RequireWholeImage(png);

  fuzz::RequireSoundConversion(png, mode, dithering, fitting,
                               png.image.width == mode.width && png.image.height == mode.height);
  return 0;
}
