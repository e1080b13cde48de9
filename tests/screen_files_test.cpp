// Screen files: the layout byte for byte in every mode, the round trip through the
// menu, the name rule, the loader's own messages, the progress figure, damaged
// files, and saves that fail on the disk without harming the previous file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/cursor.h"
#include "files/main_menu.h"
#include "files/screen_files.h"
#include "platform/errors.h"
#include "tests/editor_fixture.h"
#include "tests/ordinary_user.h"

namespace vellamor {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using support::EditorMachine;
using support::OrdinaryUser;
using support::PixelAt;
using support::ReadBytes;
using support::RunKeys;
using support::TempFolder;
using support::TextRow;
using support::WriteBytes;

// Joins two bytes, low byte first. The cast to int16_t brings the sign back, so D4 FE reads as
// 0xFED4, which is -300. at() throws on a file that is too short instead of reading past its end.
int Int16At(const Bytes& b, std::size_t at) {
  return static_cast<std::int16_t>(b.at(at) | (b.at(at + 1) << 8));
}

// Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not shift
// into the sign bit of an int.
std::int32_t Int32At(const Bytes& b, std::size_t at) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b.at(at)) |
                                   (static_cast<std::uint32_t>(b.at(at + 1)) << 8) |
                                   (static_cast<std::uint32_t>(b.at(at + 2)) << 16) |
                                   (static_cast<std::uint32_t>(b.at(at + 3)) << 24));
}

// Overwrites two bytes in place, low byte first, and never grows the buffer: 999 becomes E7 03,
// and -1 becomes FF FF.
void PutInt16(Bytes& b, std::size_t at, int value) {
  b.at(at) = static_cast<std::uint8_t>(value);
  b.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

// The directory order is unspecified, so a comparison with a list is steady only for a folder of
// one file. That is enough to show that a save left no second file behind.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Row and column count from 1. A cell takes two bytes and the attribute is the second, so row 1,
// column 1 is at index 1 and row 2, column 1 at 2 * kTextColumns + 1.
int AttributeAt(const AdapterState& a, int row, int column) {
  return a.textMemory[static_cast<std::size_t>(((row - 1) * kTextColumns + column - 1) * 2 + 1)];
}

// Something in every colour the mode has, a moved cursor, and colours of the user's;
// screenStore holds the picture as the menu will capture it.
void DrawPicture(EditorMachine& m) {
  EditorState& s = m.state;
  // The toggles come in pairs. The first pair encloses the drawing and the move, so the cursor is
  // put back at its new place; the second encloses the capture. Their even number leaves the
  // cursor as shown or hidden as it was.
  ToggleCursor(m.editor);
  // Forty boxes to a row, each 6 pixels wide and 7 apart: colour 45 starts at x = 5 * 7 = 35, y =
  // 1 * 30 = 30. In mode 13 the seventh row starts at y = 180 and runs to 205, past the last
  // screen row, 199.
  for (int c = 1; c <= s.MaxColour(); ++c) {
    m.gfx.Line(c % 40 * 7, c / 40 * 30, c % 40 * 7 + 5, c / 40 * 30 + 25, c, LineKind::kFilledBox);
  }
  // The diagonal puts the highest colour into both the first and the last pixel, so a shift or a
  // cut at either end of the image shows.
  m.gfx.Line(0, 0, s.MaxX(), s.MaxY(), s.MaxColour());
  s.cursorX = 33;
  s.cursorY = 44;
  ToggleCursor(m.editor);
  // Entry 0 keeps its value. Outside mode 13, multiplying by 5 modulo 16 gives every other entry
  // its own non-zero value: 5, 10, 15 in mode 1. An entry stored in the wrong place is then
  // noticed.
  for (int i = 1; i <= s.MaxColour(); ++i) {
    auto& value = s.paletteValues[static_cast<std::size_t>(i)];
    value = s.ScreenMode() == 13 ? 0 : (i * 5) % 16;
  }
  // The components stay within 0 to 63 and mostly differ from one another, so swapped ones are
  // noticed: entry 70 gets 6, 210 % 64 = 18 and 63 - 6 = 57.
  if (s.ScreenMode() == 13) {
    for (int i = 0; i < 256; ++i) {
      s.rgbValues[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i % 64),
                                                  static_cast<std::uint8_t>((i * 3) % 64),
                                                  static_cast<std::uint8_t>(63 - i % 64)};
    }
  }
  ToggleCursor(m.editor);
  m.gfx.Capture(0, 0, s.MaxX(), s.MaxY(), s.screenStore);
  ToggleCursor(m.editor);
}

// --- Layout ----------------------------------------------------------------------

struct ModeCase {
  // The key that picks the mode, which is not the mode number: digit 3 gives screen mode 7.
  int digit;
  int screenMode, maxX, maxY, maxColour, modeChoice;
  // The highest cell index, not the count: the image block holds imageCells + 1 cells of 8 bytes.
  std::int32_t imageCells;
  // Offset of the one byte between the colour data and the image: 16 + 4 * (maxColour + 1), or 32
  // in mode 1. Mode 13 adds 256 * 6 bytes of RGB values: 16 + 1024 + 1536 = 2576.
  std::size_t gapByte;  // P
  std::size_t fileSize;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter, in place of a dump of its bytes.
void PrintTo(const ModeCase& c, std::ostream* out) {
  *out << "digit " << c.digit;
}

class ScreenFileLayout : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ScreenFileLayout, SavedFieldsSitAtTheirOffsets) {
  const ModeCase& c = GetParam();
  TempFolder dir;
  // The keys choose B for save, type the name and leave the menu with Esc, so MainMenu returns
  // normally. Tests that omit the Esc run out of keys in the menu and expect ProgramEnd instead.
  EditorMachine m(c.digit, "BPIC{Enter}{Esc}", dir.Path());
  DrawPicture(m);
  const EditorState s = m.state;  // leaving the menu rebuilds mode 13's paletteValues
  MainMenu(m.editor);

  const Bytes file = ReadBytes(dir / "PIC.scn");
  // This has to stop the test on a wrong size: the gap byte and the image below are reached
  // without bounds checks.
  ASSERT_EQ(file.size(), c.fileSize);
  EXPECT_EQ(Int16At(file, 0), c.screenMode);
  EXPECT_EQ(Int16At(file, 2), c.maxX);
  EXPECT_EQ(Int16At(file, 4), c.maxY);
  EXPECT_EQ(Int16At(file, 6), c.maxColour);
  EXPECT_EQ(Int16At(file, 8), c.modeChoice);
  EXPECT_EQ(Int16At(file, 10), 33);
  EXPECT_EQ(Int16At(file, 12), 44);
  // imageCells went in as 32 bits; the palette block then took its upper half.
  EXPECT_EQ(Int16At(file, 14), c.imageCells);
  // Four bytes an entry from offset 16. In mode 1 the four entries fill 16 to 31, which leaves 32
  // as the gap byte.
  for (int i = 0; i <= c.maxColour; ++i) {
    EXPECT_EQ(Int32At(file, 16 + 4 * static_cast<std::size_t>(i)),
              s.paletteValues[static_cast<std::size_t>(i)])
        << "entry " << i;
  }
  // The RGB block starts after 256 palette entries, at 16 + 1024 = 1040. Each entry is three
  // 16-bit numbers, so the last component of entry 255 sits at 1040 + 1530 + 4 = 2574, just before
  // the gap byte at 2576.
  if (c.screenMode == 13) {
    for (std::size_t i = 0; i < 256; ++i) {
      for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(Int16At(file, 1040 + 6 * i + 2 * k), s.rgbValues[i][k]) << i << "/" << k;
      }
    }
  }
  // The whole buffer follows one byte after the colour data.
  EXPECT_EQ(file[c.gapByte], 0);
  const Bytes image(file.begin() + static_cast<std::ptrdiff_t>(c.gapByte + 1), file.end());
  EXPECT_EQ(image, s.screenStore.bytes);
}

// GoogleTest wants unique names of letters, digits and underscores; the screen mode differs in
// every row of the table.
std::string ModeCaseName(const ::testing::TestParamInfo<ModeCase>& param) {
  return "Mode" + std::to_string(param.param.screenMode);
}

// The sizes follow from the other columns as gapByte + 1 + 8 * (imageCells + 1). Mode 1: 32 + 1 +
// 8 * 2049 = 16425. Mode 13: 2576 + 1 + 8 * 8193 = 68121.
INSTANTIATE_TEST_SUITE_P(EveryMode, ScreenFileLayout,
                         ::testing::Values(ModeCase{1, 1, 319, 199, 3, 1, 2048, 32, 16425},
                                           ModeCase{2, 2, 639, 199, 1, 2, 2048, 24, 16417},
                                           ModeCase{3, 7, 319, 199, 15, 3, 4096, 80, 32857},
                                           ModeCase{4, 8, 639, 199, 15, 3, 8192, 80, 65625},
                                           ModeCase{5, 9, 639, 349, 15, 4, 16384, 80, 131161},
                                           ModeCase{6, 13, 319, 199, 255, 6, 8192, 2576, 68121}),
                         ModeCaseName);

TEST(ScreenFileLayout, TheMode1ImageBlockStartsAt33) {
  TempFolder dir;
  EditorMachine m(1, "BPIC{Enter}", dir.Path());
  m.gfx.SetPixel(0, 0, 3);  // the top-left pixel is the top bits of the first data byte
  EXPECT_THROW(MainMenu(m.editor), ProgramEnd);
  const Bytes file = ReadBytes(dir / "PIC.scn");
  ASSERT_EQ(file.size(), 16425u);
  EXPECT_EQ(file[32], 0);
  EXPECT_EQ(Int16At(file, 33), 640);  // 320 pixels of 2 bits
  EXPECT_EQ(Int16At(file, 35), 200);
  // The width and height words take bytes 33 to 36, so pixel data begins at 37. Colour 3 in the
  // two top bits is binary 11000000.
  EXPECT_EQ(file[37], 0xC0);
}

TEST(ScreenFileSave, ReplacesALongerFileOfTheSameNameWhole) {
  TempFolder dir;
  // Longer than the new file and filled with a non-zero byte, so both a tail left behind and a gap
  // byte that was never written would show.
  WriteBytes(dir / "PIC.scn", Bytes(200000, 0x5A));
  EditorMachine m(1, "BPIC{Enter}", dir.Path());
  EXPECT_THROW(MainMenu(m.editor), ProgramEnd);
  const Bytes file = ReadBytes(dir / "PIC.scn");
  EXPECT_EQ(file.size(), 16425u);
  EXPECT_EQ(file[32], 0);
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"PIC.scn"});
}

TEST(ScreenFileSave, AnEmptyNameWritesNothing) {
  TempFolder dir;
  // The two typed blanks count as no name at all.
  EditorMachine m(1, "{Space}{Space}{Enter}", dir.Path());
  m.con.SetColour(15);
  SaveScreenFile(m.editor);
  EXPECT_TRUE(fs::is_empty(dir.Path()));
  // The counter moves with the image cells written, so zero shows that no writing began.
  EXPECT_EQ(m.state.screenFileProgress.saving, 0);
}

// --- Round trip ------------------------------------------------------------------

class ScreenFileRoundTrip : public ::testing::TestWithParam<int> {};

// The second machine starts fresh and draws nothing, so the drawn picture, the user's palette and
// the moved cursor can reach it only through the file.
TEST_P(ScreenFileRoundTrip, SaveLoadEscRestoresPicturePaletteAndCursor) {
  const int digit = GetParam();
  TempFolder dir;
  EditorMachine saved(digit, "BART{Enter}{Esc}", dir.Path());
  DrawPicture(saved);
  MainMenu(saved.editor);

  // The lower-case c shows that the menu takes its letters in either case.
  EditorMachine loaded(digit, "cART{Enter}{Esc}", dir.Path());
  MainMenu(loaded.editor);
  EXPECT_EQ(loaded.adapter.mode, saved.adapter.mode);
  EXPECT_EQ(loaded.adapter.pixels, saved.adapter.pixels);
  EXPECT_EQ(loaded.state.cursorX, 33);
  EXPECT_EQ(loaded.state.cursorY, 44);
  EXPECT_EQ(loaded.state.paletteValues, saved.state.paletteValues);
  EXPECT_EQ(loaded.state.rgbValues, saved.state.rgbValues);
  EXPECT_EQ(loaded.adapter.paletteRegisters, saved.adapter.paletteRegisters);
  EXPECT_EQ(loaded.adapter.dac, saved.adapter.dac);
  EXPECT_EQ(loaded.state.screenStore.bytes, saved.state.screenStore.bytes);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ScreenFileRoundTrip, ::testing::Values(1, 2, 3, 4, 5, 6));

TEST(ScreenFileRoundTrip, ThroughTheWholeProgram) {
  TempFolder dir;
  // A box in mode 3, the cursor moved, saved, then a new picture loaded over it.
  const std::string draw = "3B{Right*3}{Down*2}{Enter}{Left}";
  // The reference run stops before the menu. The second run repeats the same keys and saves; the
  // third moves elsewhere and draws a dot first, so a load that did nothing would not match.
  RunResult drawn = RunKeys(draw, dir.Path());
  RunKeys(draw + "{Esc}BBOX{Enter}{Esc}", dir.Path());
  RunResult back = RunKeys("3{Up*5}D{Esc}CBOX{Enter}{Esc}", dir.Path());
  EXPECT_EQ(back.adapter.pixels, drawn.adapter.pixels);
  EXPECT_EQ(back.state.cursorX, drawn.state.cursorX);
  EXPECT_EQ(back.state.cursorY, drawn.state.cursorY);
}

TEST(ScreenFileLoad, ThenClearKeepsThePaletteAndTheCursorButNotThePicture) {
  TempFolder dir;
  EditorMachine saved(1, "BART{Enter}{Esc}", dir.Path());
  DrawPicture(saved);
  MainMenu(saved.editor);

  // A is the menu's clear choice and also leaves the menu, so no Esc is needed for MainMenu to
  // return.
  EditorMachine loaded(1, "CART{Enter}A", dir.Path());
  MainMenu(loaded.editor);
  EXPECT_EQ(loaded.state.cursorX, 33);
  EXPECT_EQ(loaded.adapter.paletteRegisters, saved.adapter.paletteRegisters);
  int lit = 0;
  for (std::uint8_t p : loaded.adapter.pixels) lit += p != 0;
  EXPECT_EQ(lit, 1);  // the cursor alone
}

TEST(ScreenFileLoad, ThenSaveWritesTheLoadedPictureAgain) {
  TempFolder dir;
  EditorMachine saved(5, "BONE{Enter}{Esc}", dir.Path());
  DrawPicture(saved);
  MainMenu(saved.editor);
  // Load and save happen within one MainMenu call, so TWO is written from what the load left in
  // memory. The comparison covers the whole file, header and gap byte included.
  EditorMachine again(5, "CONE{Enter}BTWO{Enter}{Esc}", dir.Path());
  MainMenu(again.editor);
  EXPECT_EQ(ReadBytes(dir / "TWO.scn"), ReadBytes(dir / "ONE.scn"));
}

// --- The name rule -----------------------------------------------------------------

struct NameCase {
  const char* typed;
  const char* written;  // relative to the folder that holds the working folder
};

void PrintTo(const NameCase& c, std::ostream* out) {
  *out << c.typed;
}

class ScreenFileNames : public ::testing::TestWithParam<NameCase> {};

// A dot anywhere in the typed text suppresses the extension, even one in the folder part: ../PIC
// is written as PIC, without .scn.
TEST_P(ScreenFileNames, GetTheExtensionOnlyWithoutAnyDot) {
  TempFolder root;
  // The working folder lies one level down, so a name with .. still lands inside the temporary
  // folder.
  fs::create_directories(root / "work" / "sub");
  EditorMachine m(2, std::string("B") + GetParam().typed + "{Enter}", root / "work");
  EXPECT_THROW(MainMenu(m.editor), ProgramEnd);
  // file_size throws when the file is missing, so this checks the path as well as the full mode 2
  // size.
  EXPECT_EQ(fs::file_size(root / GetParam().written), 16417u);
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenFileNames,
                         ::testing::Values(NameCase{"PIC", "work/PIC.scn"},
                                           NameCase{"PIC.DAT", "work/PIC.DAT"},
                                           NameCase{"sub/PIC", "work/sub/PIC.scn"},
                                           NameCase{"../PIC", "PIC"},
                                           NameCase{"sub/../PIC", "work/PIC"}));

// --- The loader's own messages ------------------------------------------------------

TEST(ScreenFileLoad, AMissingFilePrintsFileNotFoundAndLeavesNothingBehind) {
  TempFolder dir;
  EditorMachine m(1, "CNOPE{Enter}", dir.Path());
  // A copy taken before the load, because a refused load has to leave the cursor and the palette
  // untouched.
  const EditorState before = m.state;
  EXPECT_THROW(MainMenu(m.editor), ProgramEnd);  // at the message's key wait
  EXPECT_EQ(TextRow(m.adapter, 13), "Enter the filename to load:NOPE");
  EXPECT_EQ(TextRow(m.adapter, 14), "File not found.");
  EXPECT_EQ(TextRow(m.adapter, 15), "Press any key...");
  EXPECT_EQ(AttributeAt(m.adapter, 14, 1), 12);
  EXPECT_EQ(AttributeAt(m.adapter, 15, 1), 15);
  EXPECT_EQ(m.backend.Bells(), 1);
  EXPECT_TRUE(fs::is_empty(dir.Path()));
  EXPECT_EQ(m.state.cursorX, before.cursorX);
  EXPECT_EQ(m.state.paletteValues, before.paletteValues);
}

// A load never deletes anything: an empty file counts as missing and stays.
TEST(ScreenFileLoad, AnExistingEmptyFileIsNotFoundAndStays) {
  TempFolder dir;
  WriteBytes(dir / "EMPTY.scn", {});
  RunResult r = RunKeys("1{Esc}CEMPTY{Enter}", dir.Path());
  EXPECT_EQ(TextRow(r.adapter, 14), "File not found.");
  // Stops here when the file is gone, since file_size on the next line would throw.
  ASSERT_TRUE(fs::exists(dir / "EMPTY.scn"));
  EXPECT_EQ(fs::file_size(dir / "EMPTY.scn"), 0u);
}

struct OtherModeCase {
  int fileMode;
  const char* line;
};

void PrintTo(const OtherModeCase& c, std::ostream* out) {
  *out << "file of mode " << c.fileMode;
}

class ScreenFileOtherMode : public ::testing::TestWithParam<OtherModeCase> {};

TEST_P(ScreenFileOtherMode, NamesTheModeToUseAndChangesNothing) {
  TempFolder dir;
  // Longer than a whole mode 1 file of 16425 bytes but shorter than a real one of mode 9 or 13.
  // The refusal therefore has to come from the mode field and not from the length.
  Bytes file(20000, 0);
  PutInt16(file, 0, GetParam().fileMode);
  WriteBytes(dir / "OTHER.scn", file);
  EditorMachine m(1, "COTHER{Enter}", dir.Path());
  // Gives the state values unlike the zeros in the file, so anything taken from it would show. It
  // also fills screenStore as the menu will, so the later comparison holds although the menu
  // captures again.
  DrawPicture(m);
  const EditorState before = m.state;
  EXPECT_THROW(MainMenu(m.editor), ProgramEnd);
  EXPECT_EQ(TextRow(m.adapter, 14), "This screen is not comatible with the current mode.");
  EXPECT_EQ(TextRow(m.adapter, 15), GetParam().line);
  EXPECT_EQ(TextRow(m.adapter, 16), "Press any key...");
  EXPECT_EQ(AttributeAt(m.adapter, 14, 1), 12);
  EXPECT_EQ(AttributeAt(m.adapter, 15, 1), 12);
  EXPECT_EQ(AttributeAt(m.adapter, 16, 1), 15);
  EXPECT_EQ(m.backend.Bells(), 1);
  EXPECT_EQ(m.state.cursorX, before.cursorX);
  EXPECT_EQ(m.state.cursorY, before.cursorY);
  EXPECT_EQ(m.state.paletteValues, before.paletteValues);
  EXPECT_EQ(m.state.screenStore.bytes, before.screenStore.bytes);
  EXPECT_EQ(ReadBytes(dir / "OTHER.scn"), file);
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenFileOtherMode,
                         ::testing::Values(OtherModeCase{8, "Please use EGA 640x200x16 mode."},
                                           OtherModeCase{3, "Please use a non-existant mode."},
                                           OtherModeCase{2, "Please use CGA 640x200x2 mode."},
                                           OtherModeCase{7, "Please use EGA 320x200x16 mode."},
                                           OtherModeCase{9, "Please use EGA 640x350x16/64 mode."},
                                           OtherModeCase{13,
                                                         "Please use VGA 320x200x256/256K mode."},
                                           OtherModeCase{-1, "Please use a non-existant mode."}));

// The saved file is altered field by field. maxX and modeChoice are ignored, so MaxX() stays 319
// and the colour class stays 1, while the cursor and the palette are taken as they stand.
TEST(ScreenFileLoad, OnlyTheModeFieldIsCheckedAndTheCursorComesFromTheFile) {
  TempFolder dir;
  EditorMachine saved(1, "BPIC{Enter}", dir.Path());
  EXPECT_THROW(MainMenu(saved.editor), ProgramEnd);
  Bytes file = ReadBytes(dir / "PIC.scn");
  PutInt16(file, 2, 999);     // maxX
  PutInt16(file, 8, 6);       // modeChoice
  PutInt16(file, 10, 5);      // cursorX
  PutInt16(file, 12, 7);      // cursorY
  PutInt16(file, 16 + 8, 0);  // paletteValues(2) = 0: replaced like any other entry
  WriteBytes(dir / "PIC.scn", file);

  EditorMachine m(1, "CPIC{Enter}{Esc}", dir.Path());
  MainMenu(m.editor);
  EXPECT_EQ(m.state.cursorX, 5);
  EXPECT_EQ(m.state.cursorY, 7);
  EXPECT_EQ(m.state.MaxX(), 319);
  EXPECT_EQ(static_cast<int>(m.state.Mode().colourClass), 1);
  EXPECT_EQ(m.state.paletteValues, (std::vector<std::int32_t>{0, 11, 0, 15}));
  EXPECT_EQ(PixelAt(m.adapter, 5, 7), 3);  // the cursor shows where the file put it
}

// --- The progress figure -------------------------------------------------------------

// The rest of row 20 from column 15.
std::string Figure(const EditorMachine& m) {
  // TextRow leaves out trailing blanks, so the row can be shorter than 14 characters, and substr
  // would then throw.
  const std::string row = TextRow(m.adapter, 20);
  return row.size() > 14 ? row.substr(14) : "";
}

TEST(ScreenFileProgress, TheLastFigureOfASaveAndTheCounterRunsOn) {
  TempFolder dir;
  EditorMachine m(1, "ONE{Enter}TWO{Enter}", dir.Path());
  // SaveScreenFile is called without the menu, so the test itself sets text mode and puts the
  // prompt on row 13, clear of the figure on row 20.
  m.gfx.SetMode(0);
  m.con.Locate(13, 1);
  SaveScreenFile(m.editor);
  // Figures at cells 101, 202, ..., 2020 of 2048: the last is 98.63%, and no 100%.
  EXPECT_EQ(TextRow(m.adapter, 20).substr(0, 14), "Saving...     ");
  EXPECT_EQ(Figure(m), " 98.63%");
  // 2049 cells are counted and a figure appears at every 101st: 20 * 101 = 2020, which leaves 29.
  EXPECT_EQ(m.state.screenFileProgress.saving, 29);
  // The counter is not reset: the next save shows figures at cells 72, 173, ..., 1991.
  m.gfx.SetMode(0);
  m.con.Locate(13, 1);
  SaveScreenFile(m.editor);
  EXPECT_EQ(Figure(m), " 97.22%");
  // The second save starts from 29, so its first figure comes after 72 more cells. 29 + 2049 =
  // 2078, less 2020, leaves 58.
  EXPECT_EQ(m.state.screenFileProgress.saving, 58);
  EXPECT_EQ(m.state.screenFileProgress.loading, 0);
}

// A mode-1 screen file cut after the given number of image cells.
void WriteShortFile(const fs::path& path, std::size_t cells) {
  TempFolder scratch;
  EditorMachine m(1, "PIC{Enter}", scratch.Path());
  // SaveScreenFile writes what is in screenStore, so the screen has to be captured first.
  m.gfx.Capture(0, 0, 319, 199, m.state.screenStore);  // as the menu does
  SaveScreenFile(m.editor);
  Bytes file = ReadBytes(scratch / "PIC.scn");
  // 33 bytes come before the image in mode 1. 50 cells give 433 bytes, and 2049 give 16425, the
  // full length, so nothing is cut.
  file.resize(33 + 8 * cells);
  WriteBytes(path, file);
}

TEST(ScreenFileProgress, TheLastFigureOfALoadAndItsOwnCounterRunsOn) {
  TempFolder dir;
  WriteShortFile(dir / "PIC.scn", 2049);  // the whole file
  EditorMachine m(1, "PIC{Enter}PIC{Enter}", dir.Path());
  m.gfx.SetMode(0);
  m.con.Locate(13, 1);
  LoadScreenFile(m.editor);
  // Figures at cells 101, 202, ..., 2020 of 2048 in the number pattern: the last is
  // 98.63%, with columns 11 to 14 blank, and no 100%.
  EXPECT_EQ(TextRow(m.adapter, 20), "Loading..." + std::string(4, ' ') + " 98.63%");
  EXPECT_EQ(AttributeAt(m.adapter, 20, 15), 15);
  // The same sum as for a save, kept in a counter of its own: 2049 cells less 2020 leaves 29, and
  // the second load ends at 58 while the saving counter stays 0.
  EXPECT_EQ(m.state.screenFileProgress.loading, 29);
  m.gfx.SetMode(0);
  m.con.Locate(13, 1);
  LoadScreenFile(m.editor);
  EXPECT_EQ(Figure(m), " 97.22%");
  EXPECT_EQ(m.state.screenFileProgress.loading, 58);
  EXPECT_EQ(m.state.screenFileProgress.saving, 0);
}

// --- Damaged files -----------------------------------------------------------------

TEST(ScreenFileDamage, AShortFileGivesTheHandlersMessageAndThePictureBack) {
  TempFolder dir;
  WriteShortFile(dir / "CUT.scn", 50);
  RunResult r = RunKeys("1{Esc}CCUT{Enter}", dir.Path());
  EXPECT_EQ(r.adapter.mode, 0);
  // The whole file is checked before anything is taken from it or printed.
  EXPECT_EQ(TextRow(r.adapter, 14), "Error # 62");
  EXPECT_EQ(TextRow(r.adapter, 15), "Press a key");
  // No progress text on row 20 means that the length was checked before the image loop began.
  EXPECT_EQ(TextRow(r.adapter, 20), "");
  // The blank answers the key wait. Right then moves the cursor from 160 to 170, which only a
  // running main loop can do.
  RunResult after = RunKeys("1{Esc}CCUT{Enter} {Right}", dir.Path());
  EXPECT_EQ(after.adapter.mode, 1);
  EXPECT_FALSE(after.ended);
  EXPECT_EQ(after.state.cursorX, 170);  // the main loop runs again
}

TEST(ScreenFileDamage, TinyFilesAndBrokenPicturesNeverCrash) {
  TempFolder dir;
  // One byte is less than even the 16-bit mode field.
  WriteBytes(dir / "ONE.scn", {1});
  WriteShortFile(dir / "BROKEN.scn", 2049);  // whole, until damaged below
  Bytes broken = ReadBytes(dir / "BROKEN.scn");
  // The length stays right and only values change, so a check of the size alone does not stop this
  // file. The width here was 640.
  PutInt16(broken, 33, 30000);  // a picture wider than the screen
  PutInt16(broken, 10, -300);   // and a cursor off it
  PutInt16(broken, 12, 20000);
  WriteBytes(dir / "BROKEN.scn", broken);
  for (const char* name : {"ONE", "BROKEN"}) {
    // The extra keys serve a load that stops at a message as well as one that succeeds: Esc
    // answers the key wait or leaves the menu, and the rest goes to the main loop.
    RunResult r = RunKeys(std::string("1{Esc}C") + name + "{Enter}{Esc} {Right}", dir.Path());
    EXPECT_EQ(r.adapter.mode, 1) << name;
    EXPECT_FALSE(r.ended) << name;
    EXPECT_GE(r.state.cursorX, 0) << name;
    EXPECT_LE(r.state.cursorX, 319) << name;
    EXPECT_LE(r.state.cursorY, 199) << name;
  }
}

// --- Disk faults -------------------------------------------------------------------

TEST(ScreenFileDiskFaults, AMissingFolderGivesPathNotFoundOnTheMenuScreen) {
  TempFolder dir;
  const std::string keys = "1D{Esc}Bnowhere/PIC{Enter}";
  RunResult r = RunKeys(keys, dir.Path());
  EXPECT_EQ(r.adapter.mode, 0);
  EXPECT_EQ(TextRow(r.adapter, 1), std::string(32, ' ') + "Vellamor Menu");
  // The message stands directly under the prompt on row 13: the save failed before any progress
  // text. Failures during or after the writing are expected on row 21, below the figure.
  EXPECT_EQ(TextRow(r.adapter, 14), "Path not found.");
  EXPECT_EQ(TextRow(r.adapter, 15), "Press a key");
  // After the key: the picture with its dot, the cursor, and the main loop.
  RunResult after = RunKeys(keys + " {Right}", dir.Path());
  EXPECT_EQ(after.adapter.mode, 1);
  // The dot drawn before the menu is still at 160, and the cursor has moved on to 170.
  EXPECT_EQ(PixelAt(after.adapter, 160, 100), 3);
  EXPECT_EQ(PixelAt(after.adapter, 170, 100), 3);
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

class ScreenFileFailedSave : public ::testing::Test {
 protected:
  // A mode-1 save of PIC.scn, stopped at the error handler's key wait.
  RunResult SaveOver(const fs::path& folder) { return RunKeys("1D{Esc}BPIC{Enter}", folder); }
  // Small enough for the 8k disk and the 4096-byte limit, and of a length and content that no
  // saved screen has, so even a partly replaced file is noticed.
  const Bytes previous_ = Bytes(3000, 0x42);
};

TEST_F(ScreenFileFailedSave, AFileSizeLimitLeavesThePreviousFile) {
  TempFolder dir;
  WriteBytes(dir / "PIC.scn", previous_);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // A mode 1 file needs 16425 bytes, so the save fails partway. Only the soft limit is lowered,
  // which lets any user raise it again afterwards.
  small.rlim_cur = 4096;
  // By default SIGXFSZ ends the process. When it is ignored, the write fails with an error that
  // the program can report.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  RunResult r = SaveOver(dir.Path());
  // The limit and the signal setting apply to the whole process, so they are put back before the
  // results are checked.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(TextRow(r.adapter, 21), "Disk is full.");
  EXPECT_EQ(TextRow(r.adapter, 22), "Press a key");
  EXPECT_EQ(ReadBytes(dir / "PIC.scn"), previous_);
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"PIC.scn"});
}

// A small tmpfs, mounted when the tests may mount (as the super-user).
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& at) : at_(at) {
    fs::create_directory(at_);
    // 8k holds the previous file but not the 16425 bytes of a new one. The mount fails without the
    // privilege for it, and the tests then skip.
    mounted_ = mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=8k") == 0;
  }
  ~SmallDisk() {
    // A lazy unmount detaches the disk even if something still has it open. The tests declare the
    // disk after its TempFolder, so it goes before the folder does.
    if (mounted_) umount2(at_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  bool MakeReadOnly() {
    return mount("tmpfs", at_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=8k") == 0;
  }

 private:
  fs::path at_;
  bool mounted_ = false;
};

TEST_F(ScreenFileFailedSave, AFullDiskLeavesThePreviousFile) {
  TempFolder root;
  SmallDisk disk(root / "disk");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  // Written after the mount, since a file put there earlier would be hidden beneath it.
  WriteBytes(root / "disk" / "PIC.scn", previous_);
  RunResult r = SaveOver(root / "disk");
  EXPECT_EQ(TextRow(r.adapter, 21), "Disk is full.");
  EXPECT_EQ(ReadBytes(root / "disk" / "PIC.scn"), previous_);
  // A partly written new file may not stay behind on the full disk either.
  EXPECT_EQ(Names(root / "disk"), std::vector<std::string>{"PIC.scn"});
}

TEST_F(ScreenFileFailedSave, AReadOnlyDiskLeavesThePreviousFile) {
  TempFolder root;
  SmallDisk disk(root / "disk");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small file system here";
  WriteBytes(root / "disk" / "PIC.scn", previous_);
  // The remount comes after the previous file is written, and the test stops if it fails, because
  // the disk would then still be writable.
  ASSERT_TRUE(disk.MakeReadOnly());
  RunResult r = SaveOver(root / "disk");
  EXPECT_EQ(TextRow(r.adapter, 21), "Disk write protected.");
  EXPECT_EQ(ReadBytes(root / "disk" / "PIC.scn"), previous_);
}

TEST_F(ScreenFileFailedSave, AWriteProtectedFolderLeavesThePreviousFile) {
  TempFolder dir;
  WriteBytes(dir / "PIC.scn", previous_);
  RunResult r;
  {
    // Permission bits do not hold back the super-user, so the save has to run as an ordinary user;
    // without one the test skips.
    const OrdinaryUser user(dir.Path());
    if (!user.Problem().empty()) GTEST_SKIP() << user.Problem();
    // Without write permission on the folder its files can still be read, but no entry can be
    // added, renamed or removed.
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    r = SaveOver(dir.Path());
    // Gives the folder its permissions back so that its contents can be removed when the test
    // ends.
    fs::permissions(dir.Path(), fs::perms::owner_all);
  }
  EXPECT_EQ(TextRow(r.adapter, 21), "Disk write protected.");
  EXPECT_EQ(ReadBytes(dir / "PIC.scn"), previous_);
}

// The folder may be written, so only the file's own permission stops the rename.
TEST_F(ScreenFileFailedSave, AReadOnlyFileInAWritableFolderIsNotReplaced) {
  TempFolder dir;
  WriteBytes(dir / "PIC.scn", previous_);
  RunResult r;
  {
    const OrdinaryUser user(dir.Path());
    if (!user.Problem().empty()) GTEST_SKIP() << user.Problem();
    // A rename needs write permission on the folder, not on the file it replaces, so the refusal
    // has to come from looking at the target file itself.
    fs::permissions(dir / "PIC.scn", fs::perms::owner_read);
    r = SaveOver(dir.Path());
    fs::permissions(dir / "PIC.scn", fs::perms::owner_read | fs::perms::owner_write);
  }
  EXPECT_EQ(TextRow(r.adapter, 21), "Disk write protected.");
  EXPECT_EQ(ReadBytes(dir / "PIC.scn"), previous_);
  // The folder was writable throughout, so a new file made beside the old one must be gone after
  // the refusal.
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"PIC.scn"});
}

}  // namespace
}  // namespace vellamor
