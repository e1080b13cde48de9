// vellamor-convert: the editor's pictures and palettes to and from PNG images and GIMP
// palettes, on the command line (convert/convert_command.h).
#include <iostream>
#include <string_view>
#include <vector>

#include "convert/convert_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return vellamor::RunConvertCommand(arguments, std::cout, std::cerr);
}
