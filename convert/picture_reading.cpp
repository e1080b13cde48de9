/*
 * Tells which picture format a byte buffer holds and hands it to the decoder for that format.
 * DecodePicture sniffs first, has the header checked for everything but PNG, and only then lets
 * pixels be decoded. The sniffing tests run from distinctive signatures down to weak field checks,
 * so their order matters. What the file name says affects only the TGA test and the wording of the
 * refusal.
 */
#include "convert/picture_reading.h"

#include <algorithm>
#include <array>
#include <string>

#include "convert/convert_error.h"
#include "convert/gif_reading.h"
#include "convert/picture_headers.h"
#include "convert/sdl_image_reading.h"
#include "platform/ascii.h"

namespace vellamor {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Compares as unsigned bytes, because char may be signed and 0x89 would then be negative. A buffer
// too short for the signature at that offset gives false, so callers need no length check of their
// own. A plain literal ends at its first NUL, so signatures containing one are passed with an
// explicit length.
bool StartsWith(Bytes bytes, std::string_view signature, std::size_t at = 0) {
  return bytes.size() >= at + signature.size() &&
         std::equal(signature.begin(), signature.end(), bytes.begin() + static_cast<long>(at),
                    [](char s, std::uint8_t b) { return static_cast<std::uint8_t>(s) == b; });
}

// The info header sizes of the BMP versions (OS/2 1 and 2, Windows 3 to 5).
bool BmpInfoSize(std::uint32_t size) {
  constexpr std::array<std::uint32_t, 8> kSizes = {12, 16, 40, 52, 56, 64, 108, 124};
  return std::find(kSizes.begin(), kSizes.end(), size) != kSizes.end();
}

// A TGA header whose fields all hold values that TGA allows; with sized, for a picture
// with pixels.
bool TgaHeaderHolds(Bytes bytes, bool sized) {
  // Must come first: the checks below read up to byte 17.
  if (bytes.size() < 18) return false;
  const std::uint8_t mapType = bytes[1];
  const std::uint8_t type = bytes[2];
  const std::uint8_t mapEntryBits = bytes[7];
  const std::uint8_t pixelBits = bytes[16];
  const bool knownType =
      type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
  const bool mapped = type == 1 || type == 9;
  // A colour map must be present exactly when the type is a mapped one: type 1 with map type 0 is
  // refused, and so is type 2 with map type 1.
  if (!knownType || mapType > 1 || mapped != (mapType == 1)) return false;
  if (mapType == 1 && mapEntryBits != 15 && mapEntryBits != 16 && mapEntryBits != 24 &&
      mapEntryBits != 32) {
    return false;
  }
  if (pixelBits != 8 && pixelBits != 15 && pixelBits != 16 && pixelBits != 24 && pixelBits != 32) {
    return false;
  }
  // Each size is two bytes, so either being non-zero is enough: a width of 256 is stored as 0, 1.
  const bool hasPixels = (bytes[12] | bytes[13]) != 0 && (bytes[14] | bytes[15]) != 0;
  return (hasPixels || !sized) && (bytes[17] & 0xC0) == 0;  // no interleaving
}

// The footer is 26 bytes and ends with this 18-byte text, its closing NUL included. Asking for 18
// + 26 bytes leaves room for a whole header before it.
bool TgaFooter(Bytes bytes) {
  constexpr std::string_view kFooter("TRUEVISION-XFILE.\0", 18);
  return bytes.size() >= 18 + 26 && StartsWith(bytes, kFooter, bytes.size() - kFooter.size());
}

}  // namespace

const char* PictureFormatName(PictureFormat format) {
  switch (format) {
    case PictureFormat::kPng:
      return "PNG";
    case PictureFormat::kJpeg:
      return "JPEG";
    case PictureFormat::kGif:
      return "GIF";
    case PictureFormat::kBmp:
      return "BMP";
    case PictureFormat::kPcx:
      return "PCX";
    case PictureFormat::kIff:
      return "IFF ILBM/PBM";
    case PictureFormat::kTga:
      return "TGA";
    case PictureFormat::kWebp:
      return "WebP";
    case PictureFormat::kTiff:
      return "TIFF";
  }
  // Reached only for a value outside the enumerators, so the caller still gets a usable string
  // rather than null.
  return "picture";
}

// The extension is matched with its dot, so "jpg" or an empty string finds nothing.
std::optional<PictureFormat> FormatOfExtension(std::string_view extension) {
  struct Named {
    const char* extension;
    PictureFormat format;
  };
  // The array size must match the list: a shorter list would leave a null extension for the loop
  // below to compare with. Entries are in capitals because the argument is upper-cased first.
  constexpr std::array<Named, 17> kExtensions = {{
      {".PNG", PictureFormat::kPng},
      {".JPG", PictureFormat::kJpeg},
      {".JPEG", PictureFormat::kJpeg},
      {".JPE", PictureFormat::kJpeg},
      {".JFIF", PictureFormat::kJpeg},
      {".GIF", PictureFormat::kGif},
      {".BMP", PictureFormat::kBmp},
      {".DIB", PictureFormat::kBmp},
      {".PCX", PictureFormat::kPcx},
      {".LBM", PictureFormat::kIff},
      {".ILBM", PictureFormat::kIff},
      {".IFF", PictureFormat::kIff},
      {".BBM", PictureFormat::kIff},
      {".TGA", PictureFormat::kTga},
      {".WEBP", PictureFormat::kWebp},
      {".TIF", PictureFormat::kTiff},
      {".TIFF", PictureFormat::kTiff},
  }};
  const std::string upper = UpperAscii(extension);
  for (const Named& named : kExtensions) {
    if (upper == named.extension) return named.format;
  }
  return std::nullopt;
}

std::optional<PictureFormat> SniffPictureFormat(std::span<const std::uint8_t> bytes,
                                                std::optional<PictureFormat> named) {
  if (StartsWith(bytes, "\x89PNG\r\n\x1A\n")) return PictureFormat::kPng;
  if (StartsWith(bytes, "\xFF\xD8\xFF")) return PictureFormat::kJpeg;
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return PictureFormat::kGif;
  // Two letters are a weak signature, so the info header size, little-endian at byte 14, must also
  // be a known one: 28 00 00 00 in hex gives 40. The size test has to precede the reads of bytes
  // 14 to 17.
  if (StartsWith(bytes, "BM") && bytes.size() >= 18 &&
      BmpInfoSize(bytes[14] | bytes[15] << 8 | bytes[16] << 16 |
                  static_cast<std::uint32_t>(bytes[17]) << 24)) {
    return PictureFormat::kBmp;
  }
  if (StartsWith(bytes, "FORM") && (StartsWith(bytes, "ILBM", 8) || StartsWith(bytes, "PBM ", 8))) {
    return PictureFormat::kIff;
  }
  if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WEBP", 8)) return PictureFormat::kWebp;
  if (StartsWith(bytes, std::string_view("II*\0", 4)) ||
      StartsWith(bytes, std::string_view("MM\0*", 4))) {
    return PictureFormat::kTiff;
  }
  // PCX: the maker 10, a version of PC Paintbrush (0, 2, 3, 4 or 5), no or run-length
  // encoding, and 1, 2, 4 or 8 bits a pixel and plane.
  if (bytes.size() >= 4 && bytes[0] == 10 && bytes[1] <= 5 && bytes[1] != 1 && bytes[2] <= 1 &&
      (bytes[3] == 1 || bytes[3] == 2 || bytes[3] == 4 || bytes[3] == 8)) {
    // A header accepted here could not pass TgaHeaderHolds: its third byte is 0 or 1, 0 is no
    // accepted TGA type, and type 1 needs a second byte of 1, which is refused above.
    return PictureFormat::kPcx;
  }
  // Named a TGA, one whose header says no size is a damaged TGA; unnamed, not one.
  const bool namedTga = named == PictureFormat::kTga;
  // The footer decides whatever the name says. The header test is weaker, so it is skipped when
  // the name points to another format: unmatched bytes named JPEG then give nothing rather than a
  // chance TGA.
  if (TgaFooter(bytes) || ((!named || namedTga) && TgaHeaderHolds(bytes, !namedTga))) {
    return PictureFormat::kTga;
  }
  return std::nullopt;
}

PngImage DecodePicture(std::span<const std::uint8_t> bytes, std::optional<PictureFormat> named) {
  const std::optional<PictureFormat> format = SniffPictureFormat(bytes, named);
  if (!format) {
    if (named) {
      const char* article = *named == PictureFormat::kIff ? "an " : "a ";
      throw ConvertError(std::string("not ") + article + PictureFormatName(*named) + " file");
    }
    throw ConvertError(
        "not a picture file of a kind the converter reads (PNG, JPEG, GIF, BMP, PCX, "
        "IFF ILBM/PBM, TGA, WebP or TIFF)");
  }
  // PNG leaves before ReadPictureHeader, which does not take it; DecodePng checks the size itself.
  if (*format == PictureFormat::kPng) return DecodePng(bytes);
  // Needed for GIF too, although DecodeGif is not given the result: the call throws for a damaged
  // or oversized header before any decoding starts.
  const PictureHeader header = ReadPictureHeader(*format, bytes);
  if (*format == PictureFormat::kGif) return DecodeGif(bytes);
  return DecodeWithSdlImage(*format, bytes, header);
}

}  // namespace vellamor
