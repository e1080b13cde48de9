/*
 * Turns the file named on the command line into a StartPicture. With a mode digit the picture is
 * decoded, converted and encoded as screen file bytes, so that it can be put in just as a file
 * read from disk is. Without one the file must be a screen file already; only when that fails is
 * it read again, to see whether it is a picture of another kind and to give a more helpful
 * message.
 */
#include "app/start_picture_conversion.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "convert/conversions.h"
#include "convert/convert_error.h"
#include "convert/picture_reading.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/file_error_text.h"

namespace vellamor {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what) {
  throw std::runtime_error(path.string() + ": " + what);
}

std::vector<std::uint8_t> ReadPicture(const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  try {
    // A false return is reported as a file not found; other failures of the file service arrive as
    // BasicError.
    if (!ReadWholeFile(path, bytes)) Fail(path, FileErrorReason(error_code::kFileNotFound));
  } catch (const BasicError& error) {
    Fail(path, FileErrorReason(error.code, path));
  }
  if (bytes.empty()) Fail(path, "the file is empty");
  return bytes;
}

// The extension goes along with the bytes as a hint for telling the format; the result is empty
// when the extension names none.
std::optional<PictureFormat> NamedFormat(const std::filesystem::path& path) {
  return FormatOfExtension(path.extension().string());
}

}  // namespace

StartPicture OpenPictureInMode(const std::filesystem::path& path, const ModeTableRow& mode,
                               Dithering dithering) {
  const std::vector<std::uint8_t> bytes = ReadPicture(path);
  StartPicture picture;
  try {
    const PngImage image = DecodePicture(bytes, NamedFormat(path));
    picture.bytes = EncodePicture(ConvertImage(image, mode, dithering, Fitting::kFit));
  } catch (const ConvertError& error) {
    Fail(path, error.what());
  } catch (const std::bad_alloc&) {
    Fail(path, "out of memory");
  }
  // Only the address is kept, so the row must outlive the picture.
  picture.mode = &mode;
  picture.folder = path.parent_path();
  if (picture.folder.empty()) picture.folder = ".";
  return picture;  // untitled: no name
}

StartPicture OpenStartFile(const std::filesystem::path& path, int modeDigit, bool dither) {
  // Zero means that no mode was given; dither then has no effect.
  if (modeDigit != 0) {
    return OpenPictureInMode(path, ModeOfDigit(modeDigit),
                             dither ? Dithering::kErrorDiffusion : Dithering::kNone);
  }
  try {
    return OpenStartPicture(path);
  } catch (const std::runtime_error&) {
    // Not a screen file: when it is a picture of another kind, say how to open it.
    std::vector<std::uint8_t> bytes;
    // Stays false when the second read throws. That error is dropped, since the one already caught
    // is the one to report.
    bool read = false;
    try {
      read = ReadWholeFile(path, bytes);
    } catch (const BasicError&) {
    }
    if (read) {
      if (const auto format = SniffPictureFormat(bytes, NamedFormat(path))) {
        // Thrown from within the handler, this takes the place of the first error. "an" is for IFF
        // alone among the format names.
        Fail(path, std::string(*format == PictureFormat::kIff ? "an " : "a ") +
                       PictureFormatName(*format) +
                       " picture, not a screen file: add --mode N (1 to 6) to open it "
                       "converted into mode N");
      }
    }
    // Passes on the first error unchanged, with the path already in its message.
    throw;
  }
}

}  // namespace vellamor
