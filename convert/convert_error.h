// The one failure of a conversion: what is wrong with the input, as a short reason
// that the program prints after the file's name.
#pragma once

#include <stdexcept>
#include <string>

namespace vellamor {

class ConvertError : public std::runtime_error {
 public:
  explicit ConvertError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace vellamor
