// Palette files: the sizes and fields of a save, replace and merge, and screen files
// read as palettes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/main_menu.h"
#include "files/palette_files.h"
#include "platform/errors.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using support::EditorMachine;
using support::ReadBytes;
using support::TempFolder;
using support::WriteBytes;

// Fields are little-endian and signed: bytes FF FF give -1, not 65535. Reading through at() makes
// a file that is too short throw instead of reading past its end.
int Int16At(const Bytes& b, std::size_t at) {
  return static_cast<std::int16_t>(b.at(at) | (b.at(at + 1) << 8));
}

// The bytes are gathered in an unsigned value so that shifting the top byte by 24 cannot overflow
// a signed int; the last cast brings the sign back.
std::int32_t Int32At(const Bytes& b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b.at(at + i)) << (8 * i);
  return static_cast<std::int32_t>(v);
}

// Stores the low byteCount bytes of value, lowest first. The buffer must already be long enough,
// since at() throws and nothing grows it.
void PutInt(Bytes& b, std::size_t at, int byteCount, std::int64_t value) {
  for (int i = 0; i < byteCount; ++i) {
    b.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

// The digit selects the mode when the machine starts, screenMode is what the file's first field
// must say, and size is the whole file: 16 header bytes plus 4 per palette entry. Mode 1 gives 16
// + 4 * 4 = 32; mode 13 adds 256 colours of 6 bytes, 16 + 1024 + 1536 = 2576.
struct SizeCase {
  int digit;
  int screenMode;
  std::size_t size;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
  *out << "digit " << c.digit;
}

class PaletteFileSave : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PaletteFileSave, HoldsTheHeaderAndTheColoursOnly) {
  TempFolder dir;
  EditorMachine m(GetParam().digit, "DCOLOURS{Enter}", dir.Path());
  // The save is complete before this throw: the script runs out only when the menu, drawn again,
  // asks for another key.
  EXPECT_THROW(MainMenu(m.editor), ProgramEnd);
  const Bytes file = ReadBytes(dir / "COLOURS.PAL");
  // Fatal on purpose, because the offsets read below hold only for a file of this size.
  ASSERT_EQ(file.size(), GetParam().size);
  const EditorState& s = m.state;
  EXPECT_EQ(Int16At(file, 0), GetParam().screenMode);
  EXPECT_EQ(Int16At(file, 2), s.MaxX());
  EXPECT_EQ(Int16At(file, 4), s.MaxY());
  EXPECT_EQ(Int16At(file, 6), s.MaxColour());
  EXPECT_EQ(Int16At(file, 8), static_cast<int>(s.Mode().colourClass));
  EXPECT_EQ(Int16At(file, 10), s.cursorX);
  EXPECT_EQ(Int16At(file, 12), s.cursorY);
  EXPECT_EQ(Int16At(file, 14), s.Mode().imageCells);
  for (std::size_t i = 0; i < s.paletteValues.size(); ++i) {
    EXPECT_EQ(Int32At(file, 16 + 4 * i), s.paletteValues[i]) << i;
  }
  if (s.ScreenMode() == 13) {
    for (std::size_t i = 0; i < 256; ++i) {
      for (std::size_t k = 0; k < 3; ++k) {
        // The colour table follows the 256 four-byte entries, so it starts at 16 + 1024 = 1040.
        // Each component takes two bytes: blue of colour 2 lies at 1040 + 12 + 4 = 1056.
        EXPECT_EQ(Int16At(file, 1040 + 6 * i + 2 * k), s.rgbValues[i][k]) << i << "/" << k;
      }
    }
  }
  EXPECT_EQ(m.con.CursorRow(), 13);  // the menu was drawn again: nothing printed
}

INSTANTIATE_TEST_SUITE_P(EveryMode, PaletteFileSave,
                         ::testing::Values(SizeCase{1, 1, 32}, SizeCase{2, 2, 24},
                                           SizeCase{3, 7, 80}, SizeCase{4, 8, 80},
                                           SizeCase{5, 9, 80}, SizeCase{6, 13, 2576}));

TEST(PaletteFileSave, AFreshMode1PaletteHoldsTheStartColours) {
  TempFolder dir;
  WriteBytes(dir / "START.PAL", Bytes(5000, 0x77));  // replaced whole, not overwritten
  EditorMachine m(1, "DSTART{Enter}", dir.Path());
  EXPECT_THROW(MainMenu(m.editor), ProgramEnd);
  const Bytes file = ReadBytes(dir / "START.PAL");
  ASSERT_EQ(file.size(), 32u);
  EXPECT_EQ(Int32At(file, 16), 0);
  EXPECT_EQ(Int32At(file, 20), 11);
  EXPECT_EQ(Int32At(file, 24), 13);
  EXPECT_EQ(Int32At(file, 28), 15);
}

TEST(PaletteFileSave, KeepsADottedNameAndCancelsOnAnEmptyOne) {
  TempFolder dir;
  // The first D writes a mode-2 file, 16 + 2 * 4 = 24 bytes, with no .PAL added to the dotted
  // name. The second gets an empty name and must add no entry to the folder.
  EditorMachine m(2, "Dmy.colours{Enter}D{Enter}", dir.Path());
  EXPECT_THROW(MainMenu(m.editor), ProgramEnd);
  EXPECT_EQ(fs::file_size(dir / "my.colours"), 24u);
  std::size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(dir.Path())) entries += entry.exists();
  EXPECT_EQ(entries, 1u);
}

// A mode-1 palette file of the given four entries.
Bytes Mode1Palette(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  // Only the mode number and the entries are filled in; the other header fields stay 0, and the
  // loads below still take the file.
  Bytes file(32, 0);
  PutInt(file, 0, 2, 1);
  const std::int32_t entries[] = {a, b, c, d};
  for (std::size_t i = 0; i < 4; ++i) PutInt(file, 16 + 4 * i, 4, entries[i]);
  return file;
}

TEST(PaletteFileLoad, MergeKeepsZeroEntriesAndReplaceTakesThem) {
  TempFolder dir;
  WriteBytes(dir / "SOME.PAL", Mode1Palette(5, 6, 0, 7));
  EditorMachine merged(1, "FSOME{Enter}", dir.Path());
  EXPECT_THROW(MainMenu(merged.editor), ProgramEnd);
  // Entry 2 is 0 in the file, so the merge leaves the start colour 13 there.
  EXPECT_EQ(merged.state.paletteValues, (std::vector<std::int32_t>{5, 6, 13, 7}));

  // A second machine starts from the fresh palette again, so the 0 expected at entry 2 can come
  // only from the file.
  EditorMachine replaced(1, "ESOME{Enter}", dir.Path());
  EXPECT_THROW(MainMenu(replaced.editor), ProgramEnd);
  EXPECT_EQ(replaced.state.paletteValues, (std::vector<std::int32_t>{5, 6, 0, 7}));
}

TEST(PaletteFileLoad, Mode13MergesEachTableByItsOwnTest) {
  TempFolder dir;
  EditorMachine m(6, "FMIX{Enter}", dir.Path());
  m.state.paletteValues[1] = 111;
  m.state.paletteValues[2] = 222;
  m.state.rgbValues[1] = {1, 2, 3};
  m.state.rgbValues[2] = {4, 5, 6};
  Bytes file(2576, 0);
  PutInt(file, 0, 2, 13);
  PutInt(file, 16 + 4 * 1, 4, 0x030201);  // entry 1: a value, but a black colour
  PutInt(file, 1040 + 6 * 2 + 4, 2, 9);   // colour 2: blue 9, but a value of 0
  WriteBytes(dir / "MIX.PAL", file);
  EXPECT_THROW(MainMenu(m.editor), ProgramEnd);
  EXPECT_EQ(m.state.paletteValues[1], 0x030201);
  EXPECT_EQ(m.state.rgbValues[1], (Rgb6{1, 2, 3}));
  EXPECT_EQ(m.state.paletteValues[2], 222);
  // The colour is taken as a whole once one component is not 0: red 4 and green 5 become 0 along
  // with the new blue.
  EXPECT_EQ(m.state.rgbValues[2], (Rgb6{0, 0, 9}));
}

TEST(PaletteFileLoad, AScreenFileNamedWithItsExtensionLoadsAsAPalette) {
  TempFolder dir;
  EditorMachine saver(1, "BPIC{Enter}", dir.Path());
  // Entries 1 to 3 all differ from a fresh palette's 11, 13 and 15, so the check after loading
  // cannot pass on start colours.
  saver.state.paletteValues = {0, 4, 0, 9};
  EXPECT_THROW(MainMenu(saver.editor), ProgramEnd);

  EditorMachine m(1, "EPIC.scn{Enter}", dir.Path());
  EXPECT_THROW(MainMenu(m.editor), ProgramEnd);
  EXPECT_EQ(m.state.paletteValues, (std::vector<std::int32_t>{0, 4, 0, 9}));
  // Without the extension the name means PIC.PAL, which does not exist.
  EditorMachine missing(1, "EPIC{Enter}", dir.Path());
  EXPECT_THROW(MainMenu(missing.editor), ProgramEnd);
  // The script ends while the message is still up; a redrawn menu would have wiped this row.
  EXPECT_EQ(support::TextRow(missing.adapter, 14), "File not found.");
  // A failed load must not leave an empty file behind under the name it looked for.
  EXPECT_FALSE(fs::exists(dir / "PIC.PAL"));
}

}  // namespace
}  // namespace vellamor
