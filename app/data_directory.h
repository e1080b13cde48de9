// Where the program's installed resources are.
#pragma once

#include <filesystem>

namespace vellamor {

// The resources beside the executable (the build tree), else the installed ones,
// found relative to the executable so that any install prefix works.
std::filesystem::path DataDirectory();

}  // namespace vellamor
