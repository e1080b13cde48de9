#include "platform/file_error_text.h"

#include <sys/stat.h>

#include "platform/errors.h"
#include "platform/file_access.h"

namespace vellamor {
namespace {

// What stands at path, for the errors that a wrong kind of entry causes; "" when the
// entry is a plain regular file of a size the service takes, or not there at all.
std::string WhatStandsThere(const std::filesystem::path& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return "";
  if (S_ISDIR(info.st_mode)) return "is a folder";
  if (!S_ISREG(info.st_mode)) return "not a regular file";
  if (info.st_size > kMaxFileBytes) return "larger than 256 MiB";
  return "";
}

}  // namespace

std::string FileErrorReason(int errorCode, const std::filesystem::path& path) {
  using namespace error_code;
  switch (errorCode) {
    case kBadFileNameOrNumber:
    case kBadFileName:
    case kPathFileAccessError:
      if (std::string there = WhatStandsThere(path); !there.empty()) return there;
      return errorCode == kPathFileAccessError ? "not a file that can be read or written"
                                               : "bad file name";
    case kFileNotFound:
      return "no such file";
    case kDiskFull:
      return "disk full";
    case kPermissionDenied:
      return "permission denied";
    case kDiskNotReady:
      return "device not ready";
    case kDiskMediaError:
    case kDeviceIoError:
      return "input/output error";
    case kPathNotFound:
      return "no such folder";
    default:
      return "file error " + std::to_string(errorCode);
  }
}

}  // namespace vellamor
