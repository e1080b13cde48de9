// vellamor-convert as a command: the editor's pictures and palettes to and from PNG
// images and GIMP palettes, the pictures of other programs (JPEG, GIF, BMP, PCX, IFF,
// TGA, WebP, TIFF) to screen files, and screen files to indexed PCX, IFF, GIF and BMP.
//
// The kind of each file comes from its extension (.scn, .PAL, .png, .gpl, .jpg, ..., in
// any case); a picture's format then from its contents (convert/picture_reading.h).
// Exit status 0 when every conversion succeeded, 1 when one failed, 2 for bad usage;
// every error is one line on the error stream naming the file and the reason. Outputs
// are written whole to a temporary file and renamed over the target, so a failed
// conversion leaves no partial file.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace vellamor {

inline constexpr int kConvertFailed = 1;
inline constexpr int kConvertBadUsage = 2;

// Runs the command line (without the program name); returns the exit status.
int RunConvertCommand(std::span<const std::string_view> arguments, std::ostream& out,
                      std::ostream& err);

}  // namespace vellamor
