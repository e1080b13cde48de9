/*
 * Turns file bytes into a ScreenPicture or a palette, and these back into bytes, without touching
 * the disk. Input in the editor's own formats has its mode found in the header and its length
 * checked before it is decoded. An image takes another path: ConvertImage keeps its indices or
 * chooses a palette and maps the pixels to it, and EncodePicture writes the result. ScreenPicture
 * is where the paths meet; it points to its mode's table row, which the encoders follow, so mode
 * must be set before a picture is encoded.
 */
#include "convert/conversions.h"

#include <algorithm>

#include "convert/convert_error.h"
#include "convert/gimp_palette.h"
#include "convert/image_scaling.h"
#include "convert/mode_colours.h"
#include "convert/palette_choice.h"
#include "convert/result_error.h"
#include "convert/screen_pictures.h"

#include "platform/errors.h"
#include "platform/png_file.h"

namespace vellamor {
namespace {

// The mode as the user picks it: its menu digit and name.
std::string ModeName(const ModeTableRow& mode) {
  return "mode " + std::to_string(mode.digit) + " (" + mode.fileName + ")";
}

std::string Size(const ModeTableRow& mode) {
  return std::to_string(mode.width) + " x " + std::to_string(mode.height);
}

// Files of 0 or 1 bytes are refused before FileScreenMode looks at the header. Callers keep the
// address of the returned row in ScreenPicture, so it must be a row of the mode table and not a
// local copy.
const ModeTableRow& ModeOfFile(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2) throw ConvertError("file too short for a header");
  const int fileMode = FileScreenMode(bytes);
  const ModeTableRow* mode = ModeOfScreenMode(fileMode);
  if (mode == nullptr) {
    throw ConvertError("unknown screen mode " + std::to_string(fileMode) + " in the header");
  }
  return *mode;
}

// The match must be exact: a file with bytes to spare is refused just as a short one is, so the
// decoders that follow meet the length the mode calls for.
void RequireSize(std::span<const std::uint8_t> bytes, const ModeTableRow& mode,
                 std::size_t expected, const char* kind) {
  if (bytes.size() != expected) {
    throw ConvertError("wrong size: " + std::to_string(bytes.size()) + " bytes, a " +
                       ModeName(mode) + " " + kind + " has " + std::to_string(expected));
  }
}

std::vector<std::string> FileComments(const ModeTableRow& mode, bool screenFile) {
  return {std::string("Vellamor ") + (screenFile ? "picture" : "palette") + ", " + ModeName(mode),
          "Entries in attribute order, in the colours the screen shows"};
}

// The image in the chosen palette. Error diffusion between a few colours may keep each
// pixel's target within what the palette can mix or let it reach a little beyond;
// which serves a picture better depends on the picture, so both are made and the one
// nearer the image, by CIEDE2000 as the eye sees a dithered picture, is kept.
std::vector<std::uint8_t> MapToChosen(const RgbImage& image, const ChosenPalette& chosen,
                                      Dithering dithering) {
  // An exact choice is mapped without dithering whatever was asked for.
  if (chosen.exact) return MapToPalette(image, chosen.shown, Dithering::kNone);
  std::vector<std::uint8_t> beyond = MapToPalette(image, chosen.shown, dithering);
  // The second mapping and the two error measurements are spent only on dithered pictures in at
  // most kFewColours colours; otherwise the first mapping is the answer.
  if (dithering == Dithering::kNone || chosen.shown.size() > kFewColours) return beyond;
  std::vector<std::uint8_t> within =
      MapToPalette(image, chosen.shown, dithering, Reach::kWithinGamut);
  const ResultError error(image, dithering, Difference::kCieDe2000);
  // On equal errors the picture that may reach beyond the palette's mix is kept. The moves are
  // written out because a conditional expression over two named vectors would copy the chosen one.
  return error.OfPicture(within, chosen.shown) < error.OfPicture(beyond, chosen.shown)
             ? std::move(within)
             : std::move(beyond);
}

}  // namespace

ScreenPicture ReadColourFile(std::span<const std::uint8_t> bytes, bool screenFile) {
  const ModeTableRow& mode = ModeOfFile(bytes);
  if (screenFile) return ReadScreenPicture(bytes);
  // From a palette file only mode and tables are filled. The cursor stays at 0, 0 and attributes
  // stays empty, so the result serves for its colours and not as a picture.
  RequireSize(bytes, mode, ColourDataEnd(mode), "palette file");
  ScreenPicture picture;
  picture.mode = &mode;
  picture.tables = DecodeColourTables(bytes, mode);
  return picture;
}

ScreenPicture ReadScreenPicture(std::span<const std::uint8_t> bytes) {
  const ModeTableRow& mode = ModeOfFile(bytes);
  RequireSize(bytes, mode, ScreenFileSize(mode), "screen file");
  ScreenPicture picture;
  picture.mode = &mode;
  // A file of the right length can still hold an image block that does not decode. The BasicError
  // is turned into a ConvertError here so that the caller gets a reason in words.
  try {
    ScreenFileContent content = DecodeScreenFile(bytes, mode);
    picture.cursorX = content.cursorX;
    picture.cursorY = content.cursorY;
    picture.tables = std::move(content.tables);
    picture.attributes = PictureOfImageBlock(mode, content.imageBlock);
  } catch (const BasicError&) {
    throw ConvertError("damaged picture: its image block holds no whole screen of " +
                       ModeName(mode));
  }
  return picture;
}

std::vector<std::uint8_t> ScreenFileToPng(std::span<const std::uint8_t> screenFile,
                                          const PngOptions& options) {
  const ScreenPicture picture = ReadScreenPicture(screenFile);
  const ModeTableRow& mode = *picture.mode;
  const std::vector<std::uint32_t> palette = ShownColours(mode, picture.tables);
  // With no enlargement the attributes become the PNG's indices unchanged. EnlargePicture returns
  // indices as well, so the same palette serves both ways out.
  if (options.scale == 1 && !options.aspect) {
    return EncodeIndexedPng(mode.width, mode.height, picture.attributes, palette);
  }
  const ScaledPicture scaled =
      EnlargePicture(picture.attributes, mode.width, mode.height, options.scale, options.aspect);
  return EncodeIndexedPng(scaled.width, scaled.height, scaled.indices, palette);
}

ScreenPicture ConvertImage(const PngImage& png, const ModeTableRow& mode, Dithering dithering,
                           Fitting fitting) {
  // Both sides must match: for a 320 x 200 mode a 320 x 240 image is not sized, and is refused
  // unless fitting was asked for.
  const bool sized = png.image.width == mode.width && png.image.height == mode.height;
  ScreenPicture picture;
  picture.mode = &mode;
  picture.cursorX = CentreX(mode);
  picture.cursorY = CentreY(mode);
  if (sized) {
    // Tried only at the exact size, because the indices are taken over one for one as attributes.
    // When nothing can be kept, control goes on to the palette choice below.
    if (auto kept = KeptIndexedTables(mode, png)) {
      picture.tables = std::move(*kept);
      picture.attributes = png.indices;
      return picture;
    }
  } else if (fitting == Fitting::kExactSize) {
    throw ConvertError("image is " + std::to_string(png.image.width) + " x " +
                       std::to_string(png.image.height) + ", " + ModeName(mode) + " needs " +
                       Size(mode) + " (--fit fits it to the screen)");
  }
  if (sized) {
    ChosenPalette chosen = ChoosePalette(mode, png.image, dithering);
    picture.attributes = MapToChosen(png.image, chosen, dithering);
    picture.tables = std::move(chosen.tables);
    return picture;
  }
  // A fitted image: the palette serves the whole screen, black border included, but
  // only the image is dithered, so that no error spreads out into the border.
  const FittedImage fitted = FitToScreen(png.image, mode);
  ChosenPalette chosen = ChoosePalette(mode, fitted.screen, dithering);
  const std::vector<std::uint8_t> content = MapToChosen(fitted.content, chosen, dithering);
  // A single black pixel goes through the same mapping as a picture, so the border gets the
  // attribute whose shown colour is nearest to black, whatever its number.
  const RgbImage black{1, 1, {0}};
  picture.attributes.assign(fitted.screen.pixels.size(),
                            MapToPalette(black, chosen.shown, Dithering::kNone)[0]);
  // The screen is already filled with the border; each content row is copied over it. With a mode
  // width of 320, top 20 and left 40, row 0 starts at 20 * 320 + 40 = 6440. The content must lie
  // wholly inside the screen, as nothing is clipped here.
  for (int y = 0; y < fitted.content.height; ++y) {
    std::copy_n(content.begin() + static_cast<std::ptrdiff_t>(y) * fitted.content.width,
                fitted.content.width,
                picture.attributes.begin() +
                    static_cast<std::ptrdiff_t>(fitted.top + y) * mode.width + fitted.left);
  }
  picture.tables = std::move(chosen.tables);
  return picture;
}

std::vector<std::uint8_t> EncodePicture(const ScreenPicture& picture) {
  // The mode pointer is followed without a test, so it must not be null. The picture's own cursor
  // fields play no part in what is written.
  const ModeTableRow& mode = *picture.mode;
  return EncodeScreenFile(mode, CentreX(mode), CentreY(mode), picture.tables,
                          ImageBlockOfPicture(mode, picture.attributes));
}

std::vector<std::uint8_t> PngToScreenFile(std::span<const std::uint8_t> png,
                                          const ModeTableRow& mode, Dithering dithering,
                                          Fitting fitting) {
  return EncodePicture(ConvertImage(DecodePng(png), mode, dithering, fitting));
}

std::string ColourFileToGimpPalette(std::span<const std::uint8_t> bytes, bool screenFile,
                                    const std::string& name) {
  const ScreenPicture file = ReadColourFile(bytes, screenFile);
  const ModeTableRow& mode = *file.mode;
  GimpPalette palette;
  palette.name = name;
  // At most 16 columns: a maxColour of 3 gives 4 columns, while 15 and 255 both give 16.
  palette.columns = mode.maxColour >= 15 ? 16 : mode.maxColour + 1;
  palette.comments = FileComments(mode, screenFile);
  const std::vector<std::uint32_t> shown = ShownColours(mode, file.tables);
  // The position in the list is the attribute number. GimpPaletteToPaletteFile goes by position
  // and ignores the entry names, so this order must be kept for a palette to find its way back.
  for (std::size_t i = 0; i < shown.size(); ++i) {
    palette.colours.push_back({shown[i], "Attribute " + std::to_string(i)});
  }
  return FormatGimpPalette(palette);
}

std::vector<std::uint8_t> GimpPaletteToPaletteFile(std::string_view text,
                                                   const ModeTableRow& mode) {
  const GimpPalette palette = ParseGimpPalette(text);
  // maxColour is the highest attribute, so the count is one more: with maxColour 15 a palette of
  // 16 entries passes and one of 17 is refused. Shorter palettes are accepted.
  const std::size_t colours = static_cast<std::size_t>(mode.maxColour) + 1;
  if (palette.colours.size() > colours) {
    throw ConvertError("palette has " + std::to_string(palette.colours.size()) + " colours, " +
                       ModeName(mode) + " has " + std::to_string(colours));
  }
  std::vector<std::uint32_t> wanted;
  for (const GimpColour& colour : palette.colours) wanted.push_back(colour.rgb);
  return EncodePaletteFile(mode, CentreX(mode), CentreY(mode), NearestTables(mode, wanted));
}

}  // namespace vellamor
