// Start-up: the mode menu and the editor state of each mode.
#include <gtest/gtest.h>

#include "platform/palette_tables.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::RunKeys;
using support::TempFolder;
using support::TextRow;

TEST(ModeMenu, ShowsRowsAndTextsInYellowOnBlue) {
  RunResult r = RunKeys("");
  EXPECT_EQ(r.adapter.mode, 0);
  EXPECT_EQ(TextRow(r.adapter, 5), "Select the screen mode:");
  const char* rows[] = {
      "1> CGA Low Resolution (320x200x4 of 16 in EGA)",
      "2> CGA High Resolution (640x200x2)",
      "3> EGA Low Resolution (320x200x16)",
      "4> EGA Medium Resolution (640x200x16)",
      "5> EGA High Resolution (640x350x16 of 64)",
      "6> VGA Low Resoulution (320x200x256 of 256k)",
  };
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(TextRow(r.adapter, 10 + i), std::string(22, ' ') + rows[i]) << "row " << 10 + i;
  }
  EXPECT_EQ(TextRow(r.adapter, 20),
            "      To read the manual, press Esc to go to the menu, and select option H.");
  for (int row : {1, 2, 3, 4, 6, 7, 8, 9, 16, 17, 18, 19, 21, 22, 23, 24, 25}) {
    EXPECT_EQ(TextRow(r.adapter, row), "") << "row " << row;
  }
  // Every cell is yellow (14) on blue (1), the blank ones too.
  for (std::size_t i = 1; i < r.adapter.textMemory.size(); i += 2) {
    ASSERT_EQ(r.adapter.textMemory[i], 0x1E) << "cell " << i / 2;
  }
}

TEST(ModeMenu, IgnoresKeysOtherThanTheSixDigits) {
  RunResult before = RunKeys("");
  RunResult after = RunKeys("x0790{Esc}{Enter}{F1}{Up}");
  EXPECT_EQ(after.adapter.mode, 0);
  EXPECT_EQ(after.adapter.textMemory, before.adapter.textMemory);
  // The digit after them still chooses a mode.
  EXPECT_EQ(RunKeys("x0{Esc}3").adapter.mode, 7);
}

struct ModeCase {
  char digit;
  int screenMode, modeChoice, maxX, maxY, maxColour, markColour, cursorX, cursorY;
  std::vector<std::int32_t> paletteValues;  // empty: not checked here
};

void PrintTo(const ModeCase& c, std::ostream* out) {
  *out << "digit " << c.digit;
}

class ModeStart : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeStart, SetsTheModeFieldsAndShowsTheCursorAtTheCentre) {
  const ModeCase& m = GetParam();
  RunResult r = RunKeys(std::string(1, m.digit));
  const EditorState& s = r.state;
  EXPECT_EQ(r.adapter.mode, m.screenMode);
  EXPECT_EQ(s.ScreenMode(), m.screenMode);
  EXPECT_EQ(static_cast<int>(s.Mode().colourClass), m.modeChoice);
  EXPECT_EQ(s.MaxX(), m.maxX);
  EXPECT_EQ(s.MaxY(), m.maxY);
  EXPECT_EQ(s.MaxColour(), m.maxColour);
  EXPECT_EQ(s.Mode().markColour, m.markColour);
  EXPECT_EQ(s.drawColour, m.markColour);
  EXPECT_EQ(s.cursorX, m.cursorX);
  EXPECT_EQ(s.cursorY, m.cursorY);
  EXPECT_EQ(s.stepSize, 10);
  EXPECT_EQ(s.undoReady, 0);
  EXPECT_EQ(s.lineMode, ChainKind::kNone);
  if (!m.paletteValues.empty()) {
    EXPECT_EQ(s.paletteValues, m.paletteValues);
  }
  // The screen is black but for the cursor pixel, drawn in markColour.
  for (int y = 0; y <= m.maxY; ++y) {
    for (int x = 0; x <= m.maxX; ++x) {
      int expected = (x == m.cursorX && y == m.cursorY) ? m.markColour : 0;
      ASSERT_EQ(support::PixelAt(r.adapter, x, y), expected) << x << "," << y;
    }
  }
  // The buffers have the capacities the screen files rely on.
  const auto cells = static_cast<std::size_t>(s.Mode().imageCells) + 1;
  EXPECT_EQ(s.screenStore.CellCount(), cells);
  EXPECT_EQ(s.clipImage.CellCount(), cells);
  EXPECT_EQ(s.cursorImage.CellCount(), 11u);
}

std::vector<std::int32_t> Identity16() {
  std::vector<std::int32_t> v;
  for (int i = 0; i < 16; ++i) v.push_back(i);
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    AllModes, ModeStart,
    ::testing::Values(ModeCase{'1', 1, 1, 319, 199, 3, 3, 160, 100, {0, 11, 13, 15}},
                      ModeCase{'2', 2, 2, 639, 199, 1, 1, 320, 100, {0, 1}},
                      ModeCase{'3', 7, 3, 319, 199, 15, 15, 160, 100, Identity16()},
                      ModeCase{'4', 8, 3, 639, 199, 15, 15, 320, 100, Identity16()},
                      ModeCase{'5', 9, 4, 639, 349, 15, 15, 320, 174, Identity16()},
                      ModeCase{'6', 13, 6, 319, 199, 255, 15, 160, 100, {}}));

TEST(ModeStart, ShowsTheModesOwnDefaultColoursNotPaletteValues) {
  // Mode 2's paletteValues say attribute 1 is colour 1, but start-up leaves the
  // adapter's default (bright white) in place.
  RunResult r = RunKeys("2");
  EXPECT_EQ(r.adapter.paletteRegisters[1], 15u);
  // markColour was made black for the grid and cursor, then the palette was reset.
  RunResult r1 = RunKeys("1");
  EXPECT_EQ(r1.adapter.paletteRegisters[3], 15u);
}

TEST(ModeStart, BuffersHoldTheMarkerGridAndTheCursorPixel) {
  support::EditorMachine m(3);
  // Put the grid on a black screen at (0, 0): lines every 7 pixels in markColour.
  m.gfx.Put(0, 0, m.state.gridImage, PutAction::kXor);
  EXPECT_EQ(support::PixelAt(m.adapter, 0, 0), 15);
  EXPECT_EQ(support::PixelAt(m.adapter, 49, 7), 15);
  EXPECT_EQ(support::PixelAt(m.adapter, 14, 30), 15);
  EXPECT_EQ(support::PixelAt(m.adapter, 1, 1), 0);
  EXPECT_EQ(support::PixelAt(m.adapter, 50, 0), 0);
  const std::size_t grid[] = {103, 103, 206, 411, 820, 411};
  for (int digit = 1; digit <= 5; ++digit) {
    support::EditorMachine d(digit);
    EXPECT_EQ(d.state.gridImage.CellCount(), grid[digit - 1]) << "digit " << digit;
    EXPECT_EQ(d.state.zoomImage.CellCount(), grid[digit - 1]) << "digit " << digit;
  }
}

TEST(VgaStart, LoadsTheDefaultPaletteFile) {
  TempFolder dir;
  RunResult r = RunKeys("6", dir.Path());
  const auto& dac = DefaultDac();
  ASSERT_EQ(r.state.rgbValues.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    const auto& c = dac[static_cast<std::size_t>(i)];
    EXPECT_EQ(r.state.rgbValues[static_cast<std::size_t>(i)][0], c[0]) << i;
    EXPECT_EQ(r.state.rgbValues[static_cast<std::size_t>(i)][2], c[2]) << i;
    EXPECT_EQ(r.state.paletteValues[static_cast<std::size_t>(i)], c[0] + 256 * c[1] + 65536 * c[2]);
    EXPECT_EQ(r.adapter.dac[static_cast<std::size_t>(i)], c) << i;
  }
  EXPECT_EQ(r.bells, 0);
}

TEST(VgaStart, WithoutThePaletteFileSaysSoAndGoesOnBlack) {
  TempFolder dir, emptyData;
  // The run stops at the key wait of the message.
  RunResult waiting = RunKeys("6", dir.Path(), emptyData.Path());
  EXPECT_EQ(waiting.adapter.mode, 13);
  EXPECT_EQ(TextRow(waiting.adapter, 1), "File not found.");
  EXPECT_EQ(TextRow(waiting.adapter, 2), "Press any key...");
  EXPECT_EQ(waiting.bells, 1);

  RunResult after = RunKeys("6 ", dir.Path(), emptyData.Path());
  EXPECT_EQ(after.state.ScreenMode(), 13);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(after.adapter.dac[static_cast<std::size_t>(i)], (Rgb6{0, 0, 0})) << i;
    EXPECT_EQ(after.state.paletteValues[static_cast<std::size_t>(i)], 0);
  }
  // The message is gone: the screen is black but for the cursor.
  int lit = 0;
  for (std::uint8_t p : after.adapter.pixels) lit += p != 0;
  EXPECT_EQ(lit, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "Vellamor.pal"));
}

TEST(VgaStart, ReadsThePaletteFileOfTheWorkingFolderFirst) {
  TempFolder dir;
  std::vector<std::uint8_t> bytes =
      support::ReadBytes(std::filesystem::path(VELLAMOR_STAGED_DATA) / "Vellamor.pal");
  ASSERT_EQ(bytes.size(), 2576u);
  // Colour 1 becomes (63, 0, 0) in the file's colour table.
  const std::size_t rgb1 = 16 + 4 * 256 + 6;
  bytes[rgb1] = 63;
  bytes[rgb1 + 2] = 0;
  bytes[rgb1 + 4] = 0;
  support::WriteBytes(dir / "vellamor.PAL", bytes);  // found whatever the case
  RunResult r = RunKeys("6", dir.Path());
  EXPECT_EQ(r.adapter.dac[1], (Rgb6{63, 0, 0}));
  EXPECT_EQ(r.state.paletteValues[1], 63);
}

TEST(VgaStart, APaletteFileOfAnotherModeIsRefused) {
  TempFolder dir;
  std::vector<std::uint8_t> bytes(32, 0);
  bytes[0] = 1;  // written in mode 1
  support::WriteBytes(dir / "Vellamor.pal", bytes);
  RunResult waiting = RunKeys("6", dir.Path());
  // 40 columns on this screen: the message wraps.
  EXPECT_EQ(TextRow(waiting.adapter, 1), "This palette is not comatible with the c");
  EXPECT_EQ(TextRow(waiting.adapter, 2), "urrent mode.");
  EXPECT_EQ(TextRow(waiting.adapter, 3), "Press any key...");
  RunResult after = RunKeys("6 ", dir.Path());
  EXPECT_EQ(after.state.paletteValues[7], 0);
  EXPECT_EQ(after.state.cursorX, 160);
}

// A load never deletes anything: an empty file counts as missing and stays.
TEST(VgaStart, AnEmptyPaletteFileCountsAsMissingAndStays) {
  TempFolder dir;
  support::WriteBytes(dir / "Vellamor.pal", {});
  RunResult waiting = RunKeys("6", dir.Path());
  EXPECT_EQ(TextRow(waiting.adapter, 1), "File not found.");
  ASSERT_TRUE(std::filesystem::exists(dir / "Vellamor.pal"));
  EXPECT_EQ(std::filesystem::file_size(dir / "Vellamor.pal"), 0u);
}

TEST(VgaStart, AFileErrorIsReportedAndStartUpGoesOn) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "Vellamor.pal");  // not a file
  RunResult waiting = RunKeys("6", dir.Path());
  EXPECT_EQ(TextRow(waiting.adapter, 1), "Bad file name.");
  EXPECT_EQ(TextRow(waiting.adapter, 2), "Press a key");
  RunResult after = RunKeys("6 {Right}", dir.Path());
  EXPECT_EQ(after.state.cursorX, 170);
  EXPECT_EQ(after.state.stepSize, 10);
}

}  // namespace
}  // namespace vellamor
