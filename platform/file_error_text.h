// The reasons a file operation failed, in the words of the command-line programs'
// one-line messages ("vellamor-convert: photo.png: no such file"). The editor's own
// messages on its screens are fixed texts of its error handler, not these.
#pragma once

#include <filesystem>
#include <string>

namespace vellamor {

// A few lower-case words for an error number that the file service raises, such as
// "no such file" or "permission denied". Given the path that failed, the words say
// what is there when that is the reason: "is a folder", "not a regular file",
// "larger than 256 MiB". An unknown number is "file error N".
std::string FileErrorReason(int errorCode, const std::filesystem::path& path = {});

}  // namespace vellamor
