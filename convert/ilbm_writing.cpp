/*
 * Builds an IFF picture in memory as a FORM holding the BMHD, CMAP and BODY chunks. Lengths are
 * unknown until the contents are written, so each is reserved first and patched afterwards, the
 * FORM's own last. Pixels are stored as separate bit planes or, for PBM, as one byte each, and
 * both kinds of row go through the same run-length packing.
 */
#include "convert/ilbm_writing.h"

#include <cstddef>
#include <string_view>

namespace vellamor {
namespace {

// IFF numbers are big-endian; only the low 16 bits are kept.
void Put16(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// Overwrites four bytes that must already exist at this place.
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::size_t value) {
  for (int i = 0; i < 4; ++i)
    out[at + static_cast<std::size_t>(i)] = (value >> (24 - 8 * i)) & 0xFF;
}

void PutId(std::vector<std::uint8_t>& out, std::string_view id) {
  out.insert(out.end(), id.begin(), id.end());
}

// Starts a chunk; returns where its length goes.
std::size_t BeginChunk(std::vector<std::uint8_t>& out, std::string_view id) {
  PutId(out, id);
  out.resize(out.size() + 4);
  return out.size() - 4;
}

void EndChunk(std::vector<std::uint8_t>& out, std::size_t lengthAt) {
  // The length is taken before padding: 5 bytes of contents are recorded as 5 and then filled up
  // to 6, as IFF chunks start at even offsets.
  Put32(out, lengthAt, out.size() - lengthAt - 4);
  if (out.size() % 2 != 0) out.push_back(0);
}

// The row 7 7 7 1 2 becomes 254 7, a run of three, then 1 1 2, a literal of two. Runs and literals
// stop at 128 bytes, so the control byte 128, which means no operation, is never written.
void ByteRun1(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> row) {
  std::size_t x = 0;
  while (x < row.size()) {
    std::size_t run = 1;
    while (x + run < row.size() && run < 128 && row[x + run] == row[x]) ++run;
    if (run >= 2) {
      out.push_back(static_cast<std::uint8_t>(257 - run));  // -(run - 1)
      out.push_back(row[x]);
      x += run;
      continue;
    }
    // A literal until the next run of two or more, at most 128 bytes.
    std::size_t end = x + 1;
    while (end < row.size() && end - x < 128 &&
           !(end + 1 < row.size() && row[end] == row[end + 1])) {
      ++end;
    }
    out.push_back(static_cast<std::uint8_t>(end - x - 1));
    out.insert(out.end(), row.begin() + static_cast<std::ptrdiff_t>(x),
               row.begin() + static_cast<std::ptrdiff_t>(end));
    x = end;
  }
}

}  // namespace

std::vector<std::uint8_t> EncodeIff(int width, int height, std::span<const std::uint8_t> indices,
                                    std::span<const std::uint32_t> palette, int xAspect,
                                    int yAspect, IffForm form) {
  // Plane counts go 1, 2, 4, 8, so 5 colours take 4 planes and a CMAP of 16 entries, the unused
  // ones black.
  int planes = 1;
  while ((1u << planes) < palette.size() && planes < 8) planes *= 2;
  if (form == IffForm::kPbm) planes = 8;
  const std::size_t w = static_cast<std::size_t>(width);
  std::vector<std::uint8_t> out;
  PutId(out, "FORM");
  out.resize(8);
  PutId(out, form == IffForm::kPbm ? "PBM " : "ILBM");

  std::size_t at = BeginChunk(out, "BMHD");
  Put16(out, width);
  Put16(out, height);
  Put16(out, 0);
  Put16(out, 0);
  out.push_back(static_cast<std::uint8_t>(planes));
  out.push_back(0);
  // Compression 1 announces ByteRun1, so it has to agree with how BODY is packed below.
  out.push_back(1);
  out.push_back(0);
  Put16(out, 0);
  out.push_back(static_cast<std::uint8_t>(xAspect));
  out.push_back(static_cast<std::uint8_t>(yAspect));
  Put16(out, width);
  Put16(out, height);
  EndChunk(out, at);

  at = BeginChunk(out, "CMAP");
  for (std::size_t i = 0; i < (std::size_t{1} << planes); ++i) {
    const std::uint32_t rgb = i < palette.size() ? palette[i] : 0;
    out.push_back(static_cast<std::uint8_t>(rgb >> 16));
    out.push_back(static_cast<std::uint8_t>(rgb >> 8));
    out.push_back(static_cast<std::uint8_t>(rgb));
  }
  EndChunk(out, at);

  at = BeginChunk(out, "BODY");
  std::vector<std::uint8_t> row;
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    const std::uint8_t* pixels = indices.data() + y * w;
    if (form == IffForm::kPbm) {
      row.assign(pixels, pixels + w);
      // The padding goes in before packing, so that the unpacked row has an even length.
      if (row.size() % 2 != 0) row.push_back(0);
      ByteRun1(out, row);
      continue;
    }
    // Plane rows fill whole 16-bit words: 17 pixels take 4 bytes.
    const std::size_t planeBytes = (w + 15) / 16 * 2;
    for (int plane = 0; plane < planes; ++plane) {
      row.assign(planeBytes, 0);
      for (std::size_t x = 0; x < w; ++x) {
        // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. The planes follow one
        // another within each row, lowest bit first.
        if ((pixels[x] >> plane) & 1) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
      ByteRun1(out, row);
    }
  }
  EndChunk(out, at);
  // Everything after the FORM id and its length counts, pad bytes included, so this must come
  // after the last EndChunk.
  Put32(out, 4, out.size() - 8);
  return out;
}

}  // namespace vellamor
