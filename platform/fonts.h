// The adapter's bitmap fonts (code page 437), embedded at build time.
#pragma once

#include <cstdint>

namespace vellamor {

// Row bytes of each glyph, leftmost pixel in the most significant bit.
extern const std::uint8_t kFont8x8[256][8];
extern const std::uint8_t kFont8x14[256][14];
extern const std::uint8_t kFont8x16[256][16];

// The Unicode character that code page 437 shows for a byte.
char32_t Cp437ToUnicode(std::uint8_t code);

}  // namespace vellamor
