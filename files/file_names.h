// The name rule of the file prompts.
#pragma once

#include <string>
#include <string_view>

namespace vellamor {

// The typed name with extension appended when it holds no "." anywhere (a path
// through ".." counts as having one); a name with a dot is used as typed. Error 64,
// before anything is appended, for a name the file services refuse (one that ends
// in a folder separator, for one).
std::string WithDefaultExtension(const std::string& name, std::string_view extension);

}  // namespace vellamor
