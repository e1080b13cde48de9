// A start picture from another program's picture file (PNG, JPEG, GIF, BMP, PCX, IFF,
// TGA, WebP, TIFF: convert/picture_reading.h), converted into a mode as vellamor-convert
// converts it; and the one way the window program opens whatever file it is given.
// Not in the page's build, which has no converter.
#pragma once

#include <filesystem>

#include "app/start_picture.h"
#include "convert/dither.h"
#include "core/editor_state.h"

namespace vellamor {

// The picture converted into mode, fitted to the screen (scaled down to fit, centred
// on black, when it is not of the screen's size), with dithering when asked. It is
// untitled, so that a save asks for a name; its folder becomes the working folder.
// Throws std::runtime_error with a one-line message (the path, then what is wrong).
StartPicture OpenPictureInMode(const std::filesystem::path& path, const ModeTableRow& mode,
                               Dithering dithering);

// The file as the command line gives it: with a mode digit (1..6), a picture converted
// into that mode; without, a screen file. A picture of another kind without a mode is
// refused with a message that says to add --mode N.
StartPicture OpenStartFile(const std::filesystem::path& path, int modeDigit, bool dither);

}  // namespace vellamor
