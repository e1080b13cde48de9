// Failures of the emulated machine, carried as exceptions.
#pragma once

#include <stdexcept>
#include <string>

namespace vellamor {

// A failing service throws this with the BASIC error number (5 illegal function
// call, 6 overflow, 7 out of memory, 14 out of string space, 53 file not found, ...).
class BasicError : public std::runtime_error {
 public:
  explicit BasicError(int errorCode)
      : std::runtime_error("BASIC error " + std::to_string(errorCode)), code(errorCode) {}
  int code;
};

// Unwinds to main when the program ends. endedByProgram is true when the program
// ended itself (quit, out of memory), false when the user closed the window or a
// headless key script ran out.
struct ProgramEnd {
  bool endedByProgram = true;
};

namespace error_code {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadFileName = 64;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kFeatureUnavailable = 73;
inline constexpr int kPathFileAccessError = 75;
inline constexpr int kPathNotFound = 76;
// Not a BASIC number: a drawing text went past the work allowed for it
// (GraphicsServices::LimitDrawWork).
inline constexpr int kTooMuchDrawing = 1001;
}  // namespace error_code

}  // namespace vellamor
