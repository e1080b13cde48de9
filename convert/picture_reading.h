// Reading the picture files of other programs: PNG, JPEG, GIF, BMP, PCX, IFF (ILBM and
// PBM), TGA, WebP and TIFF, into the reader's one image record (PngImage: the pixels,
// and an indexed picture's indices and palette, so that its attribute order can survive
// a conversion).
//
// The kind is told by the file's first bytes, whatever its name says; TGA, which has no
// signature, is taken when its header holds together and nothing else matched. PNG goes
// to the converter's own libpng reader, GIF to giflib, every other kind to SDL_image,
// each after the size in its header has been checked against the reader's limits
// (kMaxPngPixels, kMaxPngSide), so that a huge picture is refused without taking its
// memory.
// Transparency is composited on black, as for PNG; of an animation, the first frame.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "convert/png_reading.h"

namespace vellamor {

enum class PictureFormat { kPng, kJpeg, kGif, kBmp, kPcx, kIff, kTga, kWebp, kTiff };

// The format's name in messages: "PNG", "JPEG", "IFF ILBM/PBM", ...
const char* PictureFormatName(PictureFormat format);

// The format a file name's extension (".jpg", ".LBM", ...) stands for, if any.
std::optional<PictureFormat> FormatOfExtension(std::string_view extension);

// The format the bytes are in, told by their signature. A TGA (no signature) is
// recognised by its footer, or by a header that holds together when named is TGA or
// unknown; named is what the file's name says, if anything.
std::optional<PictureFormat> SniffPictureFormat(std::span<const std::uint8_t> bytes,
                                                std::optional<PictureFormat> named = {});

// Decodes a picture of any of the formats. ConvertError with a one-line reason for bytes
// of no format read here ("not a JPEG file" when named says JPEG), a damaged or
// truncated file, or one larger than the limits.
PngImage DecodePicture(std::span<const std::uint8_t> bytes,
                       std::optional<PictureFormat> named = {});

}  // namespace vellamor
