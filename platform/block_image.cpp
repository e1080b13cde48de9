// Capture and put of block images in the BASIC GET layout.
//
// Header: int16 word 0 = width x bits per pixel per plane, int16 word 1 = height,
// both little-endian. Then each row, top to bottom: in the one-plane modes the
// pixels' bit fields packed from the most significant bit (mode 13 a byte each);
// in the planar modes 7, 8 and 9 the row of plane 0 (attribute bit 0), then of
// planes 1, 2 and 3. Every plane row is padded to whole bytes.
//
// Packing and unpacking work on eight pixels at a time: eight attribute bytes read
// as one 64-bit word give a plane's eight bits with one multiply, and a table turns
// a plane byte back into eight attribute bytes.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/block_image.h"
#include "platform/errors.h"
#include "platform/graphics_detail.h"
#include "platform/graphics_services.h"

namespace vellamor {

namespace {

static_assert(std::endian::native == std::endian::little,
              "the packing reads eight attribute bytes as one little-endian word");

constexpr std::uint64_t kLowBits = 0x0101010101010101ULL;
// Moves bit 0 of byte i to bit 63 - i: one term per byte, none of them overlapping.
constexpr std::uint64_t kGatherBits = 0x8040201008040201ULL;

std::uint64_t Load8(const std::uint8_t* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// Byte i of entry b holds bit 7 - i of b: a plane byte as eight 0/1 attributes.
constexpr std::array<std::uint64_t, 256> MakeSpread() {
  std::array<std::uint64_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    std::uint64_t word = 0;
    for (unsigned i = 0; i < 8; ++i) word |= static_cast<std::uint64_t>((b >> (7 - i)) & 1) << (8 * i);
    table[b] = word;
  }
  return table;
}
constexpr std::array<std::uint64_t, 256> kSpread = MakeSpread();

// Byte i of entry b holds bits 7-2i and 6-2i of b: a mode 1 byte as four attributes.
constexpr std::array<std::uint32_t, 256> MakeSpreadPairs() {
  std::array<std::uint32_t, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    std::uint32_t word = 0;
    for (unsigned i = 0; i < 4; ++i) word |= ((b >> (6 - 2 * i)) & 3u) << (8 * i);
    table[b] = word;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kSpreadPairs = MakeSpreadPairs();

struct Layout {
  int bitsPerPixel;  // per plane
  int planes;
  std::size_t planeBytes;  // bytes of one plane row
};

Layout LayoutFor(const ModeGeometry& g, int width) {
  const auto planeBytes =
      (static_cast<std::size_t>(width) * static_cast<std::size_t>(g.bitsPerPixelPerPlane) + 7) / 8;
  return {g.bitsPerPixelPerPlane, g.planes, planeBytes};
}

// One row of pixels into its packed form.
void PackRow(const std::uint8_t* src, int width, const Layout& layout, std::uint8_t* out) {
  if (layout.bitsPerPixel == 8) {
    std::memcpy(out, src, static_cast<std::size_t>(width));
    return;
  }
  if (layout.bitsPerPixel == 2) {
    int x = 0;
    std::size_t byte = 0;
    for (; x + 4 <= width; x += 4, ++byte) {
      std::uint32_t four;
      std::memcpy(&four, src + x, 4);
      // Pixel i's two bits move from bit 8i to bit 30 - 2i.
      const std::uint64_t gathered = (four & 0x03030303ULL) * 0x40100401ULL;
      out[byte] = static_cast<std::uint8_t>(gathered >> 24);
    }
    if (x < width) {
      unsigned value = 0;
      for (int i = 0; x + i < width; ++i) value |= (src[x + i] & 3u) << (6 - 2 * i);
      out[byte] = static_cast<std::uint8_t>(value);
    }
    return;
  }
  int x = 0;
  std::size_t byte = 0;
  for (; x + 8 <= width; x += 8, ++byte) {
    const std::uint64_t eight = Load8(src + x);
    for (int plane = 0; plane < layout.planes; ++plane) {
      out[plane * layout.planeBytes + byte] =
          static_cast<std::uint8_t>((((eight >> plane) & kLowBits) * kGatherBits) >> 56);
    }
  }
  if (x < width) {
    for (int plane = 0; plane < layout.planes; ++plane) {
      unsigned value = 0;
      for (int i = 0; x + i < width; ++i) value |= ((src[x + i] >> plane) & 1u) << (7 - i);
      out[plane * layout.planeBytes + byte] = static_cast<std::uint8_t>(value);
    }
  }
}

// Writes or XORs `count` attribute bytes (at most 8) held in `word` at dst.
void Store(std::uint8_t* dst, std::uint64_t word, int count, PutAction action) {
  if (count == 8) {
    if (action == PutAction::kXor) word ^= Load8(dst);
    std::memcpy(dst, &word, 8);
    return;
  }
  for (int i = 0; i < count; ++i) {
    const auto value = static_cast<std::uint8_t>(word >> (8 * i));
    dst[i] = action == PutAction::kXor ? static_cast<std::uint8_t>(dst[i] ^ value) : value;
  }
}

// One packed row back onto the screen.
void UnpackRow(const std::uint8_t* in, int width, const Layout& layout, std::uint8_t* dst,
               PutAction action) {
  if (layout.bitsPerPixel == 8) {
    if (action == PutAction::kReplace) {
      std::memcpy(dst, in, static_cast<std::size_t>(width));
    } else {
      for (int x = 0; x < width; ++x) dst[x] = static_cast<std::uint8_t>(dst[x] ^ in[x]);
    }
    return;
  }
  if (layout.bitsPerPixel == 2) {
    for (int x = 0; x < width; x += 4) {
      const int count = width - x < 4 ? width - x : 4;
      Store(dst + x, kSpreadPairs[in[x / 4]], count, action);
    }
    return;
  }
  for (int x = 0; x < width; x += 8) {
    const int count = width - x < 8 ? width - x : 8;
    const std::size_t byte = static_cast<std::size_t>(x / 8);
    std::uint64_t word = 0;
    for (int plane = 0; plane < layout.planes; ++plane) {
      word |= kSpread[in[plane * layout.planeBytes + byte]] << plane;
    }
    Store(dst + x, word, count, action);
  }
}

}  // namespace

std::size_t BlockImageBytes(int mode, int width, int height) {
  const ModeGeometry* g = FindModeGeometry(mode);
  if (g == nullptr || !g->graphics || width <= 0 || height <= 0) return 0;
  const Layout layout = LayoutFor(*g, width);
  return 4 + layout.planeBytes * static_cast<std::size_t>(layout.planes) *
                 static_cast<std::size_t>(height);
}

void GraphicsServices::Capture(int x1, int y1, int x2, int y2, BlockImage& buffer) {
  graphics_detail::RequireGraphics(adapter_);
  const int left = x1 < x2 ? x1 : x2;
  const int right = x1 < x2 ? x2 : x1;
  const int top = y1 < y2 ? y1 : y2;
  const int bottom = y1 < y2 ? y2 : y1;
  if (left < 0 || top < 0 || right >= Width() || bottom >= Height()) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  const std::size_t needed = BlockImageBytes(Mode(), width, height);
  if (needed > buffer.bytes.size()) throw BasicError(error_code::kIllegalFunctionCall);

  const ModeGeometry& g = adapter_.geometry;
  const Layout layout = LayoutFor(g, width);
  const int word0 = width * g.bitsPerPixelPerPlane;
  std::uint8_t* out = buffer.bytes.data();
  out[0] = static_cast<std::uint8_t>(word0 & 0xFF);
  out[1] = static_cast<std::uint8_t>(word0 >> 8);
  out[2] = static_cast<std::uint8_t>(height & 0xFF);
  out[3] = static_cast<std::uint8_t>(height >> 8);
  out += 4;
  const std::size_t rowBytes = layout.planeBytes * static_cast<std::size_t>(layout.planes);
  const std::uint8_t* src = adapter_.pixels.data() + static_cast<std::size_t>(top) * Width() + left;
  for (int row = 0; row < height; ++row, src += Width(), out += rowBytes) {
    PackRow(src, width, layout, out);
  }
}

void GraphicsServices::Put(int x, int y, const BlockImage& buffer, PutAction action) {
  graphics_detail::RequireGraphics(adapter_);
  const std::size_t size = buffer.bytes.size();
  if (size < 4) throw BasicError(error_code::kIllegalFunctionCall);
  const std::uint8_t* in = buffer.bytes.data();
  const auto word0 = static_cast<std::int16_t>(in[0] | (in[1] << 8));
  const auto height = static_cast<std::int16_t>(in[2] | (in[3] << 8));
  const ModeGeometry& g = adapter_.geometry;
  if (word0 <= 0 || height <= 0 || word0 % g.bitsPerPixelPerPlane != 0) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  const int width = word0 / g.bitsPerPixelPerPlane;
  if (BlockImageBytes(Mode(), width, height) > size) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  if (x < 0 || y < 0 || static_cast<long long>(x) + width > Width() ||
      static_cast<long long>(y) + height > Height()) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }

  const Layout layout = LayoutFor(g, width);
  const std::size_t rowBytes = layout.planeBytes * static_cast<std::size_t>(layout.planes);
  in += 4;
  std::uint8_t* dst = adapter_.pixels.data() + static_cast<std::size_t>(y) * Width() + x;
  for (int row = 0; row < height; ++row, dst += Width(), in += rowBytes) {
    UnpackRow(in, width, layout, dst, action);
  }
  Touch();
}

}  // namespace vellamor
