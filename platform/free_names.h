// The first free name of a numbered series in a folder, for files the program names
// itself and must never write over (screenshots, rescued pictures).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace vellamor {

// How a name is taken by an entry of the folder.
enum class NameMatch {
  kExact,         // an entry of exactly that name
  kIgnoringCase,  // an entry of that name in any letter case, as DOS looked names up
};

// The name of the first number of first..last whose name (nameOf) no entry of the
// folder (file, folder or link) takes; "" when all are taken.
std::string FirstFreeName(const std::filesystem::path& folder, int first, int last,
                          const std::function<std::string(int)>& nameOf, NameMatch match);

}  // namespace vellamor
