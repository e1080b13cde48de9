/*
 * Reads Linux's /proc/self/exe link to find the executable, tries two folders relative to it, and
 * falls back to a compiled-in path if the link is unreadable or neither folder exists.
 */
#include "app/data_directory.h"

#include <system_error>

namespace vellamor {

std::filesystem::path DataDirectory() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const std::filesystem::path& candidate :
         {exe.parent_path() / "data", exe.parent_path() / ".." / VELLAMOR_DATA_SUBDIR}) {
      if (std::filesystem::is_directory(candidate, ec)) return candidate.lexically_normal();
    }
  }
  return VELLAMOR_INSTALLED_DATA;
}

}  // namespace vellamor
