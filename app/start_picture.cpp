/*
 * Loads a screen file in two stages. OpenStartPicture reads the bytes and finds the mode they
 * name, and decodes them once only to learn whether they are sound. PutInStartPicture decodes the
 * kept bytes again and spreads the content over the editor state. Between the two the caller sets
 * up the mode found, because the second stage decodes with the state's own mode and fills buffers
 * that must already exist.
 */
#include "app/start_picture.h"

#include <algorithm>
#include <stdexcept>

#include "core/cursor.h"
#include "files/colour_file_layout.h"
#include "palette/picture_put_back.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/file_error_text.h"

namespace vellamor {
namespace {

// What stops a file from being the start picture: its contents, or the file service's
// reason for not reading it.
std::string WhatIsWrong(int errorCode, const std::filesystem::path& path) {
  switch (errorCode) {
    case error_code::kInputPastEnd:
      return "the file is shorter than a screen file of its mode";
    case error_code::kIllegalFunctionCall:
      return "the picture in the file is damaged";
    default:
      return FileErrorReason(errorCode, path);
  }
}

}  // namespace

StartPicture OpenStartPicture(const std::filesystem::path& path) {
  // Throws a plain runtime_error, so a call inside the try below passes the BasicError handler and
  // keeps its own message.
  const auto fail = [&](const std::string& what) {
    throw std::runtime_error(path.string() + ": " + what);
  };
  StartPicture picture;
  try {
    if (!ReadWholeFile(path, picture.bytes)) fail(FileErrorReason(error_code::kFileNotFound));
    if (picture.bytes.empty()) fail("the file is empty");
    const int fileMode = FileScreenMode(picture.bytes);
    picture.mode = ModeOfScreenMode(fileMode);
    if (picture.mode == nullptr) {
      fail("not a screen file (it names screen mode " + std::to_string(fileMode) +
           ", which no mode has)");
    }
    DecodeScreenFile(picture.bytes, *picture.mode);
  } catch (const BasicError& error) {
    fail(WhatIsWrong(error.code, path));
  }
  picture.name = path.filename().string();
  picture.folder = path.parent_path();
  // A bare name such as "a.scn" has no parent path; "." stands for the current folder.
  if (picture.folder.empty()) picture.folder = ".";
  return picture;
}

void PutInStartPicture(Editor& editor, const StartPicture& picture) {
  EditorState& s = editor.state;
  // Decoded before anything is touched: if this throws, the state and the screen are as they were.
  const ScreenFileContent file = DecodeScreenFile(picture.bytes, s.Mode());
  ToggleCursor(editor);  // the cursor start-up showed at the centre
  // A file may hold a cursor outside the screen: with a MaxX of 319, a stored 400 becomes 319.
  s.cursorX = std::clamp(file.cursorX, 0, s.MaxX());
  s.cursorY = std::clamp(file.cursorY, 0, s.MaxY());
  s.paletteValues = file.tables.paletteValues;
  if (s.Mode().HasColourTables()) s.rgbValues = file.tables.rgbValues;
  // Copies over the store in place without growing it, so the store must already have the size for
  // this mode.
  std::copy(file.imageBlock.begin(), file.imageBlock.end(), s.screenStore.bytes.begin());
  s.pictureFile.name = picture.name;

  PutBackPicture(editor, PutBackRule::kWholePalette);
  ToggleCursor(editor);
}

}  // namespace vellamor
