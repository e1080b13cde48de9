// Reading PNG images of every kind, and refusing the ones that are not images.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <string>

#include "convert/convert_error.h"
#include "convert/png_reading.h"
#include "platform/png_file.h"
#include "tests/simple_png.h"

namespace vellamor {
namespace {

// A PNG that libpng's simplified writer made (it never refuses these).
std::vector<std::uint8_t> SimplePng(int width, int height, png_uint_32 format,
                                    const void* samples) {
  std::vector<std::uint8_t> bytes = support::SimplePng(width, height, format, samples);
  EXPECT_FALSE(bytes.empty());
  return bytes;
}

TEST(ConvertPngReading, GreyBecomesRgb) {
  const std::array<std::uint8_t, 4> grey = {0, 85, 170, 255};
  const PngImage png = DecodePng(SimplePng(2, 2, PNG_FORMAT_GRAY, grey.data()));
  EXPECT_FALSE(png.Indexed());
  EXPECT_EQ(png.image.pixels, (std::vector<std::uint32_t>{0, 0x555555, 0xAAAAAA, 0xFFFFFF}));
}

TEST(ConvertPngReading, AlphaIsCompositedOnBlack) {
  const std::array<std::uint8_t, 8> rgba = {255, 255, 255, 0, 200, 100, 50, 255};
  const PngImage png = DecodePng(SimplePng(2, 1, PNG_FORMAT_RGBA, rgba.data()));
  EXPECT_EQ(png.image.pixels, (std::vector<std::uint32_t>{0x000000, 0xC86432}));
  const std::array<std::uint8_t, 2> greyAlpha = {255, 128};
  EXPECT_EQ(DecodePng(SimplePng(1, 1, PNG_FORMAT_GA, greyAlpha.data())).image.pixels[0], 0x808080u);
}

TEST(ConvertPngReading, SixteenBitSamplesAreScaledToEight) {
  // The linear format writes 16-bit samples; white and black stay white and black.
  const std::array<std::uint16_t, 6> rgb = {65535, 65535, 65535, 0, 0, 0};
  const PngImage png =
      DecodePng(SimplePng(2, 1, PNG_FORMAT_RGB | PNG_FORMAT_FLAG_LINEAR, rgb.data()));
  EXPECT_EQ(png.image.pixels, (std::vector<std::uint32_t>{0xFFFFFF, 0}));
}

TEST(ConvertPngReading, IndexedImageKeepsItsIndicesAndPalette) {
  const std::vector<std::uint8_t> indices = {2, 0, 1, 2};
  const std::vector<std::uint32_t> palette = {0x112233, 0x445566, 0x778899};
  const PngImage png = DecodePng(EncodeIndexedPng(2, 2, indices, palette));
  ASSERT_TRUE(png.Indexed());
  EXPECT_EQ(png.indices, indices);
  EXPECT_EQ(png.palette, palette);
  EXPECT_EQ(png.image.pixels[0], 0x778899u);
}

std::uint32_t Crc(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// A valid small PNG whose header claims another size, its checksum made right.
std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> bytes = EncodeRgbPng(1, 1, std::vector<std::uint32_t>{0});
  const auto put = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
      bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
  };
  put(16, width);
  put(20, height);
  put(29, Crc(bytes.data() + 12, 17));  // over "IHDR" and its 13 bytes
  return bytes;
}

std::string ReasonOf(const std::vector<std::uint8_t>& bytes) {
  try {
    DecodePng(bytes);
  } catch (const ConvertError& e) {
    return e.what();
  }
  return "";
}

TEST(ConvertPngReading, RefusesWhatIsNoImage) {
  EXPECT_EQ(ReasonOf({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}), "not a PNG file");
  EXPECT_EQ(ReasonOf({}), "not a PNG file");
  std::vector<std::uint8_t> png =
      EncodeRgbPng(64, 64, std::vector<std::uint32_t>(64 * 64, 0x123456));
  for (const std::size_t keep : {std::size_t{20}, std::size_t{40}, png.size() - 20}) {
    const std::vector<std::uint8_t> cut(png.begin(),
                                        png.begin() + static_cast<std::ptrdiff_t>(keep));
    EXPECT_NE(ReasonOf(cut).find("truncated"), std::string::npos) << keep << ": " << ReasonOf(cut);
  }
  std::vector<std::uint8_t> damaged = png;
  damaged[damaged.size() / 2] ^= 0xFF;
  EXPECT_NE(ReasonOf(damaged).find("damaged"), std::string::npos) << ReasonOf(damaged);
}

TEST(ConvertPngReading, RefusesAHugeImageByItsHeader) {
  const std::string reason = ReasonOf(PngClaiming(30000, 30000));
  EXPECT_NE(reason.find("30000 x 30000"), std::string::npos) << reason;
  EXPECT_NE(reason.find("too large"), std::string::npos) << reason;
  EXPECT_NE(ReasonOf(PngClaiming(8000, 8000)).find("too large"), std::string::npos);
  // Within the limits the size passes the header; the data is then too short.
  EXPECT_NE(ReasonOf(PngClaiming(2, 2)).find("PNG"), std::string::npos);
}

// The PNG with a chunk put in before its pixels: its length, its name and its data,
// and its checksum made right.
std::vector<std::uint8_t> WithChunk(std::vector<std::uint8_t> png, const char* name,
                                    std::uint32_t length, const std::vector<std::uint8_t>& data) {
  constexpr std::size_t kAfterHeader = 8 + 12 + 13;
  std::vector<std::uint8_t> chunk;
  const auto put = [&chunk](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) chunk.push_back(static_cast<std::uint8_t>(value >> (24 - 8 * i)));
  };
  put(length);
  chunk.insert(chunk.end(), name, name + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  put(Crc(chunk.data() + 4, chunk.size() - 4));
  png.insert(png.begin() + kAfterHeader, chunk.begin(), chunk.end());
  return png;
}

struct Reading {
  std::string reason;
  long mostKilobytes = 0;  // the most memory the reading held at once
};

// The reading of the bytes in a child process, so that the memory it takes is its own.
Reading ReadInChild(const std::vector<std::uint8_t>& bytes) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {"no pipe", 0};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    const std::string reason = ReasonOf(bytes);
    const ssize_t written = write(pipeEnds[1], reason.data(), reason.size());
    _exit(written == static_cast<ssize_t>(reason.size()) ? 0 : 1);
  }
  close(pipeEnds[1]);
  Reading reading;
  char buffer[256];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    reading.reason.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  reading.mostKilobytes = usage.ru_maxrss;
  return reading;
}

// A chunk the reader does not use is skipped, not read: a damaged one that claims to
// be 2 GB long, in a file of a few hundred bytes, takes no memory for its length.
TEST(ConvertPngReading, AChunkItDoesNotUseIsSkippedWhateverLengthItClaims) {
  const std::vector<std::uint8_t> indices = {0, 1};
  const std::vector<std::uint32_t> palette = {0x102030, 0x405060};
  const std::vector<std::uint8_t> png = EncodeIndexedPng(2, 1, indices, palette);
  for (const char* name : {"sPLT", "tEXt", "zTXt", "iTXt", "iCCP", "eXIf", "vpAg"}) {
    const Reading reading = ReadInChild(WithChunk(png, name, 0x7FFFFFF0, {}));
    EXPECT_NE(reading.reason.find("truncated"), std::string::npos)
        << name << ": " << reading.reason;
    EXPECT_LT(reading.mostKilobytes, 1 << 20) << name << " took its length in memory";
  }
  // Whole, such chunks leave the picture as it was.
  const PngImage read = DecodePng(WithChunk(
      WithChunk(png, "tEXt", 9, {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'x'}), "sPLT", 1, {'p'}));
  EXPECT_EQ(read.indices, indices);
  EXPECT_EQ(read.palette, palette);
}

}  // namespace
}  // namespace vellamor
