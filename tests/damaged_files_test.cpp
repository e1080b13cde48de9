// Damaged screen and palette files, and what the user had: values outside the
// adapter's range are reduced as the adapter takes them, a file that is short or
// damaged changes nothing, and a load never deletes a file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/colour_file_layout.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using support::ReadBytes;
using support::RunKeys;
using support::TempFolder;
using support::TextRow;
using support::WriteBytes;

void Put(Bytes& b, std::size_t at, int byteCount, std::int64_t value) {
  for (int i = 0; i < byteCount; ++i) {
    b.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

// A palette file of the menu digit's mode whose every palette value is value and, in
// the 256-colour mode, every colour component component.
Bytes PaletteFileOf(int digit, std::int64_t value, int component) {
  const ModeTableRow& mode = ModeOfDigit(digit);
  Bytes file = EncodePaletteFile(mode, 0, 0, {});
  for (int i = 0; i <= mode.maxColour; ++i)
    Put(file, 16 + 4 * static_cast<std::size_t>(i), 4, value);
  if (mode.HasColourTables()) {
    for (std::size_t k = 0; k < 256 * 3; ++k) Put(file, 16 + 4 * 256 + 2 * k, 2, component);
  }
  return file;
}

struct OutOfRangeCase {
  int digit;
  std::int64_t value;
  int component;
  const char* keysAfterLoad;  // what the campaign typed after loading the file
};

void PrintTo(const OutOfRangeCase& c, std::ostream* out) {
  *out << "digit " << c.digit << " component " << c.component << " value " << c.value;
}

class OutOfRangeValues : public ::testing::TestWithParam<OutOfRangeCase> {};

// Loaded, applied and edited in the chooser, every value stays in the adapter's range
// (the sanitizer builds catch any overflow on the way).
TEST_P(OutOfRangeValues, AreReducedAsTheAdapterTakesThem) {
  const OutOfRangeCase& c = GetParam();
  TempFolder dir;
  WriteBytes(dir / "JUNK.PAL", PaletteFileOf(c.digit, c.value, c.component));
  const std::string keys = std::to_string(c.digit) + "{Esc}EJUNK{Enter}{Esc}" + c.keysAfterLoad;
  const RunResult r = RunKeys(keys, dir.Path());
  EXPECT_FALSE(r.ended);
  EXPECT_EQ(r.adapter.mode, r.state.ScreenMode());
  const std::int32_t bits = r.state.Mode().paletteBits;
  for (const std::int32_t value : r.state.paletteValues) {
    EXPECT_EQ(value & ~bits, 0) << keys << ": " << value;
  }
  for (const auto& rgb : r.state.rgbValues) {
    for (const std::uint8_t component : rgb) {
      EXPECT_GE(component, 0);
      EXPECT_LE(component, 63);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, OutOfRangeValues,
    ::testing::Values(OutOfRangeCase{6, 0x7FFF7FFF, 0x7FFF, ""},
                      OutOfRangeCase{6, -1, -1, "{F1}{Space}{Up}{Esc}"},
                      OutOfRangeCase{3, 0x80000000, 0, "{F1}{Down}{Right}{Down}{Esc}"},
                      OutOfRangeCase{1, 0x7FFFFFFF, 0, "{F1}{Right}{Esc}"},
                      OutOfRangeCase{5, 0x7FFFFFFF, 0, "{F1}{Space}{Down}{Esc}"},
                      OutOfRangeCase{2, -2, 0, "{F1}{Up}{Esc}"}));

TEST(OutOfRangeValues, TheDefaultPaletteFileIsReducedToo) {
  TempFolder dir;
  WriteBytes(dir / "Vellamor.pal", PaletteFileOf(6, 0x7FFF7FFF, 0x7FFF));
  const RunResult r = RunKeys("6", dir.Path());
  for (const auto& rgb : r.state.rgbValues) EXPECT_EQ(rgb, (Rgb6{63, 63, 63}));
  for (const std::int32_t value : r.state.paletteValues) EXPECT_EQ(value, 0x3F3F3F);
}

// --- Short and damaged files change nothing -----------------------------------------

// A picture with a dot, a moved cursor and a changed palette entry, then the menu.
const char* const kPictureKeys = "3D{Right}{F1}{Right}{Down}{Esc}{Down}D{Esc}";

struct DamageCase {
  const char* name;
  const char* keys;      // after the picture: the load
  std::size_t cut;       // the file is cut to this many bytes (0: not cut)
  std::size_t headerAt;  // a damaged image header at this offset (0: none)
  const char* message;   // on the menu screen, row 14
};

void PrintTo(const DamageCase& c, std::ostream* out) {
  *out << c.name << ", keys " << c.keys;
}

class DamagedLoad : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedLoad, GivesItsMessageAndLeavesPicturePaletteAndCursor) {
  const DamageCase& c = GetParam();
  TempFolder dir;
  // A good screen file of mode 3 with a different picture and palette.
  const RunResult saved = RunKeys("3{Down*3}D{F1}{Right}{Up}{Esc}{Esc}BGOOD{Enter}", dir.Path());
  Bytes file = ReadBytes(dir / "GOOD.scn");
  ASSERT_EQ(file.size(), ScreenFileSize(ModeOfDigit(3)));
  if (c.cut != 0) file.resize(c.cut);
  if (c.headerAt != 0) Put(file, c.headerAt, 2, 30000);
  WriteBytes(dir / c.name, file);

  const RunResult before = RunKeys(std::string(kPictureKeys) + "{Esc}", dir.Path());
  const RunResult waiting = RunKeys(std::string(kPictureKeys) + c.keys, dir.Path());
  EXPECT_EQ(TextRow(waiting.adapter, 14), c.message);
  const RunResult after = RunKeys(std::string(kPictureKeys) + c.keys + " ", dir.Path());
  EXPECT_EQ(after.adapter.mode, 7);
  EXPECT_EQ(after.adapter.pixels, before.adapter.pixels);
  EXPECT_EQ(after.state.paletteValues, before.state.paletteValues);
  EXPECT_EQ(after.state.cursorX, before.state.cursorX);
  EXPECT_EQ(after.state.cursorY, before.state.cursorY);
  EXPECT_NE(saved.state.paletteValues, before.state.paletteValues);  // a load would show
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedLoad,
                         ::testing::Values(
                             // A mode-3 screen file of 78 bytes: cut inside its palette block.
                             DamageCase{"CUT.scn", "CCUT{Enter}", 78, 0, "Error # 62"},
                             // Cut inside the image block.
                             DamageCase{"HALF.scn", "CHALF{Enter}", 20000, 0, "Error # 62"},
                             // Whole, but the picture in it is wider than the screen.
                             DamageCase{"WIDE.scn", "CWIDE{Enter}", 0, 81, "Error # 5"},
                             // Palette files too short for their colour data, replaced and merged.
                             DamageCase{"CUT.PAL", "ECUT{Enter}", 40, 0, "Error # 62"},
                             DamageCase{"CUT.PAL", "FCUT{Enter}", 40, 0, "Error # 62"}));

// --- Scaling takes both factors before it erases the region -------------------------

TEST(ScaleFactors, AnOverflowingFactorLeavesTheRegion) {
  const std::string box = "3B{Right}{Down}{Enter}{Left}{Up}";
  const RunResult before = RunKeys(box);
  const RunResult after = RunKeys(box + "S{Right}{Down}{Enter}1e999{Enter}{Space}");
  EXPECT_EQ(after.adapter.pixels, before.adapter.pixels);
  EXPECT_EQ(after.adapter.mode, 7);
}

// --- A load never deletes a file ----------------------------------------------------

struct EmptyFileCase {
  const char* name;
  const char* keys;
  int messageRow;
};

void PrintTo(const EmptyFileCase& c, std::ostream* out) {
  *out << c.name << ", keys " << c.keys;
}

class EmptyFileLoad : public ::testing::TestWithParam<EmptyFileCase> {};

TEST_P(EmptyFileLoad, SaysNotFoundAndLeavesTheFile) {
  TempFolder dir;
  WriteBytes(dir / GetParam().name, {});
  const RunResult r = RunKeys(GetParam().keys, dir.Path());
  EXPECT_EQ(TextRow(r.adapter, GetParam().messageRow), "File not found.");
  ASSERT_TRUE(fs::exists(dir / GetParam().name));
  EXPECT_EQ(fs::file_size(dir / GetParam().name), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, EmptyFileLoad,
    ::testing::Values(EmptyFileCase{"notes.txt", "1{Esc}Cnotes.txt{Enter}", 14},
                      EmptyFileCase{"notes.txt", "1{Esc}Enotes.txt{Enter}", 14},
                      EmptyFileCase{"notes.txt", "1{Esc}Fnotes.txt{Enter}", 14},
                      EmptyFileCase{"Vellamor.pal", "6", 1}));

TEST(EmptyFileLoad, AMissingFileIsNotCreated) {
  TempFolder dir;
  const RunResult r = RunKeys("1{Esc}CMISSING{Enter}{Enter}ENOPE{Enter}", dir.Path());
  EXPECT_EQ(TextRow(r.adapter, 14), "File not found.");
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

}  // namespace
}  // namespace vellamor
