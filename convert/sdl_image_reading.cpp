/*
 * Turns the bytes of a picture file into a PngImage through SDL_image. The bytes are wrapped as an
 * SDL source, the loader for the known format decodes them to a surface, and the surface's size is
 * checked against the header. An 8-bit surface with a palette then keeps its indices; any other
 * goes through RGBA and is laid on black. Failures of loading and locking pass through one
 * function, which words the ConvertError.
 */
#include "convert/sdl_image_reading.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "convert/convert_error.h"
#include "convert/library_picture_headers.h"

namespace vellamor {
namespace {

struct FreeSurface {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

struct CloseSource {
  void operator()(SDL_RWops* source) const { SDL_RWclose(source); }
};

// The loader of the format itself, so that the file is read as the kind its header
// was read as (TGA has no signature for SDL_image to find).
SDL_Surface* Load(PictureFormat format, SDL_RWops* source) {
  switch (format) {
    case PictureFormat::kJpeg:
      return IMG_LoadJPG_RW(source);
    case PictureFormat::kBmp:
      return IMG_LoadBMP_RW(source);
    case PictureFormat::kPcx:
      return IMG_LoadPCX_RW(source);
    case PictureFormat::kIff:
      return IMG_LoadLBM_RW(source);
    case PictureFormat::kTga:
      return IMG_LoadTGA_RW(source);
    case PictureFormat::kWebp:
      return IMG_LoadWEBP_RW(source);
    case PictureFormat::kTiff:
      return IMG_LoadTIF_RW(source);
    case PictureFormat::kPng:
    case PictureFormat::kGif:  // convert/gif_reading.h
      break;
  }
  return nullptr;
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// Sorts the reason by its wording, first match wins: lack of memory, then an early end, then
// damage of any other kind. The search is case-sensitive, so the phrases must stay spelled as the
// libraries write them.
[[noreturn]] void Fail(PictureFormat format, std::string reason) {
  const std::string name = PictureFormatName(format);
  if (format == PictureFormat::kTiff) {
    // libtiff's own words say more than SDL_image's, whose may be left from before.
    if (std::string tiff = TakeTiffMessage(); !tiff.empty()) reason = std::move(tiff);
  }
  if (Contains(reason, "Out of memory")) throw ConvertError("out of memory");
  if (Contains(reason, "truncated") || Contains(reason, "Error reading from datastream") ||
      Contains(reason, "end of file")) {
    throw ConvertError("truncated " + name + " file (it ends early)");
  }
  if (reason.empty()) reason = "SDL_image cannot decode it";
  throw ConvertError("damaged " + name + " file (" + reason + ")");
}

std::uint32_t Rgb(const SDL_Color& colour) {
  return std::uint32_t{colour.r} << 16 | std::uint32_t{colour.g} << 8 | colour.b;
}

PngImage Indexed(const SDL_Surface& surface, int width) {
  const SDL_Palette& colours = *surface.format->palette;
  // Keeps the palette within the 256 colours that a byte index can reach.
  const int entries = std::clamp(colours.ncolors, 0, 256);
  PngImage png;
  png.palette.resize(static_cast<std::size_t>(entries));
  for (int i = 0; i < entries; ++i)
    png.palette[static_cast<std::size_t>(i)] = Rgb(colours.colors[i]);
  Uint32 key = 0;
  // SDL_GetColorKey returns non-zero when the surface has no key. The entry must turn black before
  // the pixel loop below, which copies its colours from this palette.
  if (SDL_GetColorKey(const_cast<SDL_Surface*>(&surface), &key) == 0 && key < png.palette.size()) {
    png.palette[key] = 0;  // transparent, on black
  }
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(surface.h);
  png.image = {width, surface.h, std::vector<std::uint32_t>(w * h)};
  png.indices.resize(w * h);
  const auto* rows = static_cast<const std::uint8_t*>(surface.pixels);
  for (std::size_t y = 0; y < h; ++y) {
    // Rows lie pitch bytes apart, which can be more than the width because SDL may pad them.
    const std::uint8_t* row = rows + y * static_cast<std::size_t>(surface.pitch);
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint8_t index = row[x];
      png.indices[y * w + x] = index;
      // An index past the palette shows black, as in an indexed PNG.
      png.image.pixels[y * w + x] = index < png.palette.size() ? png.palette[index] : 0;
    }
  }
  return png;
}

// libtiff gives its pixels with the colours already multiplied by their alpha.
PngImage Composited(SDL_Surface& surface, int width, bool premultiplied) {
  // RGBA32 names the order of the bytes in memory, red first, on every machine, so p[0] to p[3]
  // below are red, green, blue and alpha.
  const Surface rgba(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGBA32, 0));
  if (rgba == nullptr) throw ConvertError("out of memory");
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(rgba->h);
  PngImage png;
  png.image = {width, rgba->h, std::vector<std::uint32_t>(w * h)};
  const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* row = rows + y * static_cast<std::size_t>(rgba->pitch);
    for (std::size_t x = 0; x < w; ++x) {
      const std::uint8_t* p = row + 4 * x;
      // Alpha 255 leaves a colour as it is, which is right for colours already multiplied: on
      // black nothing more is added.
      const unsigned a = premultiplied ? 255u : p[3];
      // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives 25727 / 255 = 100.
      const auto over = [a](unsigned c) { return (c * a + 127) / 255; };
      png.image.pixels[y * w + x] = over(p[0]) << 16 | over(p[1]) << 8 | over(p[2]);
    }
  }
  return png;
}

}  // namespace

PngImage DecodeWithSdlImage(PictureFormat format, std::span<const std::uint8_t> bytes,
                            const PictureHeader& header) {
  // SDL_RWFromConstMem takes the size as an int.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw ConvertError("file too large");
  if (format == PictureFormat::kTiff) {
    QuietTiffMessages();
    // The result is dropped on purpose: a message left by an earlier file must not become the
    // reason given for this one.
    TakeTiffMessage();
  }
  // The source reads the caller's bytes in place, without a copy, so they must outlive it.
  const std::unique_ptr<SDL_RWops, CloseSource> source(
      SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
  if (source == nullptr) throw ConvertError("out of memory");
  // Clears any older error, so that the text Fail gets belongs to this load.
  SDL_ClearError();
  const Surface surface(Load(format, source.get()));
  if (surface == nullptr) Fail(format, SDL_GetError());
  if (surface->w <= 0 || surface->h <= 0) Fail(format, "the picture has no pixels");
  // Leaves room for rows padded to a multiple of 16. A header of 20 x 10 allows 35 x 10 = 350
  // pixels, so an IFF surface 32 wide, with 320, passes. The product is taken in 64 bits.
  if (static_cast<std::uint64_t>(surface->w) * static_cast<std::uint64_t>(surface->h) >
      std::uint64_t{header.width + 15} * header.height) {
    Fail(format, "the decoder gave a larger picture than its header says");
  }
  const int width = std::min(surface->w, static_cast<int>(header.width));
  // SDL allows the pixels of some surfaces to be read only while they are locked, so both
  // conversions run before the unlock.
  if (SDL_LockSurface(surface.get()) != 0) Fail(format, SDL_GetError());
  const SDL_PixelFormat& pixelFormat = *surface->format;
  const bool indexed = pixelFormat.format == SDL_PIXELFORMAT_INDEX8 &&
                       pixelFormat.palette != nullptr && pixelFormat.palette->ncolors > 0;
  PngImage png = indexed ? Indexed(*surface, width)
                         : Composited(*surface, width, format == PictureFormat::kTiff);
  SDL_UnlockSurface(surface.get());
  return png;
}

}  // namespace vellamor
