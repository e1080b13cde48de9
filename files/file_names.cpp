#include "files/file_names.h"

namespace vellamor {

std::string WithDefaultExtension(const std::string& name, std::string_view extension) {
  if (name.find('.') != std::string::npos) return name;
  return name + std::string(extension);
}

}  // namespace vellamor
