// The adapter's default colours: the 16 standard colours, the VGA's default DAC,
// the EGA's 6-bit colour numbers and each mode's palette registers at start.
#include <array>
#include <cstdint>

#include "platform/palette_tables.h"

namespace vellamor {

namespace {

constexpr std::array<Rgb6, 16> kStandardColours{{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},  // brown: green halved
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

// One block of 24 hues of the default DAC: a minimum, three steps and a maximum.
struct HueBlock {
  std::uint8_t low, a, b, c, high;
};

constexpr std::array<HueBlock, 9> kHueBlocks{{
    {0, 16, 31, 47, 63},
    {31, 39, 47, 55, 63},
    {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},
    {14, 17, 21, 24, 28},
    {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},
    {8, 10, 12, 14, 16},
    {11, 12, 13, 15, 16},
}};

constexpr std::array<std::uint8_t, 16> kGreys{0,  5,  8,  11, 14, 17, 20, 24,
                                              28, 32, 36, 40, 45, 50, 56, 63};

constexpr std::array<Rgb6, 256> MakeDefaultDac() {
  std::array<Rgb6, 256> dac{};
  for (std::size_t i = 0; i < 16; ++i) dac[i] = kStandardColours[i];
  for (std::size_t i = 0; i < 16; ++i) dac[16 + i] = {kGreys[i], kGreys[i], kGreys[i]};
  std::size_t index = 32;
  for (const HueBlock& h : kHueBlocks) {
    // Round the hue wheel from blue through magenta, red, yellow and green to cyan.
    const std::array<Rgb6, 24> wheel{{
        {h.low, h.low, h.high},  {h.a, h.low, h.high}, {h.b, h.low, h.high}, {h.c, h.low, h.high},
        {h.high, h.low, h.high}, {h.high, h.low, h.c}, {h.high, h.low, h.b}, {h.high, h.low, h.a},
        {h.high, h.low, h.low},  {h.high, h.a, h.low}, {h.high, h.b, h.low}, {h.high, h.c, h.low},
        {h.high, h.high, h.low}, {h.c, h.high, h.low}, {h.b, h.high, h.low}, {h.a, h.high, h.low},
        {h.low, h.high, h.low},  {h.low, h.high, h.a}, {h.low, h.high, h.b}, {h.low, h.high, h.c},
        {h.low, h.high, h.high}, {h.low, h.c, h.high}, {h.low, h.b, h.high}, {h.low, h.a, h.high},
    }};
    for (const Rgb6& entry : wheel) dac[index++] = entry;
  }
  // Entries 248..255 stay black.
  return dac;
}

constexpr std::array<Rgb6, 256> kDefaultDac = MakeDefaultDac();

}  // namespace

const std::array<Rgb6, 16>& StandardColours() {
  return kStandardColours;
}

const std::array<Rgb6, 256>& DefaultDac() {
  return kDefaultDac;
}

Rgb6 EgaColour(int value) {
  // Bits rgbRGB: the low three are the 2/3 primaries, the high three the 1/3 ones.
  auto channel = [value](int primaryBit, int secondaryBit) {
    return static_cast<std::uint8_t>(((value >> primaryBit) & 1) * 42 +
                                     ((value >> secondaryBit) & 1) * 21);
  };
  return {channel(2, 5), channel(1, 4), channel(0, 3)};
}

std::array<std::uint32_t, 16> DefaultPaletteRegisters(int mode) {
  std::array<std::uint32_t, 16> registers{};
  for (std::uint32_t i = 0; i < 16; ++i) registers[i] = i;
  switch (mode) {
    case 0:
    case 9:
      registers = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
      break;
    case 1:
      registers[1] = 11;
      registers[2] = 13;
      registers[3] = 15;
      break;
    case 2:
      registers[1] = 15;
      break;
    default:  // 7, 8 and 13: attribute i shows standard colour i
      break;
  }
  return registers;
}

}  // namespace vellamor
