/*
 * Works out where the state folder lies, makes it, and shortens paths for display. An empty path
 * is the sign for "no such folder" throughout: AbsoluteOrNone gives it for a value that cannot be
 * used, StateFolderOf hands it on when neither variable helps, and callers have to test for it
 * before they build on the result.
 */
#include "app/state_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/errors.h"
#include "platform/file_access.h"

namespace vellamor {
namespace {

// The variable's value as a folder, or empty when it cannot be one.
std::filesystem::path AbsoluteOrNone(const char* value) {
  if (value == nullptr || *value == '\0') return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path.lexically_normal() : std::filesystem::path();
}

}  // namespace

// With xdgStateHome unset and home "/home/ann" this gives "/home/ann/.local/state/vellamor".
std::filesystem::path StateFolderOf(const char* xdgStateHome, const char* home) {
  std::filesystem::path base = AbsoluteOrNone(xdgStateHome);
  if (base.empty()) {
    const std::filesystem::path homeFolder = AbsoluteOrNone(home);
    if (homeFolder.empty()) return {};
    base = homeFolder / ".local" / "state";
  }
  return base / "vellamor";
}

std::filesystem::path StateFolder() {
  return StateFolderOf(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::filesystem::path HomeFolder() {
  return AbsoluteOrNone(std::getenv("HOME"));
}

void MakePrivateFolders(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> missing;
  // Climbs until something exists, deepest folder first. For /a/b/c with only /a there, missing
  // holds /a/b/c and then /a/b, and is made in reverse, since mkdir needs the parent.
  for (std::filesystem::path at = folder; !at.empty() && !EntryExists(at); at = at.parent_path()) {
    missing.push_back(at);
    // The root is its own parent, so without this the climb would not end.
    if (at == at.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // mkdir's mode passes through the umask, which may only take bits away from 0700.
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) throw BasicError(ErrorForErrno(errno));
  }
  std::error_code ec;
  // EEXIST is let through above because another program may have made the folder meanwhile, but it
  // also comes when a plain file has that name; this tells the two apart.
  if (!std::filesystem::is_directory(folder, ec)) throw BasicError(error_code::kPathNotFound);
}

std::string WithTilde(const std::filesystem::path& path, const std::filesystem::path& home) {
  const std::string shown = path.string();
  if (home.empty() || home == home.root_path()) return shown;
  // Normalising keeps a final slash, so "/home/ann/" still has to be cut to "/home/ann" for the
  // comparisons below.
  std::string prefix = home.lexically_normal().string();
  while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
  if (shown == prefix) return "~";
  // The slash must follow the prefix: /home/ann/Pictures becomes ~/Pictures, while /home/anna
  // stays whole.
  if (shown.size() > prefix.size() && shown.compare(0, prefix.size(), prefix) == 0 &&
      shown[prefix.size()] == '/') {
    return "~" + shown.substr(prefix.size());
  }
  return shown;
}

}  // namespace vellamor
