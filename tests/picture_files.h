// Small picture files written field by field, for the tests and the fuzz seeds: IFF
// ILBM (planar) and PBM (chunky), PCX of 16 colours in 4 planes and of 256 in one,
// BMP of 256 colours, TGA raw and run-length, and GIF whose codes are never packed
// (a clear code before the table would grow). ImageMagick writes no IFF at all, and
// the fuzz build has no ImageMagick.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vellamor::support {

using Bytes = std::vector<std::uint8_t>;

inline void Put16Big(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

inline void Put32Big(Bytes& out, std::uint32_t value) {
  Put16Big(out, value >> 16);
  Put16Big(out, value & 0xFFFF);
}

inline void Put16Little(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void Put32Little(Bytes& out, std::uint32_t value) {
  Put16Little(out, value & 0xFFFF);
  Put16Little(out, value >> 16);
}

inline void PutText(Bytes& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

inline void PutRgb(Bytes& out, std::uint32_t rgb) {
  out.push_back(static_cast<std::uint8_t>(rgb >> 16));
  out.push_back(static_cast<std::uint8_t>(rgb >> 8));
  out.push_back(static_cast<std::uint8_t>(rgb));
}

// The bits a pixel that a palette of this many entries needs (at least 1).
inline int PlanesFor(std::size_t entries) {
  int planes = 1;
  while ((std::size_t{1} << planes) < entries) ++planes;
  return planes;
}

// One plane of a row: bit `plane` of each index, most significant pixel first, in
// rowBytes bytes.
inline Bytes PlaneRow(const std::uint8_t* indices, int width, int plane, std::size_t rowBytes) {
  Bytes row(rowBytes, 0);
  for (int x = 0; x < width; ++x) {
    if (((indices[x] >> plane) & 1) != 0) {
      row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  }
  return row;
}

// ByteRun1 (PackBits) of a row: runs of 3 or more as repeats, the rest literally.
inline void PutByteRun1(Bytes& out, const Bytes& row) {
  std::size_t at = 0;
  while (at < row.size()) {
    std::size_t run = 1;
    while (at + run < row.size() && run < 128 && row[at + run] == row[at]) ++run;
    if (run >= 3) {
      out.push_back(static_cast<std::uint8_t>(257 - run));
      out.push_back(row[at]);
      at += run;
      continue;
    }
    std::size_t literal = 0;
    while (at + literal < row.size() && literal < 128) {
      const std::size_t i = at + literal;
      if (i + 2 < row.size() && row[i] == row[i + 1] && row[i] == row[i + 2]) break;
      ++literal;
    }
    out.push_back(static_cast<std::uint8_t>(literal - 1));
    out.insert(out.end(), row.begin() + static_cast<long>(at),
               row.begin() + static_cast<long>(at + literal));
    at += literal;
  }
}

inline void PutChunk(Bytes& out, std::string_view name, const Bytes& data) {
  PutText(out, name);
  Put32Big(out, static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() % 2 != 0) out.push_back(0);
}

// An IFF picture: ILBM in bit planes (as many as the palette needs), or PBM with a byte
// a pixel; compressed with ByteRun1 or not. indices: width x height, row by row.
inline Bytes IffFile(int width, int height, const std::vector<std::uint32_t>& palette,
                     const std::vector<std::uint8_t>& indices, bool pbm, bool compressed) {
  const int planes = pbm ? 8 : PlanesFor(palette.size());
  Bytes header;
  Put16Big(header, static_cast<std::uint32_t>(width));
  Put16Big(header, static_cast<std::uint32_t>(height));
  Put32Big(header, 0);  // position
  header.push_back(static_cast<std::uint8_t>(planes));
  header.push_back(0);  // no mask
  header.push_back(compressed ? 1 : 0);
  header.push_back(0);
  Put16Big(header, 0);   // transparent colour
  header.push_back(10);  // aspect 10:11
  header.push_back(11);
  Put16Big(header, static_cast<std::uint32_t>(width));
  Put16Big(header, static_cast<std::uint32_t>(height));
  Bytes colours;
  for (const std::uint32_t rgb : palette) PutRgb(colours, rgb);
  Bytes body;
  const std::size_t planeBytes = static_cast<std::size_t>((width + 15) / 16 * 2);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = indices.data() + static_cast<std::size_t>(y) * width;
    std::vector<Bytes> parts;
    if (pbm) {
      parts.emplace_back(row, row + width);
      if (width % 2 != 0) parts.back().push_back(0);
    } else {
      for (int p = 0; p < planes; ++p) parts.push_back(PlaneRow(row, width, p, planeBytes));
    }
    for (const Bytes& part : parts) {
      if (compressed) {
        PutByteRun1(body, part);
      } else {
        body.insert(body.end(), part.begin(), part.end());
      }
    }
  }
  Bytes form;
  PutText(form, pbm ? "PBM " : "ILBM");
  PutChunk(form, "BMHD", header);
  PutChunk(form, "CMAP", colours);
  PutChunk(form, "BODY", body);
  Bytes file;
  PutText(file, "FORM");
  Put32Big(file, static_cast<std::uint32_t>(form.size()));
  file.insert(file.end(), form.begin(), form.end());
  return file;
}

// PCX run-length encoding of a line: a count byte (0xC0 + n) before a repeat or
// before a byte that looks like a count.
inline void PutPcxLine(Bytes& out, const Bytes& line) {
  std::size_t at = 0;
  while (at < line.size()) {
    std::size_t run = 1;
    while (at + run < line.size() && run < 63 && line[at + run] == line[at]) ++run;
    if (run > 1 || line[at] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 + run));
    out.push_back(line[at]);
    at += run;
  }
}

// A PCX: 16 colours in 4 planes of a bit (palette in the header), or 256 colours in
// one plane of a byte (palette after the pixels).
inline Bytes PcxFile(int width, int height, const std::vector<std::uint32_t>& palette,
                     const std::vector<std::uint8_t>& indices) {
  const bool planar = palette.size() <= 16;
  const int planes = planar ? 4 : 1;
  const std::size_t lineBytes = planar ? static_cast<std::size_t>((width + 15) / 16 * 2)
                                       : static_cast<std::size_t>(width + width % 2);
  Bytes file = {10, 5, 1, static_cast<std::uint8_t>(planar ? 1 : 8)};
  Put16Little(file, 0);
  Put16Little(file, 0);
  Put16Little(file, static_cast<std::uint32_t>(width - 1));
  Put16Little(file, static_cast<std::uint32_t>(height - 1));
  Put16Little(file, 72);
  Put16Little(file, 72);
  for (std::size_t i = 0; i < 16; ++i) PutRgb(file, planar && i < palette.size() ? palette[i] : 0);
  file.push_back(0);
  file.push_back(static_cast<std::uint8_t>(planes));
  Put16Little(file, static_cast<std::uint32_t>(lineBytes));
  Put16Little(file, 1);  // colour
  file.resize(128, 0);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = indices.data() + static_cast<std::size_t>(y) * width;
    if (planar) {
      for (int p = 0; p < planes; ++p) PutPcxLine(file, PlaneRow(row, width, p, lineBytes));
    } else {
      Bytes line(row, row + width);
      line.resize(lineBytes, 0);
      PutPcxLine(file, line);
    }
  }
  if (!planar) {
    file.push_back(12);
    for (std::size_t i = 0; i < 256; ++i) PutRgb(file, i < palette.size() ? palette[i] : 0);
  }
  return file;
}

// A BMP of a byte a pixel, rows from the bottom.
inline Bytes BmpFile(int width, int height, const std::vector<std::uint32_t>& palette,
                     const std::vector<std::uint8_t>& indices) {
  const std::size_t stride = static_cast<std::size_t>((width + 3) / 4 * 4);
  const std::uint32_t pixelsAt = 14 + 40 + 4 * static_cast<std::uint32_t>(palette.size());
  Bytes file;
  PutText(file, "BM");
  Put32Little(file, pixelsAt + static_cast<std::uint32_t>(stride * height));
  Put32Little(file, 0);
  Put32Little(file, pixelsAt);
  Put32Little(file, 40);
  Put32Little(file, static_cast<std::uint32_t>(width));
  Put32Little(file, static_cast<std::uint32_t>(height));
  Put16Little(file, 1);
  Put16Little(file, 8);
  Put32Little(file, 0);  // not compressed
  Put32Little(file, static_cast<std::uint32_t>(stride * height));
  Put32Little(file, 2835);
  Put32Little(file, 2835);
  Put32Little(file, static_cast<std::uint32_t>(palette.size()));
  Put32Little(file, 0);
  for (const std::uint32_t rgb : palette) Put32Little(file, rgb);  // blue, green, red, 0
  for (int y = height - 1; y >= 0; --y) {
    const std::uint8_t* row = indices.data() + static_cast<std::size_t>(y) * width;
    file.insert(file.end(), row, row + width);
    file.resize(file.size() + stride - static_cast<std::size_t>(width), 0);
  }
  return file;
}

// A TGA of 24-bit pixels (0xRRGGBB), rows from the top, raw or in run-length packets.
inline Bytes TgaFile(int width, int height, const std::vector<std::uint32_t>& pixels,
                     bool runLength) {
  Bytes file = {0, 0, static_cast<std::uint8_t>(runLength ? 10 : 2), 0, 0, 0, 0, 0};
  Put16Little(file, 0);
  Put16Little(file, 0);
  Put16Little(file, static_cast<std::uint32_t>(width));
  Put16Little(file, static_cast<std::uint32_t>(height));
  file.push_back(24);
  file.push_back(0x20);  // from the top
  const auto putPixel = [&](std::uint32_t rgb) {
    file.push_back(static_cast<std::uint8_t>(rgb));
    file.push_back(static_cast<std::uint8_t>(rgb >> 8));
    file.push_back(static_cast<std::uint8_t>(rgb >> 16));
  };
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width;) {
      if (!runLength) {
        putPixel(row[x++]);
        continue;
      }
      int run = 1;
      while (x + run < width && run < 128 && row[x + run] == row[x]) ++run;
      file.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
      putPixel(row[x]);
      x += run;
    }
  }
  return file;
}

// A GIF of one frame with a global colour table of 2 to 256 entries. Its codes are
// 9 bits wide throughout: a clear code comes before the code table would need 10.
inline Bytes GifFile(int width, int height, const std::vector<std::uint32_t>& palette,
                     const std::vector<std::uint8_t>& indices) {
  const int bits = PlanesFor(palette.size());
  Bytes file;
  PutText(file, "GIF89a");
  Put16Little(file, static_cast<std::uint32_t>(width));
  Put16Little(file, static_cast<std::uint32_t>(height));
  file.push_back(static_cast<std::uint8_t>(0xF0 | (bits - 1)));
  file.push_back(0);
  file.push_back(0);
  for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
    PutRgb(file, i < palette.size() ? palette[i] : 0);
  }
  file.push_back(0x2C);
  Put16Little(file, 0);
  Put16Little(file, 0);
  Put16Little(file, static_cast<std::uint32_t>(width));
  Put16Little(file, static_cast<std::uint32_t>(height));
  file.push_back(0);
  file.push_back(8);  // codes of 8-bit pixels: clear 256, end 257
  Bytes data;
  std::uint32_t buffer = 0;
  int held = 0;
  const auto put = [&](std::uint32_t code) {
    buffer |= code << held;
    held += 9;
    while (held >= 8) {
      data.push_back(static_cast<std::uint8_t>(buffer));
      buffer >>= 8;
      held -= 8;
    }
  };
  int sinceClear = 0;
  put(256);
  for (const std::uint8_t index : indices) {
    if (sinceClear == 250) {
      put(256);
      sinceClear = 0;
    }
    put(index);
    ++sinceClear;
  }
  put(257);
  if (held > 0) data.push_back(static_cast<std::uint8_t>(buffer));
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t length = std::min<std::size_t>(255, data.size() - at);
    file.push_back(static_cast<std::uint8_t>(length));
    file.insert(file.end(), data.begin() + static_cast<long>(at),
                data.begin() + static_cast<long>(at + length));
  }
  file.push_back(0);
  file.push_back(0x3B);
  return file;
}

}  // namespace vellamor::support
