#include "files/file_names.h"

#include "platform/file_access.h"

namespace vellamor {

std::string WithDefaultExtension(const std::string& name, std::string_view extension) {
  CheckFileName(name);  // "sub/" names a folder: no extension can make it a file
  if (name.find('.') != std::string::npos) return name;
  return name + std::string(extension);
}

}  // namespace vellamor
