// Reading a whole file for a loader.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/editor_state.h"

namespace vellamor {

// The bytes of the named file, or nothing when it is missing or empty (a load then
// reports "File not found." and leaves the file as it is). Errors of the file service
// (a bad name, a folder, no permission) are raised for the error handler.
std::optional<std::vector<std::uint8_t>> ReadFileContents(Editor& editor, std::string_view name,
                                                          FileOrigin origin = FileOrigin::kUser);

}  // namespace vellamor
