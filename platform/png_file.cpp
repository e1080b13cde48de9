/*
 * Turns pixel rows into PNG bytes with libpng. Both public encoders check their spans and pass
 * Encode a callback that fills one shared row buffer; Encode converts the palette and calls
 * RunPng, which asks for the rows from top to bottom while AppendBytes collects the output in a
 * vector. Failures leave as BasicError, so a caller gets a complete image or an exception.
 */
#include "platform/png_file.h"

#include <png.h>

#include <algorithm>
#include <functional>

#include "platform/errors.h"
#include "platform/file_access.h"

namespace vellamor {
namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The bytes go to memory, so there is nothing to flush; with a null here libpng may fall back to
// its own flush, which takes the io pointer for a FILE*.
void Flush(png_structp) {}

// What one encoding needs; the rows come from rowAt.
struct PngJob {
  int width;
  int height;
  int colourType;
  const png_color* colours;
  int colourCount;
  // The pointers borrow from Encode, whose locals outlive the RunPng call.
  const std::function<png_bytep(int)>* rowAt;
  std::vector<std::uint8_t>* out;
};

// Runs libpng. It reports failures by longjmp, which lands here, in a frame that holds
// nothing that needs destroying.
bool RunPng(const PngJob& job) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // setjmp runs only once both structures exist. Neither pointer changes after it, so both still
  // hold good values when a longjmp returns here to free them.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, job.out, AppendBytes, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(job.width), static_cast<png_uint_32>(job.height),
               8, job.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (job.colourType == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, job.colours, job.colourCount);
  }
  png_write_info(png, info);
  // libpng is done with a row when png_write_row returns, so rowAt may hand out the same buffer
  // each time.
  for (int y = 0; y < job.height; ++y) png_write_row(png, (*job.rowAt)(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::vector<std::uint8_t> Encode(int width, int height, int colourType,
                                 std::span<const std::uint32_t> palette,
                                 const std::function<png_bytep(int)>& rowAt) {
  // A zero side passes the callers' size checks, as it needs no pixels, and is refused here.
  if (width <= 0 || height <= 0) throw BasicError(error_code::kIllegalFunctionCall);
  std::vector<png_color> colours;
  for (const std::uint32_t c : palette) {
    // The casts keep the low byte: 0x12AB34 gives 0x12, 0xAB and 0x34.
    colours.push_back(
        {static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
  }
  std::vector<std::uint8_t> out;
  const PngJob job{width,  height, colourType, colours.data(), static_cast<int>(colours.size()),
                   &rowAt, &out};
  // Every failure libpng reports becomes this one error, and the partial output is dropped.
  if (!RunPng(job)) throw BasicError(error_code::kOutOfMemory);
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeRgbPng(int width, int height,
                                       std::span<const std::uint32_t> pixels) {
  if (pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  return Encode(width, height, PNG_COLOR_TYPE_RGB, {}, [&](int y) {
    const std::uint32_t* line = pixels.data() + static_cast<std::size_t>(y) * width;
    for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
      row[3 * x] = static_cast<png_byte>(line[x] >> 16);
      row[3 * x + 1] = static_cast<png_byte>(line[x] >> 8);
      row[3 * x + 2] = static_cast<png_byte>(line[x]);
    }
    return row.data();
  });
}

std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           std::span<const std::uint8_t> indices,
                                           std::span<const std::uint32_t> palette) {
  if (indices.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) ||
      palette.empty() || palette.size() > 256) {
    throw BasicError(error_code::kIllegalFunctionCall);
  }
  std::vector<png_byte> row(static_cast<std::size_t>(width));
  return Encode(width, height, PNG_COLOR_TYPE_PALETTE, palette, [&](int y) {
    const std::uint8_t* line = indices.data() + static_cast<std::size_t>(y) * width;
    // rowAt returns a mutable pointer, so the const indices are copied.
    std::copy(line, line + width, row.begin());
    return row.data();
  });
}

void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 std::span<const std::uint32_t> pixels) {
  // Encoding ends before ReplaceFile starts, so a refused image never touches the target.
  ReplaceFile(path, EncodeRgbPng(width, height, pixels));
}

}  // namespace vellamor
