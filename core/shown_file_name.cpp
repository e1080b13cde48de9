/*
 * Cuts a path to its last component and converts it for display.
 */
#include "core/shown_file_name.h"

#include <string_view>

#include "platform/code_page.h"

namespace vellamor {

std::string ShownFileName(const PictureFileNotes& file) {
  const std::size_t slash = file.name.find_last_of("/\\");
  // Without a slash the whole name is kept.
  const std::string_view name =
      std::string_view(file.name).substr(slash == std::string::npos ? 0 : slash + 1);
  return file.savesAndLoads == 0 ? WellFormedUtf8(name) : TextToHostName(name);
}

}  // namespace vellamor
