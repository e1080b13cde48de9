// The names of the resources of a kind that the console's file service would find:
// what the text tool's font prompt lists.
#include <algorithm>
#include <system_error>

#include "platform/ascii.h"
#include "platform/console_services.h"

namespace vellamor {
namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string stem;
  bool usable = false;  // a regular file with something in it
};

// The folder's entries named *.extension (any case), in order ignoring case; none
// when the folder cannot be read.
std::vector<Entry> EntriesOf(const fs::path& folder, std::string_view extension) {
  std::vector<Entry> entries;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= extension.size() || name.front() == '.') continue;
    const std::size_t dot = name.size() - extension.size();
    if (!EqualIgnoringCase(std::string_view(name).substr(dot), extension)) continue;
    std::error_code ignored;
    const bool usable = it->is_regular_file(ignored) && it->file_size(ignored) > 0;
    entries.push_back({name.substr(0, dot), usable && !ignored});
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return UpperAscii(a.stem) < UpperAscii(b.stem); });
  return entries;
}

}  // namespace

std::vector<std::string> ConsoleServices::ResourceNames(std::string_view extension) const {
  std::vector<std::string> names;
  std::vector<std::string> taken;  // the working folder's, upper-cased: they hide the data's
  const auto take = [&](const std::vector<Entry>& entries, bool hides) {
    for (const Entry& entry : entries) {
      const std::string upper = UpperAscii(entry.stem);
      if (std::find(taken.begin(), taken.end(), upper) != taken.end()) continue;
      if (entry.usable) names.push_back(entry.stem);
      if (entry.usable || hides) taken.push_back(upper);
    }
  };
  take(EntriesOf(config_.workingDirectory, extension), true);
  if (!config_.dataDirectory.empty()) take(EntriesOf(config_.dataDirectory, extension), false);
  return names;
}

}  // namespace vellamor
