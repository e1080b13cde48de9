// Putting the picture back by each rule: which palette entries come back, and what a
// value the adapter refuses and a store without a picture do.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "palette/picture_put_back.h"
#include "platform/palette_tables.h"
#include "tests/editor_fixture.h"
#include "tests/error_of.h"

namespace vellamor {
namespace {

using support::EditorMachine;
using support::PixelAt;

// What DAC entry 5 of the 256-colour mode shows when rgbValues gives it a colour but
// its paletteValue is 0.
enum class VgaEntry { kFromColourTables, kModeDefault, kBlack };

struct RuleCase {
  const char* name;
  PutBackRule rule;
  bool attributeZeroRestored;  // a value set for attribute 0 comes back
  bool zeroValuesWritten;      // an entry of value 0 is set to 0, not left at the default
  VgaEntry vgaEntry;
  int refusedValueError;  // raised by a value the adapter refuses; 0 for none
  int emptyStoreError;    // raised when screenStore holds no picture; 0 for none
};

void PrintTo(const RuleCase& c, std::ostream* out) {
  *out << c.name;
}

std::string RuleName(const ::testing::TestParamInfo<RuleCase>& p) {
  return p.param.name;
}

class PutBack : public ::testing::TestWithParam<RuleCase> {};

// A box of attribute 2 on the 4-colour screen, stored, then the text screen shown.
void StorePictureAndLeave(EditorMachine& m) {
  m.gfx.Line(10, 10, 40, 30, 2, LineKind::kFilledBox);
  m.gfx.Capture(0, 0, m.state.MaxX(), m.state.MaxY(), m.state.screenStore);
  m.gfx.SetMode(0);
}

TEST_P(PutBack, RestoresTheModeThePictureAndTheRulesEntries) {
  const RuleCase& c = GetParam();
  EditorMachine m(1);
  StorePictureAndLeave(m);
  m.state.paletteValues = {5, 0, 9, 14};
  PutBackPicture(m.editor, c.rule);
  const auto defaults = DefaultPaletteRegisters(1);
  ASSERT_NE(defaults[1], 0u);
  EXPECT_EQ(m.adapter.mode, 1);
  EXPECT_EQ(PixelAt(m.adapter, 20, 20), 2);
  EXPECT_EQ(PixelAt(m.adapter, 5, 5), 0);
  EXPECT_EQ(m.adapter.paletteRegisters[0], c.attributeZeroRestored ? 5u : defaults[0]);
  EXPECT_EQ(m.adapter.paletteRegisters[1], c.zeroValuesWritten ? 0u : defaults[1]);
  EXPECT_EQ(m.adapter.paletteRegisters[2], 9u);
  EXPECT_EQ(m.adapter.paletteRegisters[3], 14u);
}

TEST_P(PutBack, TheVgaModeTakesItsColoursByTheRule) {
  const RuleCase& c = GetParam();
  EditorMachine m(6);
  m.gfx.Capture(0, 0, m.state.MaxX(), m.state.MaxY(), m.state.screenStore);
  m.gfx.SetMode(0);
  m.state.rgbValues[5] = {1, 2, 3};
  m.state.paletteValues[5] = 0;
  PutBackPicture(m.editor, c.rule);
  const Rgb6 expected = c.vgaEntry == VgaEntry::kFromColourTables ? Rgb6{1, 2, 3}
                        : c.vgaEntry == VgaEntry::kModeDefault    ? DefaultDac()[5]
                                                                  : Rgb6{0, 0, 0};
  EXPECT_EQ(m.adapter.dac[5], expected);
}

TEST_P(PutBack, AValueTheAdapterRefuses) {
  const RuleCase& c = GetParam();
  EditorMachine m(1);
  StorePictureAndLeave(m);
  m.state.paletteValues = {0, 99, 9, 14};  // 99 is no standard colour
  EXPECT_EQ(ErrorOf([&] { PutBackPicture(m.editor, c.rule); }), c.refusedValueError);
  EXPECT_EQ(PixelAt(m.adapter, 20, 20), 2);  // the picture is back in every case
  EXPECT_EQ(m.adapter.paletteRegisters[1], DefaultPaletteRegisters(1)[1]);
}

TEST_P(PutBack, AStoreWithoutAPicture) {
  const RuleCase& c = GetParam();
  EditorMachine m(1);
  m.gfx.Line(0, 0, 20, 20, 3, LineKind::kFilledBox);
  m.state.screenStore = BlockImage(m.state.screenStore.CellCount());  // never filled
  EXPECT_EQ(ErrorOf([&] { PutBackPicture(m.editor, c.rule); }), c.emptyStoreError);
  EXPECT_EQ(m.adapter.mode, 1);
  EXPECT_EQ(PixelAt(m.adapter, 10, 10), 0);  // the mode's switch cleared the screen
}

INSTANTIATE_TEST_SUITE_P(Rules, PutBack,
                         ::testing::Values(RuleCase{"WholePalette", PutBackRule::kWholePalette,
                                                    true, false, VgaEntry::kFromColourTables, 0, 5},
                                           RuleCase{"EntriesSet", PutBackRule::kEntriesSet, true,
                                                    false, VgaEntry::kModeDefault, 5, 5},
                                           RuleCase{"NeverFail", PutBackRule::kNeverFail, false,
                                                    true, VgaEntry::kBlack, 0, 0}),
                         RuleName);

}  // namespace
}  // namespace vellamor
