// The error handler: its messages, and the picture, palette and main loop afterwards.
#include <gtest/gtest.h>

#include "app/error_handler.h"
#include "app/main_loop.h"
#include "core/cursor.h"
#include "core/undo.h"
#include "platform/errors.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::EditorMachine;
using support::PixelAt;
using support::TextRow;

TEST(ErrorMessage, EveryCodeOfTheTable) {
  const std::pair<int, const char*> table[] = {
      {7, "Not enough memory to continue."},
      {14, "Area is too large."},
      {52, "Bad file name."},
      {61, "Disk is full."},
      {64, "Bad file name."},
      {70, "Disk write protected."},
      {71, "The disk is not ready."},
      {72, "Bad disk."},
      {75, "Bad disk."},
      {76, "Path not found."},
      {5, "Error # 5"},
      {53, "Error # 53"},
      {255, "Error # 255"},
      {-3, "Error #-3"},
  };
  for (const auto& [code, message] : table) EXPECT_EQ(ErrorMessage(code), message) << code;
}

// A mode-1 picture held in screenStore while the menu's text screen shows, as the
// menu leaves things when one of its file commands fails.
void CoverPictureWithTextScreen(EditorMachine& m) {
  EditorState& s = m.state;
  m.gfx.Line(10, 10, 60, 40, 2, LineKind::kFilledBox);
  s.paletteValues = {0, 4, 2, 14};  // the user's colours
  ToggleCursor(m.editor);           // the menu hides the cursor before it captures
  m.gfx.Capture(0, 0, s.MaxX(), s.MaxY(), s.screenStore);
  m.gfx.SetMode(0);
  m.con.Print("menu text");
}

TEST(ErrorHandler, ReportsOnTheTextScreenAndWaitsForAKey) {
  EditorMachine m(1);  // no keys: the run stops at the handler's key wait
  CoverPictureWithTextScreen(m);
  EXPECT_THROW(HandleError(m.editor, 61), ProgramEnd);
  EXPECT_EQ(m.adapter.mode, 0);
  EXPECT_EQ(TextRow(m.adapter, 2), "Disk is full.");
  EXPECT_EQ(TextRow(m.adapter, 3), "Press a key");
}

TEST(ErrorHandler, RestoresPictureAndPaletteThenTheMainLoopRuns) {
  EditorMachine m(1, " {Right} ");
  CoverPictureWithTextScreen(m);
  HandleError(m.editor, 76);
  EXPECT_EQ(m.adapter.mode, 1);
  EXPECT_EQ(PixelAt(m.adapter, 30, 20), 2);
  EXPECT_EQ(PixelAt(m.adapter, 160, 100), 3);  // the cursor is shown again
  EXPECT_EQ(m.adapter.paletteRegisters[1], 4u);
  EXPECT_EQ(m.adapter.paletteRegisters[2], 2u);
  EXPECT_EQ(m.adapter.paletteRegisters[3], 14u);
  EXPECT_EQ(m.adapter.paletteRegisters[0], 0u);  // attribute 0 keeps the mode's default
  // The main loop goes on: the next key moves the cursor.
  DispatchCommand(m.editor, m.con.PollKey());
  EXPECT_EQ(m.state.cursorX, 170);
  EXPECT_EQ(PixelAt(m.adapter, 160, 100), 0);
  // A second failure is handled the same way.
  ToggleCursor(m.editor);
  m.gfx.Capture(0, 0, m.state.MaxX(), m.state.MaxY(), m.state.screenStore);
  m.gfx.SetMode(0);
  HandleError(m.editor, 70);
  EXPECT_EQ(m.adapter.mode, 1);
  EXPECT_EQ(PixelAt(m.adapter, 30, 20), 2);
  EXPECT_EQ(PixelAt(m.adapter, 170, 100), 3);
}

TEST(ErrorHandler, OutOfMemoryEndsTheProgramAfterAKey) {
  EditorMachine m(3, " ");
  try {
    HandleError(m.editor, 7);
    FAIL() << "the program should have ended";
  } catch (const ProgramEnd& end) {
    EXPECT_TRUE(end.endedByProgram);
  }
  EXPECT_EQ(TextRow(m.adapter, 1), "Not enough memory to continue.");
  EXPECT_EQ(TextRow(m.adapter, 2), "Press a key");
}

TEST(ErrorHandler, AreaTooLargeRestoresTheTopStripOnly) {
  EditorMachine m(5, " ");
  EditorState& s = m.state;
  m.gfx.Line(0, 0, s.MaxX(), s.MaxY(), 4, LineKind::kFilledBox);  // the picture
  TakeSnapshot(m.editor);
  HandleError(m.editor, 14);
  EXPECT_EQ(PixelAt(m.adapter, s.cursorX, s.cursorY), 4 ^ 15);  // the cursor is shown
  for (int y = 0; y <= s.MaxY(); y += 7) {
    for (int x = 0; x <= s.MaxX(); x += 5) {
      ASSERT_EQ(PixelAt(m.adapter, x, y), 4) << x << "," << y;
    }
  }
}

TEST(ErrorHandler, AFailureBeforeAnyPictureWasStoredLeavesAClearScreen) {
  EditorMachine m(2, " ");
  m.gfx.Line(0, 0, 20, 20, 1);
  HandleError(m.editor, 5);  // screenStore was never filled
  EXPECT_EQ(m.adapter.mode, 2);
  EXPECT_EQ(PixelAt(m.adapter, 10, 10), 0);
  EXPECT_EQ(PixelAt(m.adapter, 320, 100), 1);  // the cursor
}

}  // namespace
}  // namespace vellamor
