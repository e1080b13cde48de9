// The manual viewer. The manual "vellamor.doc" is plain text, one screen row per line,
// read whole into a line table before the first page is shown. A page is the 22 rows
// 2 to 23 between the title bar and the hint bar; PgUp and PgDn move by 21 lines, so
// the last line of one page is the first of the next, and the last page holds the
// final 21 lines and one blank row.
//
// Every row is written as exactly 80 characters: a longer line shows its first 80
// characters, so that no line ever wraps into the next row or scrolls the page. Only
// those are read into the table, so a line of any length opens. The line table keeps
// the first 32,767 lines (the program counts in 16-bit numbers); anything after them
// is not shown.
#include "files/view_manual.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace vellamor {
namespace {

constexpr std::string_view kManualFile = "vellamor.doc";
constexpr std::size_t kRowWidth = 80;
constexpr int kFirstPageRow = 2;
constexpr int kLastPageRow = 23;
constexpr int kPageRows = kLastPageRow - kFirstPageRow + 1;  // 22
constexpr int kPageStep = kPageRows - 1;                     // 21
constexpr int kMostLines = 32767;

// text from column start, blanks to 80 columns.
std::string Bar(std::size_t start, std::string_view text) {
  std::string row(start - 1, ' ');
  row += text;
  row.resize(kRowWidth, ' ');
  return row;
}

// Line n of the file at index n - 1.
std::vector<std::string> ReadManual(ConsoleServices& con) {
  std::vector<std::string> lines;
  con.OpenText(kManualFile, FileOrigin::kResource);
  while (!con.AtEnd() && lines.size() < static_cast<std::size_t>(kMostLines)) {
    lines.push_back(con.ReadLineCapped(kRowWidth));
  }
  con.CloseAll();
  return lines;
}

// Rows 2 to 23 show lines top to top + 21 (counting from 1).
void ShowPage(ConsoleServices& con, const std::vector<std::string>& lines, int top) {
  for (int row = kFirstPageRow; row <= kLastPageRow; ++row) {
    const auto index = static_cast<std::size_t>(top + row - kFirstPageRow - 1);
    std::string text = index < lines.size() ? lines[index] : std::string();
    text.resize(kRowWidth, ' ');
    con.Locate(row, 1);
    con.Print(text, LineEnd::kStay);
  }
}

}  // namespace

void ViewManual(Editor& editor) {
  ConsoleServices& con = editor.con;
  con.SetColour(9, 1);
  con.Locate(1, 1);
  con.Print(Bar(32, "Vellamor Manual"), LineEnd::kStay);
  con.SetColour(12, 4);
  con.Locate(24, 1);
  con.Print(Bar(17, "Press PgUp and PgDn to view...Esc to exit"), LineEnd::kStay);
  con.SetTextArea(kFirstPageRow, kLastPageRow);
  con.SetColour(15, 0);
  con.Clear();

  const std::vector<std::string> lines = ReadManual(con);
  // last is one more than the number of lines; the greatest top is last - 21.
  const int last = static_cast<int>(lines.size()) + 1;
  const int lastTop = last - kPageStep;
  int top = 1;
  ShowPage(con, lines, top);
  const MomentScope moment(
      editor.state.moment,
      Moment{"Manual: PgUp and PgDn turn the pages, Up and Down scroll, Esc goes back to the menu",
             {{"PgUp PgDn", "the page before, the page after"},
              {"Up Down", "a line up, a line down"},
              {"Esc", "back to the menu"}}});
  for (;;) {
    const Key key = DecodeKey(con.PollKey());
    if (key == Key::kEscape) {
      con.SetTextArea(1, 25);
      return;
    }
    int next = top;
    if (key == Key::kUp) {
      if (top > 1) next = top - 1;
    } else if (key == Key::kDown) {
      if (lastTop > top) next = top + 1;
    } else if (key == Key::kPageUp) {
      if (top > 1) next = std::max(top - kPageStep, 1);
    } else if (key == Key::kPageDown) {
      if (lastTop > top) next = std::min(top + kPageStep, lastTop);
    }
    if (next != top) {
      top = next;
      ShowPage(con, lines, top);
    }
  }
}

}  // namespace vellamor
