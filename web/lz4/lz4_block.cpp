#include "lz4_block.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vellamor::lz4_block {
namespace {

// The format's limits: a match is at least 4 bytes, reaches back at most 65535, the
// last 5 bytes are always literals and the last match starts 12 bytes before the end.
constexpr std::size_t kMinMatch = 4;
constexpr std::size_t kMaxOffset = 65535;
constexpr std::size_t kLastLiterals = 5;
constexpr std::size_t kMatchStartLimit = 12;
constexpr int kHashBits = 12;
constexpr int kLargestSize = 0x7E000000;  // LZ4's own bound on a block's input

std::uint32_t Read32(const std::uint8_t* p) {
  std::uint32_t value = 0;
  std::memcpy(&value, p, sizeof value);
  return value;
}

std::uint32_t HashOf(std::uint32_t word) {
  return (word * 2654435761u) >> (32 - kHashBits);
}

// The bytes a length of n takes after its 4 bits in the token.
std::size_t ExtraLengthBytes(std::size_t n) {
  return n < 15 ? 0 : (n - 15) / 255 + 1;
}

class Writer {
 public:
  Writer(std::uint8_t* out, std::size_t capacity) : out_(out), end_(out + capacity) {}

  // One sequence: the literals, then a match of length at offset (length 0: none,
  // the block's last sequence). False when it does not fit.
  bool Sequence(const std::uint8_t* literals, std::size_t literalCount, std::size_t offset,
                std::size_t length) {
    const std::size_t matchCode = length == 0 ? 0 : length - kMinMatch;
    const std::size_t needed = 1 + ExtraLengthBytes(literalCount) + literalCount +
                               (length == 0 ? 0 : 2 + ExtraLengthBytes(matchCode));
    if (needed > static_cast<std::size_t>(end_ - out_)) return false;
    *out_++ = static_cast<std::uint8_t>((Nibble(literalCount) << 4) | Nibble(matchCode));
    Length(literalCount);
    if (literalCount > 0) std::memcpy(out_, literals, literalCount);  // never from null
    out_ += literalCount;
    if (length == 0) return true;
    *out_++ = static_cast<std::uint8_t>(offset & 0xFF);
    *out_++ = static_cast<std::uint8_t>(offset >> 8);
    Length(matchCode);
    return true;
  }
  std::uint8_t* Position() const { return out_; }

 private:
  static std::size_t Nibble(std::size_t n) { return n < 15 ? n : 15; }
  void Length(std::size_t n) {
    if (n < 15) return;
    for (n -= 15; n >= 255; n -= 255) *out_++ = 255;
    *out_++ = static_cast<std::uint8_t>(n);
  }

  std::uint8_t* out_;
  std::uint8_t* end_;
};

}  // namespace

int CompressBound(int size) {
  if (size < 0 || size > kLargestSize) return 0;
  return size + size / 255 + 16;
}

int Compress(const char* source, char* packed, int size, int capacity) {
  if (size < 0 || size > kLargestSize || capacity <= 0) return 0;
  const auto* in = reinterpret_cast<const std::uint8_t*>(source);
  const auto* end = in + size;
  Writer writer(reinterpret_cast<std::uint8_t*>(packed), static_cast<std::size_t>(capacity));
  const std::uint8_t* anchor = in;
  if (static_cast<std::size_t>(size) > kMatchStartLimit) {
    // Where each hash of 4 bytes was last seen, plus one (0: not yet).
    std::array<std::uint32_t, std::size_t{1} << kHashBits> seen{};
    const std::uint8_t* const startLimit = end - kMatchStartLimit;
    const std::uint8_t* const matchEnd = end - kLastLiterals;
    const std::uint8_t* p = in;
    while (p < startLimit) {
      const std::uint32_t word = Read32(p);
      std::uint32_t& slot = seen[HashOf(word)];
      const std::uint32_t before = slot;
      slot = static_cast<std::uint32_t>(p - in) + 1;
      if (before == 0) {
        ++p;
        continue;
      }
      const std::uint8_t* candidate = in + (before - 1);
      const auto offset = static_cast<std::size_t>(p - candidate);
      if (offset > kMaxOffset || Read32(candidate) != word) {
        ++p;
        continue;
      }
      std::size_t length = kMinMatch;
      while (p + length < matchEnd && candidate[length] == p[length]) ++length;
      if (!writer.Sequence(anchor, static_cast<std::size_t>(p - anchor), offset, length)) {
        return 0;
      }
      p += length;
      anchor = p;
    }
  }
  if (!writer.Sequence(anchor, static_cast<std::size_t>(end - anchor), 0, 0)) return 0;
  return static_cast<int>(writer.Position() - reinterpret_cast<std::uint8_t*>(packed));
}

int Decompress(const char* packed, char* unpacked, int size, int capacity) {
  if (size <= 0 || capacity < 0) return -1;
  const auto* in = reinterpret_cast<const std::uint8_t*>(packed);
  const auto* inEnd = in + size;
  auto* const first = reinterpret_cast<std::uint8_t*>(unpacked);
  auto* out = first;
  auto* const outEnd = first + capacity;
  // A length's extra bytes after its 4 bits; false when the block ends inside them.
  const auto readLength = [&](std::size_t& length) {
    if (length != 15) return true;
    for (;;) {
      if (in == inEnd) return false;
      const std::uint8_t more = *in++;
      length += more;
      if (more != 255) return true;
    }
  };
  for (;;) {
    if (in == inEnd) return -1;
    const std::uint8_t token = *in++;
    std::size_t literals = token >> 4;
    if (!readLength(literals)) return -1;
    if (literals > static_cast<std::size_t>(inEnd - in) ||
        literals > static_cast<std::size_t>(outEnd - out)) {
      return -1;
    }
    if (literals > 0) std::memcpy(out, in, literals);
    in += literals;
    out += literals;
    if (in == inEnd) break;  // the last sequence has no match
    if (inEnd - in < 2) return -1;
    const std::size_t offset = in[0] | (static_cast<std::size_t>(in[1]) << 8);
    in += 2;
    if (offset == 0 || offset > static_cast<std::size_t>(out - first)) return -1;
    std::size_t length = token & 15;
    if (!readLength(length)) return -1;
    length += kMinMatch;
    if (length > static_cast<std::size_t>(outEnd - out)) return -1;
    const std::uint8_t* from = out - offset;
    for (std::size_t i = 0; i < length; ++i) out[i] = from[i];  // may overlap itself
    out += length;
  }
  return static_cast<int>(out - first);
}

}  // namespace vellamor::lz4_block
