// Host file access for the console's file services: DOS-style name lookup, whole-file
// reads, and replacing a file through a temporary file so that a failed write never
// destroys the previous content. Every failure throws BasicError with the BASIC number.
//
// Only regular files are read or written. A folder, pipe, device or socket under a
// file name is error 64 (bad file name), found before anything is opened: a named
// pipe would block an open for ever, and a device may act on being opened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "platform/ascii.h"

namespace vellamor {

// Files larger than this are refused at open, and writes may not grow a file past it.
inline constexpr std::int64_t kMaxFileBytes = std::int64_t{256} * 1024 * 1024;

// The BASIC error number for a failed host call's errno.
int ErrorForErrno(int errnoValue);

// Error 64 for a name that cannot name a file: empty, holding a NUL, "*" or "?", or
// whose last component is empty, "." or ".." (a name ending in "/" or "\\").
void CheckFileName(std::string_view name);

// Joins name (backslashes taken as separators, code page 437 text made UTF-8) to base,
// looking every component up as DOS did: the exact entry when it exists, else the one
// entry of that folder that matches ignoring case; with none or several, the
// component stays as written.
std::filesystem::path LookUpIgnoringCase(const std::filesystem::path& base, std::string_view name);

// Whether an entry (file, folder, link) exists at path; never throws.
bool EntryExists(const std::filesystem::path& path);

// Error 76 unless the folder that would hold path exists and is a folder.
void CheckParentFolder(const std::filesystem::path& path);

// Reads the whole file into bytes. Returns false when it does not exist; throws 64 for
// anything but a regular file, 75 for a file over kMaxFileBytes, and the errno's number
// for other failures. Never blocks on a pipe or opens a device.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

// Writes bytes to a temporary file beside target, flushes it to the disk and renames
// it over target (over the file a symbolic link names, keeping the link). Error 64
// when target is there but not a regular file. On failure the temporary file is
// removed and target is untouched.
void ReplaceFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

}  // namespace vellamor
