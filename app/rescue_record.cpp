/*
 * Keeps the rescue notes as a text file in the state folder, one line per note: time, mode digit
 * and escaped path, parted by single blanks. Adding a note reads the whole record, appends to it
 * and writes it all back. Lines that cannot be parsed are counted but not kept as notes, so the
 * next add leaves them out.
 */
#include "app/rescue_record.h"

#include <charconv>

#include "app/state_folder.h"
#include "platform/file_access.h"

namespace vellamor {
namespace {

constexpr int kLastModeDigit = 6;
// A longer path names no file the system can open (PATH_MAX).
constexpr std::size_t kLongestPath = 4095;

// Line breaks in a path are escaped so that a note stays on one line, and the backslash is escaped
// so that the result can be undone: a backslash followed by the letter n comes out as two
// backslashes and n, not as a line break.
std::string Escaped(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

// The path of an escaped text; false when an escape is not one of the three.
bool Unescaped(std::string_view text, std::string& path) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      path += text[i];
      continue;
    }
    // Steps to the character after the backslash; a backslash at the very end has none and spoils
    // the text.
    if (++i == text.size()) return false;
    if (text[i] == '\\') {
      path += '\\';
    } else if (text[i] == 'n') {
      path += '\n';
    } else if (text[i] == 'r') {
      path += '\r';
    } else {
      return false;
    }
  }
  return true;
}

// The digits up to the next blank as a number, taken off the front of text.
template <typename Number>
bool TakeNumber(std::string_view& text, Number& number) {
  const std::size_t blank = text.find(' ');
  if (blank == 0 || blank == std::string_view::npos) return false;
  const std::string_view digits = text.substr(0, blank);
  // from_chars would accept a minus sign for a signed type, so anything but digits is refused
  // first.
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // A number too large for its type ends here as an error instead of being cut short.
  if (error != std::errc() || end != digits.data() + digits.size()) return false;
  text.remove_prefix(blank + 1);
  return true;
}

bool ParseLine(std::string_view line, RescueNote& note) {
  std::string path;
  // For "12 3 /a/my pic.scn" this takes 12 and then 3, leaving "/a/my pic.scn"; blanks in the path
  // do no harm because only two numbers are taken off.
  if (!TakeNumber(line, note.time) || !TakeNumber(line, note.modeDigit)) return false;
  if (note.modeDigit < 1 || note.modeDigit > kLastModeDigit) return false;
  // Escaping at most doubles a path's length, so a longer text is refused before it is unescaped.
  if (line.size() > 2 * kLongestPath || !Unescaped(line, path) || path.empty() ||
      path.size() > kLongestPath || path.find('\0') != std::string::npos) {
    return false;
  }
  note.file = path;
  return note.file.is_absolute() && note.file.has_filename();
}

}  // namespace

std::filesystem::path RecordFile(const std::filesystem::path& stateFolder) {
  return stateFolder / "rescues";
}

std::filesystem::path RescueFolder(const std::filesystem::path& stateFolder) {
  return stateFolder / "rescue";
}

std::string RecordText(const std::vector<RescueNote>& notes) {
  std::string text;
  for (const RescueNote& note : notes) {
    text += std::to_string(note.time) + ' ' + std::to_string(note.modeDigit) + ' ' +
            Escaped(note.file.string()) + '\n';
  }
  return text;
}

RescueRecord ParseRecord(std::string_view text) {
  RescueRecord record;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line break is still read, and the text is then empty, which ends the
    // loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Only a carriage return added at the line's end is removed here; one in the path itself is
    // stored escaped.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    RescueNote note;
    if (ParseLine(line, note)) {
      record.notes.push_back(std::move(note));
    } else {
      ++record.damagedLines;
    }
  }
  return record;
}

RescueRecord ReadRescueRecord(const std::filesystem::path& stateFolder) {
  std::vector<std::uint8_t> bytes;
  // A record that cannot be read counts as an empty one.
  if (!ReadWholeFile(RecordFile(stateFolder), bytes)) return {};
  return ParseRecord(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void WriteRescueRecord(const std::filesystem::path& stateFolder,
                       const std::vector<RescueNote>& notes) {
  MakePrivateFolders(stateFolder);
  const std::string text = RecordText(notes);
  ReplaceFile(RecordFile(stateFolder),
              std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void AddRescueNote(const std::filesystem::path& stateFolder, const RescueNote& note) {
  std::vector<RescueNote> notes = ReadRescueRecord(stateFolder).notes;
  notes.push_back(note);
  WriteRescueRecord(stateFolder, notes);
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  const bool same = std::filesystem::equivalent(a, b, ec);
  if (!ec) return same;  // both are there
  // When the files cannot be compared directly, the part of each path that exists is resolved, so
  // two routes through a linked folder to a missing file still match.
  const std::filesystem::path first = std::filesystem::weakly_canonical(a, ec);
  if (ec) return a.lexically_normal() == b.lexically_normal();
  const std::filesystem::path second = std::filesystem::weakly_canonical(b, ec);
  return !ec && first == second;
}

}  // namespace vellamor
