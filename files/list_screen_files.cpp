// The file list beside the menu. The names come from the command interpreter's wide
// directory listing, handed over as text, so the list writes no file and works in any
// folder that can be read. The listing's fields end at commas and line ends (it holds
// no quotes), and every word of a field that holds ".SCN" (in any letter case) is
// taken as a name, up to and including that ".SCN". The listing echoes no pattern,
// but a word with a "*" before its ".SCN" is skipped all the same, so that a pattern
// shown in a listing is never taken as a name.
//
// The column at the right of the menu shows 15 names at a time and scrolls one name
// per Up or Down. Every name found is kept (up to 32,767, the program's 16-bit count),
// so the whole list can be scrolled through. The column is 12 characters wide, as an 8.3 name with
// ".SCN" needs; a longer name widens it up to the right edge of the screen (16
// characters), and a name longer than that is shortened to its first 11 characters,
// "~" and ".SCN", so that nothing ever wraps onto the menu's own lines.
#include "files/list_screen_files.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/ascii.h"
#include "platform/keys.h"

namespace vellamor {
namespace {

constexpr std::string_view kExtension = ".SCN";
constexpr int kCountRow = 5;
constexpr int kCountColumn = 45;
constexpr int kFirstRow = 5;
constexpr int kRowsShown = 15;
constexpr int kNameColumn = 65;
constexpr std::size_t kNameWidth = 12;
constexpr std::size_t kWidestName = 80 - kNameColumn + 1;  // to the right edge
// The list counts in the program's 16-bit numbers.
constexpr std::size_t kMostNames = 32767;

// Adds to names every name that the field holds.
void TakeNames(std::string_view rawField, std::vector<std::string>& names) {
  const std::string field = " " + UpperAscii(rawField);
  std::size_t found = field.find(kExtension);
  while (found != std::string::npos && names.size() < kMostNames) {
    // Back to the blank or control character in front of the name.
    std::size_t start = found;
    while (start > 0 && static_cast<unsigned char>(field[start - 1]) >= 33) {
      if (field[start - 1] == '*') return;
      --start;
    }
    const std::size_t end = found + kExtension.size();
    names.push_back(field.substr(start, end - start));
    found = field.find(kExtension, end - 1);
  }
}

bool EndsField(char c) {
  return c == ',' || c == '\r' || c == '\n';
}

std::vector<std::string> ReadListing(ConsoleServices& con, const std::string& pattern) {
  const std::string listing = con.RunCommand("dir " + pattern + " /w");
  std::vector<std::string> names;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= listing.size(); ++i) {
    if (i == listing.size() || EndsField(listing[i])) {
      TakeNames(std::string_view(listing).substr(start, i - start), names);
      start = i + 1;
    }
  }
  return names;
}

std::size_t ColumnWidth(const std::vector<std::string>& names) {
  std::size_t widest = kNameWidth;
  for (const std::string& name : names) widest = std::max(widest, name.size());
  return std::min(widest, kWidestName);
}

std::string Shown(const std::string& name, std::size_t width) {
  std::string text = name;
  if (text.size() > width) {
    const std::size_t keep = width - kExtension.size() - 1;
    text = text.substr(0, keep) + "~" + std::string(kExtension);
  }
  text.resize(width, ' ');
  return text;
}

void ShowPage(ConsoleServices& con, const std::vector<std::string>& names, std::size_t top,
              std::size_t width) {
  for (int row = 0; row < kRowsShown; ++row) {
    const std::size_t index = top + static_cast<std::size_t>(row);
    con.Locate(kFirstRow + row, kNameColumn);
    con.Print(Shown(index < names.size() ? names[index] : std::string(), width), LineEnd::kStay);
  }
}

}  // namespace

void ListScreenFiles(Editor& editor, std::string& pattern) {
  ConsoleServices& con = editor.con;
  const int savedRow = con.CursorRow();
  const int savedColumn = con.CursorColumn();

  const std::vector<std::string> names = ReadListing(con, pattern);

  con.Locate(kCountRow, kCountColumn);
  con.PrintNumber(static_cast<long>(names.size()), LineEnd::kStay);
  con.Print("files found");

  const std::size_t width = ColumnWidth(names);
  const std::size_t lastTop = names.size() > kRowsShown ? names.size() - kRowsShown : 0;
  std::size_t top = 0;
  ShowPage(con, names, top, width);
  const MomentScope moment(
      editor.state.moment,
      Moment{"File list: Up and Down scroll; any other key is the menu's",
             {{"Up Down", "scroll the list"},
              {"any other key", "leave the list; the key goes to the menu (Esc: the picture)"}}});
  for (;;) {
    const std::string key = con.PollKey();
    const Key named = DecodeKey(key);
    if (named == Key::kNone) continue;
    if (named == Key::kUp) {
      if (top > 0) {
        --top;
        ShowPage(con, names, top, width);
      }
    } else if (named == Key::kDown) {
      if (top < lastTop) {
        ++top;
        ShowPage(con, names, top, width);
      }
    } else {
      con.Locate(savedRow, savedColumn);
      pattern = key;
      return;
    }
  }
}

}  // namespace vellamor
