// The name rule of the file prompts.
#pragma once

#include <string>
#include <string_view>

namespace vellamor {

// The typed name with extension appended when it holds no "." anywhere (a path
// through ".." counts as having one); a name with a dot is used as typed.
std::string WithDefaultExtension(const std::string& name, std::string_view extension);

}  // namespace vellamor
