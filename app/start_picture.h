// A screen file to start with, given on the command line: read and checked whole
// before any window opens, then put in once start-up has set up its mode, as loading
// it from the menu and leaving the menu would.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/editor_state.h"

namespace vellamor {

struct StartPicture {
  const ModeTableRow* mode = nullptr;  // the mode the file was written in
  std::string name;                    // the file's name, for the window title
  std::filesystem::path folder;        // the file's folder: the working folder
  std::vector<std::uint8_t> bytes;     // the whole file, checked
};

// Reads and checks the file. Throws std::runtime_error with a one-line message
// (the file's path, then what is wrong) when it cannot be loaded.
StartPicture OpenStartPicture(const std::filesystem::path& path);

// After SetUpMode for the file's mode: the file's picture, palette and cursor go into
// the editor state and onto the screen, with the cursor shown.
void PutInStartPicture(Editor& editor, const StartPicture& picture);

}  // namespace vellamor
