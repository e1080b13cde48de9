#include "platform/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

#include "platform/code_page.h"
#include "platform/errors.h"

namespace vellamor {
namespace fs = std::filesystem;

int ErrorForErrno(int errnoValue) {
  switch (errnoValue) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return error_code::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return error_code::kPermissionDenied;
    case ENOENT:
    case ENOTDIR:
      return error_code::kPathNotFound;
    case EIO:
      return error_code::kDiskMediaError;
    case ENAMETOOLONG:
      return error_code::kBadFileName;
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return error_code::kDiskNotReady;
    default:
      return error_code::kPathFileAccessError;
  }
}

void CheckFileName(std::string_view name) {
  if (name.empty() || name.find_first_of(std::string_view("\0*?", 3)) != std::string_view::npos) {
    throw BasicError(error_code::kBadFileName);
  }
  // The last component must name a file, not a folder: "sub/", "/", ".", "a\\..".
  const std::size_t separator = name.find_last_of("/\\");
  const std::string_view last =
      separator == std::string_view::npos ? name : name.substr(separator + 1);
  if (last.empty() || last == "." || last == "..") throw BasicError(error_code::kBadFileName);
}

bool EntryExists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

namespace {

// The one entry of folder whose name equals component ignoring case, or "" when there
// is none or more than one.
std::string UniqueMatch(const fs::path& folder, const std::string& component) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  std::string found;
  int matches = 0;
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (EqualIgnoringCase(entry, component)) {
      found = std::move(entry);
      ++matches;
    }
  }
  return matches == 1 ? found : std::string();
}

}  // namespace

fs::path LookUpIgnoringCase(const fs::path& base, std::string_view name) {
  std::string text = TextToHostName(name);
  std::replace(text.begin(), text.end(), '\\', '/');
  const fs::path relative(text);
  fs::path current = relative.is_absolute() ? relative.root_path() : base;
  for (const fs::path& part : relative.relative_path()) {
    const std::string component = part.string();
    if (component.empty()) continue;  // a trailing separator
    fs::path exact = current / component;
    if (component == "." || component == ".." || EntryExists(exact)) {
      current = std::move(exact);
      continue;
    }
    const std::string match = UniqueMatch(current, component);
    current = match.empty() ? std::move(exact) : current / match;
  }
  return current;
}

void CheckParentFolder(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path.parent_path(), ec);
  if (status.type() == fs::file_type::not_found) throw BasicError(error_code::kPathNotFound);
  if (ec) throw BasicError(ErrorForErrno(ec.value()));
  if (!fs::is_directory(status)) throw BasicError(error_code::kPathNotFound);
}

namespace {

// Error 64 for a folder, pipe, device or socket.
void RequireRegularFile(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) throw BasicError(error_code::kBadFileName);
}

}  // namespace

bool ReadWholeFile(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  // Looked at before it is opened: opening a named pipe for reading waits for a writer.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return false;
    throw BasicError(ErrorForErrno(errno));
  }
  RequireRegularFile(info);
  // O_NONBLOCK in case it became a pipe since: the open returns at once, and the
  // second look refuses it. A regular file reads as usual with the flag.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    throw BasicError(ErrorForErrno(errno));
  }
  int failure = 0;
  if (::fstat(fd, &info) != 0) {
    failure = ErrorForErrno(errno);
  } else if (!S_ISREG(info.st_mode)) {
    failure = error_code::kBadFileName;
  } else if (info.st_size > kMaxFileBytes) {
    failure = error_code::kPathFileAccessError;
  }
  if (failure == 0) {
    bytes.assign(static_cast<std::size_t>(info.st_size), 0);
    std::size_t filled = 0;
    for (;;) {
      if (filled == bytes.size()) {
        if (bytes.size() >= static_cast<std::size_t>(kMaxFileBytes)) break;
        bytes.resize(filled + 4096);  // the file grew since fstat
      }
      const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        failure = ErrorForErrno(errno);
        break;
      }
      if (got == 0) break;
      filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
  }
  ::close(fd);
  if (failure != 0) throw BasicError(failure);
  return true;
}

void ReplaceFile(const fs::path& target, std::span<const std::uint8_t> bytes) {
  std::error_code ec;
  fs::path real = target;
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    fs::path linked = fs::canonical(target, ec);
    if (!ec) real = std::move(linked);  // write through the link, keep the link
  }
  // Only a regular file is replaced: the rename would put a file in place of a pipe
  // or a device, and a folder cannot be replaced at all.
  struct stat existing {};
  if (::stat(real.c_str(), &existing) == 0) RequireRegularFile(existing);
  fs::path folder = real.parent_path();
  if (folder.empty()) folder = ".";
  // The rename would replace a read-only file whenever its folder may be written;
  // a file the user may not write is refused as it would be written in place.
  if (EntryExists(real) && ::access(real.c_str(), W_OK) != 0 && errno != ENOENT) {
    throw BasicError(ErrorForErrno(errno));
  }

  // A hidden name beside the target, short enough for any file system's name limit.
  const std::string base = real.filename().string().substr(0, 200);
  const std::string pattern = (folder / ("." + base + ".vellamor-XXXXXX")).string();
  std::vector<char> temporary(pattern.begin(), pattern.end());
  temporary.push_back('\0');
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) throw BasicError(ErrorForErrno(errno));

  // mkstemp makes the file private; give it the target's permissions, or those of a new file.
  struct stat info {};
  mode_t mode = 0;
  if (::stat(real.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    mode = info.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);

  int failure = 0;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const std::size_t chunk = std::min<std::size_t>(bytes.size() - written, 1 << 20);
    const ssize_t put = ::write(fd, bytes.data() + written, chunk);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      failure = errno;
      break;
    }
    written += static_cast<std::size_t>(put);
  }
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && ::rename(temporary.data(), real.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temporary.data());
    throw BasicError(ErrorForErrno(failure));
  }

  // Make the rename itself durable; a failure here leaves a complete file either way.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
}

}  // namespace vellamor
