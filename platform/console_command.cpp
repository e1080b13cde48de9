// The command interpreter, as far as the program uses it: the wide directory listing
// "dir PATTERN /w", carried out here without starting a shell. Its output is returned
// to the caller, or with ">FILE" written to that file, so that listing a folder
// needs no file on disk and works in a folder that cannot be written.
//
// The listing looks like the one DOS printed: a " Directory of" header, the matching
// file names in upper case, five to a line, and a count line. The file list picks the
// names out of it as the words that contain ".SCN", so nothing else in it may: the
// header shows the folder only when its name is free of that text. Names are shown
// as the console shows text, in code page 437 ("?" for a character it lacks). Names
// that could not stand as one word (blanks, commas, quotes, "*") and hidden names (a
// leading ".") are left out. Any other command line raises error 73 (feature
// unavailable).
#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "platform/code_page.h"
#include "platform/console_services.h"
#include "platform/errors.h"
#include "platform/file_access.h"

namespace vellamor {
namespace fs = std::filesystem;
namespace {

constexpr int kNamesPerLine = 5;
constexpr std::size_t kNameColumnWidth = 16;

struct ListingCommand {
  std::string pattern = "*.*";
  std::string output;  // the file after ">"; empty: the output is returned
};

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

ListingCommand ParseListingCommand(std::string_view line) {
  ListingCommand command;
  const std::size_t redirect = line.find('>');
  if (redirect != std::string_view::npos) {
    const std::vector<std::string> target = SplitWords(line.substr(redirect + 1));
    if (target.size() != 1 || target[0].front() == '>') {
      throw BasicError(error_code::kFeatureUnavailable);
    }
    command.output = target[0];
  }

  const std::vector<std::string> words = SplitWords(line.substr(0, redirect));
  if (words.empty() || !EqualIgnoringCase(words[0], "dir")) {
    throw BasicError(error_code::kFeatureUnavailable);
  }
  bool havePattern = false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (EqualIgnoringCase(words[i], "/w")) continue;
    if (words[i].front() == '/' || havePattern) throw BasicError(error_code::kFeatureUnavailable);
    command.pattern = words[i];
    havePattern = true;
  }
  return command;
}

// DOS wildcards ignoring case: "*" any run of characters, "?" any one; "*.*" is everything.
bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  std::size_t p = 0, n = 0, starAt = std::string_view::npos, resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || UpperAscii(pattern[p]) == UpperAscii(name[n]))) {
      ++p;
      ++n;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool StandsAsOneWord(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return static_cast<unsigned char>(c) < 33 || c == ',' || c == '"' || c == '*';
  });
}

// The names of the regular files in folder that match, as text in upper case, sorted.
std::vector<std::string> MatchingFiles(const fs::path& folder, std::string_view namePattern) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = HostNameToText(it->path().filename().string());
    if (StandsAsOneWord(name) && MatchesWildcard(namePattern, name)) {
      names.push_back(UpperAscii(name));
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string FormatListing(std::string_view folderShown, const std::vector<std::string>& names) {
  std::string shown(folderShown);
  if (shown.empty() || UpperAscii(shown).find(".SCN") != std::string::npos) shown = ".";
  std::string text = " Directory of " + shown + "\r\n\r\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool lastInLine = i % kNamesPerLine == kNamesPerLine - 1 || i + 1 == names.size();
    text += names[i];
    if (lastInLine) {
      text += "\r\n";
    } else {
      text.append(names[i].size() < kNameColumnWidth ? kNameColumnWidth - names[i].size() : 1, ' ');
    }
  }
  text += "\r\n        " + std::to_string(names.size()) + " File(s)\r\n";
  return text;
}

}  // namespace

std::string ConsoleServices::RunCommand(std::string_view commandLine) {
  const ListingCommand command = ParseListingCommand(commandLine);
  if (command.pattern.find('\0') != std::string::npos) throw BasicError(error_code::kBadFileName);

  std::string pattern = command.pattern;
  std::replace(pattern.begin(), pattern.end(), '\\', '/');
  const std::size_t slash = pattern.rfind('/');
  const std::string folderPart = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
  std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  if (namePattern.empty()) namePattern = "*.*";

  // A folder that does not exist lists no files, as DOS wrote "File Not Found" into the file.
  const fs::path folder = folderPart.empty()
                              ? config_.workingDirectory
                              : LookUpIgnoringCase(config_.workingDirectory, folderPart);
  std::string text = FormatListing(folderPart, MatchingFiles(folder, namePattern));
  if (command.output.empty()) return text;

  const fs::path target = Resolve(command.output, FileOrigin::kUser, false);
  ReplaceFile(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  return {};
}

}  // namespace vellamor
