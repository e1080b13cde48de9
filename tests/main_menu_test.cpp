// The menu: its screen, the ways back to the picture, and how it hands keys on.
#include <gtest/gtest.h>

#include <string>

#include "core/cursor.h"
#include "files/main_menu.h"
#include "platform/errors.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::EditorMachine;
using support::PixelAt;
using support::RunKeys;
using support::TempFolder;
using support::TextRow;

int AttributeAt(const AdapterState& a, int row, int column) {
  return a.textMemory[static_cast<std::size_t>(((row - 1) * kTextColumns + column - 1) * 2 + 1)];
}

// A mode-1 picture with a box, a moved cursor and the user's own colours.
void DrawPicture(EditorMachine& m) {
  ToggleCursor(m.editor);
  m.gfx.Line(10, 10, 60, 40, 2, LineKind::kFilledBox);
  m.state.cursorX = 100;
  m.state.cursorY = 50;
  ToggleCursor(m.editor);
  m.state.paletteValues = {0, 4, 2, 14};
}

TEST(MenuScreen, RowsTextsAndColoursAsDrawn) {
  EditorMachine m(1);
  EXPECT_THROW(MainMenu(m.editor), ProgramEnd);  // the script ends at the first poll
  const AdapterState& a = m.adapter;
  ASSERT_EQ(a.mode, 0);
  EXPECT_EQ(TextRow(a, 1), std::string(32, ' ') + "Vellamor Menu");
  EXPECT_EQ(TextRow(a, 2), "");
  EXPECT_EQ(TextRow(a, 3), std::string(17, ' ') + "<ESC> to return to Vellamor, <Q> to Quit");
  const char* options[] = {"A> Clear Screen", "B> Save Screen",    "C> Load Screen",
                           "D> Save Palette", "E> Load Palette",   "F> Merge Palette",
                           "G> List Files",   "H> View the manual"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(TextRow(a, 5 + i), options[i]) << "row " << 5 + i;
  for (int row : {4, 13, 20, 24}) EXPECT_EQ(TextRow(a, row), "") << "row " << row;
  EXPECT_EQ(TextRow(a, 25), "Vellamor - a keyboard paint program for CGA, EGA and VGA screens");

  // Light blue on black for the title, key line and options; yellow for the credit
  // and for the cleared cells.
  EXPECT_EQ(AttributeAt(a, 1, 33), 9);
  EXPECT_EQ(AttributeAt(a, 1, 45), 9);
  EXPECT_EQ(AttributeAt(a, 3, 18), 9);
  EXPECT_EQ(AttributeAt(a, 12, 1), 9);
  EXPECT_EQ(AttributeAt(a, 25, 1), 14);
  EXPECT_EQ(AttributeAt(a, 25, 64), 14);
  EXPECT_EQ(AttributeAt(a, 20, 40), 14);
  // The options' prompts and messages start below the last option.
  EXPECT_EQ(m.con.CursorRow(), 13);
  EXPECT_EQ(m.con.CursorColumn(), 1);
}

TEST(MenuReturn, EscPutsThePictureBackWithThePaletteAndTheCursor) {
  EditorMachine m(1, "{Esc}");
  DrawPicture(m);
  const std::vector<std::uint8_t> before = m.adapter.pixels;
  MainMenu(m.editor);
  EXPECT_EQ(m.adapter.mode, 1);
  EXPECT_EQ(m.adapter.pixels, before);
  EXPECT_EQ(PixelAt(m.adapter, 100, 50), 3);  // the cursor is shown again
  EXPECT_EQ(m.adapter.paletteRegisters[1], 4u);
  EXPECT_EQ(m.adapter.paletteRegisters[2], 2u);
  EXPECT_EQ(m.adapter.paletteRegisters[3], 14u);
  // The stored picture does not hold the cursor.
  EditorMachine fresh(1);
  fresh.gfx.Put(0, 0, m.state.screenStore, PutAction::kReplace);
  EXPECT_EQ(PixelAt(fresh.adapter, 100, 50), 0);
  EXPECT_EQ(PixelAt(fresh.adapter, 30, 20), 2);
}

TEST(MenuReturn, LowerCaseAClearsThePictureAndKeepsUndo) {
  EditorMachine m(1, "a");
  DrawPicture(m);
  m.state.undoReady = 1;
  const std::vector<std::uint8_t> undoBytes = m.state.undoPixels;
  MainMenu(m.editor);
  EXPECT_EQ(m.adapter.mode, 1);
  EXPECT_EQ(PixelAt(m.adapter, 30, 20), 0);
  EXPECT_EQ(PixelAt(m.adapter, 100, 50), 3);  // only the cursor shows
  int lit = 0;
  for (std::uint8_t p : m.adapter.pixels) lit += p != 0;
  EXPECT_EQ(lit, 1);
  EXPECT_EQ(m.adapter.paletteRegisters[1], 4u);
  EXPECT_EQ(m.state.undoReady, 1);
  EXPECT_EQ(m.state.undoPixels, undoBytes);
}

TEST(MenuKeys, ExtendedAndUnknownKeysDoNothing) {
  // Keys such as Up (0, 72) or F1 must not be taken for "H" or anything else.
  EditorMachine m(1, "{Up}{F1}{Ext:72}{Ext:98}XZ1 {Enter}");
  EXPECT_THROW(MainMenu(m.editor), ProgramEnd);
  EXPECT_EQ(m.adapter.mode, 0);
  EXPECT_EQ(TextRow(m.adapter, 13), "");
  EXPECT_EQ(m.con.CursorRow(), 13);
  EXPECT_EQ(m.state.screenFileProgress.saving, 0);
}

TEST(MenuKeys, TheMenuComesBackAfterAnOption) {
  // "B" with an empty name cancels; the menu is drawn again, wiping the prompt.
  TempFolder dir;
  EditorMachine m(1, "B{Enter}", dir.Path());
  EXPECT_THROW(MainMenu(m.editor), ProgramEnd);
  EXPECT_EQ(TextRow(m.adapter, 13), "");
  EXPECT_EQ(TextRow(m.adapter, 1), std::string(32, ' ') + "Vellamor Menu");
  EXPECT_EQ(m.con.CursorRow(), 13);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(MenuKeys, AFailedMergeStillEndsInReplaceMode) {
  TempFolder dir;
  RunResult r = RunKeys("1{Esc}Fnowhere/x.pal{Enter} ", dir.Path());
  EXPECT_EQ(r.adapter.mode, 1);  // the handler put the picture back
}

TEST(MenuKeys, TheListsLastKeyRunsAtOnceBesideTheList) {
  TempFolder dir;
  support::WriteBytes(dir / "ONE.SCN", {1, 0});
  // "C" pressed in the list starts a load; the list stays on the screen and the
  // prompt appears below the options.
  RunResult r = RunKeys("1{Esc}GC", dir.Path());
  EXPECT_EQ(r.adapter.mode, 0);
  EXPECT_EQ(TextRow(r.adapter, 13), "Enter the filename to load:");
  EXPECT_GT(TextRow(r.adapter, 5).size(), std::string("A> Clear Screen").size());
  // Esc in the list leaves the menu.
  RunResult back = RunKeys("1D{Esc}G{Esc}", dir.Path());
  EXPECT_EQ(back.adapter.mode, 1);
  EXPECT_EQ(PixelAt(back.adapter, 160, 100), 0);  // the dot, under the shown cursor
}

TEST(MenuKeys, QuitAnsweredCReturnsToTheMenu) {
  RunResult r = RunKeys("1{Esc}QC");
  EXPECT_FALSE(r.ended);
  EXPECT_EQ(r.adapter.mode, 0);
  EXPECT_EQ(TextRow(r.adapter, 1), std::string(32, ' ') + "Vellamor Menu");
  EXPECT_EQ(TextRow(r.adapter, 13), "");
}

}  // namespace
}  // namespace vellamor
