#include "convert/picture_headers.h"

#include <string>

#include "convert/convert_error.h"
#include "convert/library_picture_headers.h"

namespace vellamor {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t Little16(Bytes bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8;
}

std::uint32_t Little32(Bytes bytes, std::size_t at) {
  return Little16(bytes, at) | Little16(bytes, at + 2) << 16;
}

std::uint32_t Big16(Bytes bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 8 | bytes[at + 1];
}

std::uint32_t Big32(Bytes bytes, std::size_t at) {
  return Big16(bytes, at) << 16 | Big16(bytes, at + 2);
}

[[noreturn]] void Damaged(const char* format, const std::string& why) {
  throw ConvertError(std::string("damaged ") + format + " file (" + why + ")");
}

[[noreturn]] void Truncated(const char* format) {
  throw ConvertError(std::string("truncated ") + format + " file (it ends early)");
}

// JPEG: the markers up to the frame header (SOFn), which holds the size; then the end
// marker (EOI) must follow the first scan, since a decoder fills a cut scan with grey.
// Entropy-coded data holds no 0xFF 0xD9: a 0xFF there is followed by 0 or a restart.
PictureHeader JpegHeader(Bytes bytes) {
  const char* const kName = PictureFormatName(PictureFormat::kJpeg);
  std::size_t at = 2;  // after the start marker
  PictureHeader header;
  bool sized = false;
  for (;;) {
    while (at < bytes.size() && bytes[at] != 0xFF) ++at;  // stray bytes, as decoders skip
    while (at < bytes.size() && bytes[at] == 0xFF) ++at;  // fill bytes
    if (at >= bytes.size()) Truncated(kName);
    const std::uint8_t marker = bytes[at++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
    if (marker == 0xD9) Damaged(kName, "it ends before its first scan");
    if (at + 2 > bytes.size()) Truncated(kName);
    const std::size_t length = Big16(bytes, at);
    if (length < 2) Damaged(kName, "a marker's length is wrong");
    if (at + length > bytes.size()) Truncated(kName);
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame && !sized) {
      if (length < 8) Damaged(kName, "its frame header is too short");
      header.height = Big16(bytes, at + 3);
      header.width = Big16(bytes, at + 5);
      if (header.width == 0 || header.height == 0) Damaged(kName, "no size in its frame header");
      RequireReadableSize(header.width, header.height);
      sized = true;
    }
    if (marker == 0xDA) {
      if (!sized) Damaged(kName, "a scan before its frame header");
      break;
    }
    at += length;
  }
  for (std::size_t i = at; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xD9) return header;
  }
  throw ConvertError("truncated JPEG file (it ends before its end marker)");
}

// GIF: the logical screen, then the blocks up to the first image, whose size counts
// too and whose data must be whole.
PictureHeader GifHeader(Bytes bytes) {
  const char* const kName = PictureFormatName(PictureFormat::kGif);
  if (bytes.size() < 13) Truncated(kName);
  const PictureHeader header{Little16(bytes, 6), Little16(bytes, 8)};
  if (header.width == 0 || header.height == 0) Damaged(kName, "its screen has no size");
  RequireReadableSize(header.width, header.height);
  std::size_t at = 13;
  bool coloured = false;
  // A colour table of 2 to 256 entries of 3 bytes, when the flags have one.
  const auto skipTable = [&](std::uint8_t flags) {
    if ((flags & 0x80) == 0) return;
    at += std::size_t{3} << ((flags & 7) + 1);
    coloured = true;
  };
  skipTable(bytes[10]);
  // Sub-blocks: a length byte and that many bytes, until a length of 0.
  const auto skipSubBlocks = [&] {
    for (;;) {
      if (at >= bytes.size()) Truncated(kName);
      const std::size_t length = bytes[at++];
      if (length == 0) return;
      at += length;
    }
  };
  for (;;) {
    if (at >= bytes.size()) Truncated(kName);
    const std::uint8_t block = bytes[at++];
    if (block == 0x21) {  // an extension: its label, then sub-blocks
      ++at;
      skipSubBlocks();
    } else if (block == 0x2C) {  // the first image
      if (at + 9 > bytes.size()) Truncated(kName);
      RequireReadableSize(Little16(bytes, at + 4), Little16(bytes, at + 6));
      const std::uint8_t flags = bytes[at + 8];
      at += 9;
      skipTable(flags);
      ++at;  // the LZW code size
      skipSubBlocks();
      if (!coloured) Damaged(kName, "no colour table");
      return header;
    } else if (block == 0x3B) {
      Damaged(kName, "no image before its end");
    } else {
      Damaged(kName, "a block of unknown kind " + std::to_string(block));
    }
  }
}

// BMP: the file header, then the size of the info header that follows, which says
// where the width and height are (16 bits in the old OS/2 one, else 32). A negative
// height stands for rows from the top.
PictureHeader BmpHeader(Bytes bytes) {
  const char* const kName = PictureFormatName(PictureFormat::kBmp);
  if (bytes.size() < 26) Truncated(kName);
  const std::uint32_t infoSize = Little32(bytes, 14);
  if (infoSize == 12) return {Little16(bytes, 18), Little16(bytes, 20)};
  if (infoSize < 16) Damaged(kName, "its info header is too short");
  const auto width = static_cast<std::int32_t>(Little32(bytes, 18));
  const auto height = static_cast<std::int32_t>(Little32(bytes, 22));
  if (width <= 0 || height == 0) Damaged(kName, "no size in its header");
  const std::int64_t rows = height < 0 ? -std::int64_t{height} : height;
  if (rows > 0xFFFFFFFF) Damaged(kName, "no size in its header");
  return {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(rows)};
}

// PCX: the corners of the picture, its planes and their rows in its 128-byte header.
PictureHeader PcxHeader(Bytes bytes) {
  const char* const kName = PictureFormatName(PictureFormat::kPcx);
  if (bytes.size() < 128) Truncated(kName);
  const std::uint32_t left = Little16(bytes, 4);
  const std::uint32_t top = Little16(bytes, 6);
  const std::uint32_t right = Little16(bytes, 8);
  const std::uint32_t bottom = Little16(bytes, 10);
  if (right < left || bottom < top) Damaged(kName, "its corners are the wrong way round");
  const std::uint32_t width = right - left + 1;
  RequireReadableSize(width, bottom - top + 1);
  // The length of a plane's row is a signed 16-bit number to SDL_image, which makes a
  // buffer of it: one that is negative, or too short for the width, is a damaged file.
  const std::uint32_t bits = bytes[3];
  const std::uint32_t planes = bytes[65];
  const std::uint32_t rowBytes = Little16(bytes, 66);
  if (planes < 1 || planes > 4) Damaged(kName, "its number of colour planes is wrong");
  if (rowBytes >= 0x8000 || std::uint64_t{rowBytes} * 8 < std::uint64_t{width} * bits) {
    Damaged(kName, "its length of a row is wrong");
  }
  return {width, bottom - top + 1};
}

// IFF: FORM, its length, ILBM or PBM, then chunks of a name and a big-endian length
// (padded to even); the bitmap header (BMHD) must come before the body. SDL_image
// takes the number of bit planes and the colour map's length as they stand, so both
// are checked here: 1 to 8 planes (8 for PBM), or 24 of true colour; at most 256
// colours; no compression but ByteRun1.
PictureHeader IffHeader(Bytes bytes) {
  const char* const kName = PictureFormatName(PictureFormat::kIff);
  if (bytes.size() < 12) Truncated(kName);
  const bool chunky = bytes[8] == 'P';
  PictureHeader header;
  bool headed = false;
  for (std::size_t at = 12;;) {
    if (at + 8 > bytes.size()) {
      if (headed) return header;
      Damaged(kName, "no bitmap header (BMHD)");
    }
    const std::string name(reinterpret_cast<const char*>(bytes.data() + at), 4);
    const std::uint64_t length = Big32(bytes, at + 4);
    at += 8;
    if (name == "BMHD" && !headed) {
      if (length < 20) Damaged(kName, "its bitmap header is too short");
      if (at + 20 > bytes.size()) Truncated(kName);
      header = {Big16(bytes, at), Big16(bytes, at + 2)};
      if (header.width == 0 || header.height == 0) Damaged(kName, "no size in its header");
      RequireReadableSize(header.width, header.height);
      if (std::uint64_t{Big32(bytes, 4)} + 8 > bytes.size()) Truncated(kName);
      const unsigned planes = bytes[at + 8];
      const bool planesHold = chunky ? planes == 8 : (planes >= 1 && planes <= 8) || planes == 24;
      if (!planesHold) Damaged(kName, std::to_string(planes) + " bit planes");
      if (bytes[at + 10] > 1) Damaged(kName, "compression of unknown kind");
      headed = true;
    } else if (name == "CMAP" && length > 3 * 256) {
      Damaged(kName, "a colour map of more than 256 colours");
    } else if (name == "BODY") {
      if (!headed) Damaged(kName, "its body comes before its bitmap header");
      return header;
    }
    if (length > bytes.size() - at) Truncated(kName);
    at += static_cast<std::size_t>(length + (length & 1));
  }
}

// TGA: the 18-byte header, the image id and the colour map, then the pixels, raw or
// in run-length packets; the packets are walked (not decoded) to see that the file
// holds them all.
PictureHeader TgaHeader(Bytes bytes) {
  const char* const kName = PictureFormatName(PictureFormat::kTga);
  if (bytes.size() < 18) Truncated(kName);
  const PictureHeader header{Little16(bytes, 12), Little16(bytes, 14)};
  if (header.width == 0 || header.height == 0) Damaged(kName, "no size in its header");
  RequireReadableSize(header.width, header.height);
  const std::uint8_t type = bytes[2];
  const std::uint64_t mapBytes = bytes[1] == 0 ? 0 : Little16(bytes, 5) * ((bytes[7] + 7u) / 8);
  const std::uint64_t pixelBytes = (bytes[16] + 7u) / 8;
  if (pixelBytes == 0) Damaged(kName, "no bits a pixel");
  std::uint64_t at = 18 + std::uint64_t{bytes[0]} + mapBytes;
  const std::uint64_t pixels = std::uint64_t{header.width} * header.height;
  if (type < 8) {
    if (at + pixels * pixelBytes > bytes.size()) Truncated(kName);
    return header;
  }
  for (std::uint64_t done = 0; done < pixels;) {
    if (at >= bytes.size()) Truncated(kName);
    const std::uint8_t packet = bytes[at++];
    const std::uint64_t count = (packet & 0x7Fu) + 1;
    at += (packet & 0x80) != 0 ? pixelBytes : count * pixelBytes;
    done += count;
  }
  if (at > bytes.size()) Truncated(kName);
  return header;
}

}  // namespace

void RequireReadableSize(std::uint64_t width, std::uint64_t height) {
  if (width > kMaxPngSide || height > kMaxPngSide || width * height > kMaxPngPixels) {
    throw ConvertError("image of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels is too large (at most " + std::to_string(kMaxPngSide) +
                       " pixels a side and " + std::to_string(kMaxPngPixels) + " pixels)");
  }
}

PictureHeader ReadPictureHeader(PictureFormat format, std::span<const std::uint8_t> bytes) {
  PictureHeader header;
  switch (format) {
    case PictureFormat::kJpeg:
      header = JpegHeader(bytes);
      break;
    case PictureFormat::kGif:
      header = GifHeader(bytes);
      break;
    case PictureFormat::kBmp:
      header = BmpHeader(bytes);
      break;
    case PictureFormat::kPcx:
      header = PcxHeader(bytes);
      break;
    case PictureFormat::kIff:
      header = IffHeader(bytes);
      break;
    case PictureFormat::kTga:
      header = TgaHeader(bytes);
      break;
    case PictureFormat::kWebp:
      header = ReadWebpHeader(bytes);
      break;
    case PictureFormat::kTiff:
      header = ReadTiffHeader(bytes);
      break;
    case PictureFormat::kPng:
      throw ConvertError("a PNG file is read by the PNG reader");
  }
  RequireReadableSize(header.width, header.height);
  return header;
}

}  // namespace vellamor
