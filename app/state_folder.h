// Where the program keeps what it must remember from one run to the next: the folder
// "vellamor" in the user's state folder ($XDG_STATE_HOME, or ~/.local/state when
// that is not set), as the XDG base directory rules place it.
#pragma once

#include <filesystem>
#include <string>

namespace vellamor {

// The program's state folder for these values of XDG_STATE_HOME and HOME (null when
// unset). A value that is empty or not an absolute path counts as unset. Empty when
// neither gives a folder.
std::filesystem::path StateFolderOf(const char* xdgStateHome, const char* home);
// The same from the environment.
std::filesystem::path StateFolder();

// The home folder from the environment (HOME), or empty.
std::filesystem::path HomeFolder();

// Creates folder and the folders above it that are missing, each of those it creates
// for the user alone (mode 0700). Throws BasicError when one cannot be made.
void MakePrivateFolders(const std::filesystem::path& folder);

// The path as shown to the user: with "~" for the home folder when it lies inside it.
std::string WithTilde(const std::filesystem::path& path, const std::filesystem::path& home);

}  // namespace vellamor
