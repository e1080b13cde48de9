// Key strings: one character for an ordinary key, or character 0 followed by the
// key code for an extended key.
#pragma once

#include <string>
#include <string_view>

namespace vellamor {

namespace key_code {
inline constexpr int kF1 = 59;  // F1..F10 are 59..68
inline constexpr int kF2 = 60;
inline constexpr int kF3 = 61;
inline constexpr int kF4 = 62;
inline constexpr int kF5 = 63;
inline constexpr int kF6 = 64;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
}  // namespace key_code

// The key string of an extended key.
inline std::string ExtendedKey(int code) {
  return std::string{'\0', static_cast<char>(code)};
}

// Whether key is the extended key with this code.
inline bool IsExtendedKey(std::string_view key, int code) {
  return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == code;
}

}  // namespace vellamor
