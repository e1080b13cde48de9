#include "convert/png_reading.h"

#include <png.h>

#include <cstring>
#include <string>

#include "convert/convert_error.h"

namespace vellamor {
namespace {

constexpr std::size_t kSignatureBytes = 8;

// What the libpng calls share. libpng reports a failure by longjmp to the setjmp of
// the running stage; the stages below hold nothing that needs destroying, and every
// C++ object lives in DecodePng, outside the jumps.
struct ReadJob {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t offset = 0;
  char message[200] = {};
  bool truncated = false;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* job = static_cast<ReadJob*>(png_get_io_ptr(png));
  if (length > job->size - job->offset) {
    job->truncated = true;
    png_error(png, "file ends early");
  }
  std::memcpy(out, job->data + job->offset, length);
  job->offset += length;
}

void OnError(png_structp png, png_const_charp message) {
  auto* job = static_cast<ReadJob*>(png_get_error_ptr(png));
  std::strncpy(job->message, message, sizeof job->message - 1);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

struct Header {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int colourType = 0;
  int bitDepth = 0;
  bool keepIndices = false;  // an indexed image read as its indices
  std::size_t rowBytes = 0;
  int channels = 0;
};

// Stage 1: the header and the transformations; no pixel is decoded yet.
bool ReadHeader(png_structp png, png_infop info, Header& header) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_sig_bytes(png, 0);
  png_read_info(png, info);
  header.width = png_get_image_width(png, info);
  header.height = png_get_image_height(png, info);
  header.colourType = png_get_color_type(png, info);
  header.bitDepth = png_get_bit_depth(png, info);
  return true;
}

bool SetUpTransforms(png_structp png, png_infop info, Header& header) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  header.keepIndices = header.colourType == PNG_COLOR_TYPE_PALETTE;
  if (header.keepIndices) {
    png_set_packing(png);  // 1, 2 and 4 bits to one byte per index
  } else {
    png_set_expand(png);  // low-bit grey to 8 bits, tRNS to alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  header.rowBytes = png_get_rowbytes(png, info);
  header.channels = png_get_channels(png, info);
  return true;
}

bool ReadPalette(png_structp png, png_infop info, std::uint32_t* palette, int& count) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_colorp colours = nullptr;
  int colourCount = 0;
  count = 0;
  if (png_get_PLTE(png, info, &colours, &colourCount) == 0) return true;
  png_bytep alpha = nullptr;
  int alphaCount = 0;
  png_get_tRNS(png, info, &alpha, &alphaCount, nullptr);
  for (int i = 0; i < colourCount && i < 256; ++i) {
    const unsigned a = i < alphaCount ? alpha[i] : 255u;
    const auto over = [a](unsigned c) { return (c * a + 127) / 255; };
    palette[i] = over(colours[i].red) << 16 | over(colours[i].green) << 8 | over(colours[i].blue);
  }
  count = colourCount > 256 ? 256 : colourCount;
  return true;
}

// Stage 2: every row into the caller's buffer.
bool ReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

class ReadStruct {
 public:
  explicit ReadStruct(ReadJob& job) {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, OnError, OnWarning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
    if (png_ != nullptr) png_set_read_fn(png_, &job, ReadBytes);
    // Only the header, the palette, its transparency and the pixels are used. libpng
    // takes memory for any other chunk it reads, as large as the chunk's length says,
    // before reading it (a damaged length only warns); every other chunk is skipped
    // unread instead.
    if (png_ != nullptr) png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  }
  ~ReadStruct() { png_destroy_read_struct(&png_, &info_, nullptr); }
  ReadStruct(const ReadStruct&) = delete;
  ReadStruct& operator=(const ReadStruct&) = delete;

  bool Ready() const { return png_ != nullptr && info_ != nullptr; }
  png_structp Png() { return png_; }
  png_infop Info() { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

[[noreturn]] void Fail(const ReadJob& job) {
  if (job.truncated) throw ConvertError("truncated PNG file (it ends early)");
  throw ConvertError(std::string("damaged PNG file (") + job.message + ")");
}

}  // namespace

PngImage DecodePng(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kSignatureBytes || png_sig_cmp(bytes.data(), 0, kSignatureBytes) != 0) {
    throw ConvertError("not a PNG file");
  }
  ReadJob job;
  job.data = bytes.data();
  job.size = bytes.size();
  ReadStruct reader(job);
  if (!reader.Ready()) throw ConvertError("out of memory");
  Header header;
  if (!ReadHeader(reader.Png(), reader.Info(), header)) Fail(job);
  const std::uint64_t pixelCount = std::uint64_t{header.width} * header.height;
  if (header.width > kMaxPngSide || header.height > kMaxPngSide || pixelCount > kMaxPngPixels) {
    throw ConvertError("image of " + std::to_string(header.width) + " x " +
                       std::to_string(header.height) + " pixels is too large (at most " +
                       std::to_string(kMaxPngSide) + " pixels a side and " +
                       std::to_string(kMaxPngPixels) + " pixels)");
  }
  if (!SetUpTransforms(reader.Png(), reader.Info(), header)) Fail(job);

  const std::size_t width = header.width;
  const std::size_t height = header.height;
  PngImage result;
  std::vector<std::uint32_t> palette(256, 0);
  int paletteCount = 0;
  if (header.keepIndices) {
    if (!ReadPalette(reader.Png(), reader.Info(), palette.data(), paletteCount)) Fail(job);
    if (paletteCount == 0) throw ConvertError("damaged PNG file (indexed image without palette)");
  }
  std::vector<std::uint8_t> data(header.rowBytes * height);
  std::vector<png_bytep> rows(height);
  for (std::size_t y = 0; y < height; ++y) rows[y] = data.data() + y * header.rowBytes;
  if (!ReadRows(reader.Png(), rows.data())) Fail(job);

  RgbImage& image = result.image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.resize(width * height);
  if (header.keepIndices) {
    result.indices.resize(width * height);
    for (std::size_t y = 0; y < height; ++y) {
      for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t index = rows[y][x];
        result.indices[y * width + x] = index;
        // An index past the palette (which libpng lets through) shows black.
        image.pixels[y * width + x] = index < paletteCount ? palette[index] : 0;
      }
    }
    palette.resize(static_cast<std::size_t>(paletteCount));
    result.palette = std::move(palette);
    return result;
  }
  for (std::size_t y = 0; y < height; ++y) {
    const png_bytep row = rows[y];
    for (std::size_t x = 0; x < width; ++x) {
      const png_bytep p = row + 4 * x;
      const unsigned a = p[3];
      const auto over = [a](unsigned c) { return (c * a + 127) / 255; };
      image.pixels[y * width + x] = over(p[0]) << 16 | over(p[1]) << 8 | over(p[2]);
    }
  }
  return result;
}

}  // namespace vellamor
