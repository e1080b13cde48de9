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
    for (unsigned i = 0; i < 8; ++i) {
      word |= static_cast<std::uint64_t>((b >> (7 - i)) & 1) << (8 * i);
    }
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

// Eight pixels of one plane row: bit `plane` of each attribute, leftmost in bit 7.
std::uint8_t GatherPlane(std::uint64_t eight, int plane) {
  return static_cast<std::uint8_t>((((eight >> plane) & kLowBits) * kGatherBits) >> 56);
}

// One row of a 1-bit-per-plane mode (2, or 7, 8, 9 with four planes).
template <int kPlanes>
void PackBitRow(const std::uint8_t* src, int width, std::size_t planeBytes, std::uint8_t* out) {
  auto scatter = [planeBytes](std::uint64_t eight, std::uint8_t* to) {
    static_cast<void>(planeBytes);  // used only with four planes
    to[0] = GatherPlane(eight, 0);
    if constexpr (kPlanes == 4) {
      to[planeBytes] = GatherPlane(eight, 1);
      to[2 * planeBytes] = GatherPlane(eight, 2);
      to[3 * planeBytes] = GatherPlane(eight, 3);
    }
  };
  const int whole = width / 8;
  for (int byte = 0; byte < whole; ++byte) scatter(Load8(src + 8 * byte), out + byte);
  const int rest = width - 8 * whole;
  if (rest > 0) {
    std::uint8_t tail[8] = {};
    std::memcpy(tail, src + 8 * whole, static_cast<std::size_t>(rest));
    scatter(Load8(tail), out + whole);
  }
}

// One row of mode 1: four pixels of two bits per byte.
void PackPairRow(const std::uint8_t* src, int width, std::uint8_t* out) {
  const int whole = width / 4;
  for (int byte = 0; byte < whole; ++byte) {
    std::uint32_t four;
    std::memcpy(&four, src + 4 * byte, 4);
    // Pixel i's two bits move from bit 8i to bit 30 - 2i; no two terms overlap there.
    const std::uint64_t gathered = (four & 0x03030303ULL) * 0x40100401ULL;
    out[byte] = static_cast<std::uint8_t>(gathered >> 24);
  }
  const int rest = width - 4 * whole;
  if (rest > 0) {
    unsigned value = 0;
    for (int i = 0; i < rest; ++i) value |= (src[4 * whole + i] & 3u) << (6 - 2 * i);
    out[whole] = static_cast<std::uint8_t>(value);
  }
}

void PackRow(const std::uint8_t* src, int width, const Layout& layout, std::uint8_t* out) {
  if (layout.bitsPerPixel == 8) {
    std::memcpy(out, src, static_cast<std::size_t>(width));
  } else if (layout.bitsPerPixel == 2) {
    PackPairRow(src, width, out);
  } else if (layout.planes == 4) {
    PackBitRow<4>(src, width, layout.planeBytes, out);
  } else {
    PackBitRow<1>(src, width, layout.planeBytes, out);
  }
}

// Writes or XORs eight attribute bytes held in `word` at dst.
template <PutAction kAction>
void Store8(std::uint8_t* dst, std::uint64_t word) {
  if constexpr (kAction == PutAction::kXor) word ^= Load8(dst);
  std::memcpy(dst, &word, 8);
}

// The same for the last `count` (< 8) pixels of a row.
template <PutAction kAction>
void StoreTail(std::uint8_t* dst, std::uint64_t word, int count) {
  std::uint8_t bytes[8];
  std::memcpy(bytes, &word, 8);
  for (int i = 0; i < count; ++i) {
    dst[i] = kAction == PutAction::kXor ? static_cast<std::uint8_t>(dst[i] ^ bytes[i]) : bytes[i];
  }
}

// Eight attributes from the plane bytes at `in`, planeBytes apart.
template <int kPlanes>
std::uint64_t Combine(const std::uint8_t* in, std::size_t planeBytes) {
  std::uint64_t word = kSpread[in[0]];
  if constexpr (kPlanes == 4) {
    word |= kSpread[in[planeBytes]] << 1;
    word |= kSpread[in[2 * planeBytes]] << 2;
    word |= kSpread[in[3 * planeBytes]] << 3;
  }
  return word;
}

template <int kPlanes, PutAction kAction>
void UnpackBitRow(const std::uint8_t* in, int width, std::size_t planeBytes, std::uint8_t* dst) {
  const int whole = width / 8;
  for (int byte = 0; byte < whole; ++byte) {
    Store8<kAction>(dst + 8 * byte, Combine<kPlanes>(in + byte, planeBytes));
  }
  if (width > 8 * whole) {
    StoreTail<kAction>(dst + 8 * whole, Combine<kPlanes>(in + whole, planeBytes),
                       width - 8 * whole);
  }
}

template <PutAction kAction>
void UnpackPairRow(const std::uint8_t* in, int width, std::uint8_t* dst) {
  const int whole = width / 8;
  for (int group = 0; group < whole; ++group) {
    const std::uint64_t word = kSpreadPairs[in[2 * group]] |
                               static_cast<std::uint64_t>(kSpreadPairs[in[2 * group + 1]]) << 32;
    Store8<kAction>(dst + 8 * group, word);
  }
  const int rest = width - 8 * whole;
  if (rest > 0) {
    std::uint64_t word = kSpreadPairs[in[2 * whole]];
    if (rest > 4) word |= static_cast<std::uint64_t>(kSpreadPairs[in[2 * whole + 1]]) << 32;
    StoreTail<kAction>(dst + 8 * whole, word, rest);
  }
}

template <PutAction kAction>
void UnpackByteRow(const std::uint8_t* in, int width, std::uint8_t* dst) {
  if constexpr (kAction == PutAction::kReplace) {
    std::memcpy(dst, in, static_cast<std::size_t>(width));
  } else {
    int x = 0;
    for (; x + 8 <= width; x += 8) Store8<kAction>(dst + x, Load8(in + x));
    for (; x < width; ++x) dst[x] = static_cast<std::uint8_t>(dst[x] ^ in[x]);
  }
}

// Puts `height` packed rows of rowBytes each onto the screen rows at dst.
template <PutAction kAction>
void UnpackRows(const std::uint8_t* in, int width, int height, const Layout& layout,
                std::size_t rowBytes, std::uint8_t* dst, std::size_t screenWidth) {
  for (int row = 0; row < height; ++row, in += rowBytes, dst += screenWidth) {
    if (layout.bitsPerPixel == 8) {
      UnpackByteRow<kAction>(in, width, dst);
    } else if (layout.bitsPerPixel == 2) {
      UnpackPairRow<kAction>(in, width, dst);
    } else if (layout.planes == 4) {
      UnpackBitRow<4, kAction>(in, width, layout.planeBytes, dst);
    } else {
      UnpackBitRow<1, kAction>(in, width, layout.planeBytes, dst);
    }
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

std::optional<BlockExtent> BlockImageExtent(std::span<const std::uint8_t> block,
                                            const ModeGeometry& geometry) {
  const int bits = geometry.bitsPerPixelPerPlane;
  if (block.size() < 4 || !geometry.graphics || bits <= 0) return std::nullopt;
  const int word0 = static_cast<std::int16_t>(block[0] | (block[1] << 8));
  const int height = static_cast<std::int16_t>(block[2] | (block[3] << 8));
  if (word0 <= 0 || height <= 0 || word0 % bits != 0) return std::nullopt;
  return BlockExtent{word0 / bits, height};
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
  adapter_.penX = x2;
  adapter_.penY = y2;
}

void GraphicsServices::Put(int x, int y, const BlockImage& buffer, PutAction action) {
  graphics_detail::RequireGraphics(adapter_);
  const ModeGeometry& g = adapter_.geometry;
  const std::optional<BlockExtent> extent = BlockImageExtent(buffer.bytes, g);
  if (!extent) throw BasicError(error_code::kIllegalFunctionCall);
  const int width = extent->width;
  const int height = extent->height;
  if (BlockImageBytes(Mode(), width, height) > buffer.bytes.size()) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  if (x < 0 || y < 0 || static_cast<long long>(x) + width > Width() ||
      static_cast<long long>(y) + height > Height()) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }

  const Layout layout = LayoutFor(g, width);
  const std::size_t rowBytes = layout.planeBytes * static_cast<std::size_t>(layout.planes);
  const std::uint8_t* in = buffer.bytes.data() + 4;
  std::uint8_t* dst = adapter_.pixels.data() + static_cast<std::size_t>(y) * Width() + x;
  const auto screenWidth = static_cast<std::size_t>(Width());
  if (action == PutAction::kXor) {
    UnpackRows<PutAction::kXor>(in, width, height, layout, rowBytes, dst, screenWidth);
  } else {
    UnpackRows<PutAction::kReplace>(in, width, height, layout, rowBytes, dst, screenWidth);
  }
  adapter_.penX = x;
  adapter_.penY = y;
  NotePixelRows(adapter_, y, static_cast<long long>(y) + height - 1);
}

}  // namespace vellamor
