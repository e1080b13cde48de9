/*
 * Asks the disk about the names of a series in ascending order and stops at the first that nothing
 * holds.
 */
#include "platform/free_names.h"

#include "platform/file_access.h"

namespace vellamor {

std::string FirstFreeName(const std::filesystem::path& folder, int first, int last,
                          const std::function<std::string(int)>& nameOf, NameMatch match) {
  // With first above last no name is tried.
  for (int number = first; number <= last; ++number) {
    std::string name = nameOf(number);
    const std::filesystem::path path =
        match == NameMatch::kIgnoringCase ? LookUpIgnoringCase(folder, name) : folder / name;
    if (!EntryExists(path)) return name;
  }
  return "";
}

}  // namespace vellamor
