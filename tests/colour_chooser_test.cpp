// The colour chooser's keys: selection and palette wrapping in every layout, the
// palette reaching the adapter and paletteValues (and rgbValues), and Esc and Enter
// putting the picture back exactly.
#include <gtest/gtest.h>

#include "core/cursor.h"
#include "platform/errors.h"
#include "tests/editor_fixture.h"
#include "tests/error_of.h"
#include "tools/colour_chooser.h"

namespace vellamor {
namespace {

using support::EditorMachine;
using support::RunKeys;

// Runs the chooser to its end on Esc or Enter (the script must contain one).
void Choose(EditorMachine& m, int drawColour) {
  // The chooser starts from this field and leaves the final selection in it, so callers read the
  // result from m.state.drawColour afterwards.
  m.state.drawColour = drawColour;
  ColourChooser(m.editor);
}

// A picture of stripes and a diagonal in every colour of the mode, with the cursor
// shown on top as the main loop leaves it.
void DrawPicture(EditorMachine& m) {
  // The two toggles pair up: the cursor is lifted while the lines are drawn and then set on the
  // finished picture. Without the first one the lines would cover it and the second would not
  // leave it shown.
  ToggleCursor(m.editor);
  const int colours = m.state.MaxColour() + 1;
  for (int y = 0; y <= m.state.MaxY(); ++y) {
    // Steps of 7 make neighbouring rows differ in each mode: with four colours, rows 0 to 3 get 0,
    // 3, 2, 1. A picture put back one row off would therefore be noticed.
    m.gfx.Line(0, y, m.state.MaxX(), y, (y * 7) % colours);
  }
  m.gfx.Line(0, 0, m.state.MaxX(), m.state.MaxY(), colours - 1);
  m.gfx.Line(0, m.state.MaxY(), m.state.MaxX(), 0, 1);
  ToggleCursor(m.editor);
}

// --- Selection keys --------------------------------------------------------------

struct SelectCase {
  int digit;
  int from;
  const char* keys;
  int to;
};

void PrintTo(const SelectCase& c, std::ostream* out) {
  *out << "row " << c.digit << " from " << c.from << " " << c.keys;
}

class ChooserSelection : public ::testing::TestWithParam<SelectCase> {};

// Esc and Enter both keep the selection, so the table mixes the two as ways to end a script.
TEST_P(ChooserSelection, WrapsAtBothEnds) {
  const SelectCase& c = GetParam();
  EditorMachine m(c.digit, c.keys);
  Choose(m, c.from);
  EXPECT_EQ(m.state.drawColour, c.to) << "mode row " << c.digit << " keys " << c.keys;
}

// Some rows traced: in row 1, Down, Down, Up from 1 goes 2, 3, 2. In row 2, Down, x and F1 toggle
// three times, so 0 ends as 1. In row 5 the Down between the two Spaces moves in the matrix, and
// just the last one takes 9 to 10. In row 6, Up from 5 gives 5 - 16 + 256 = 245, and 100 goes 116,
// 132, 116, 117.
INSTANTIATE_TEST_SUITE_P(
    AllLayouts, ChooserSelection,
    ::testing::Values(SelectCase{1, 0, "{Up}{Esc}", 3}, SelectCase{1, 3, "{Down}{Enter}", 0},
                      SelectCase{1, 1, "{Down}{Down}{Up}{Esc}", 2},
                      // Layout 2: every key but Esc and Enter toggles, the arrows included.
                      SelectCase{2, 1, "{Up}{Esc}", 0}, SelectCase{2, 0, "{Down}x{F1}{Enter}", 1},
                      SelectCase{2, 1, "{Left}{Right}{Esc}", 1}, SelectCase{3, 0, "{Up}{Esc}", 15},
                      SelectCase{3, 15, "{Down}{Esc}", 0}, SelectCase{4, 0, "{Up}{Up}{Enter}", 14},
                      // In layout 3 the palette column takes the arrows: the attribute stays.
                      SelectCase{3, 4, "{Right}{Up}{Down*3}{Esc}", 4},
                      SelectCase{5, 0, "{Up}{Esc}", 15}, SelectCase{5, 15, "{Down}{Esc}", 0},
                      SelectCase{5, 9, "{Space}{Down}{Space}{Down}{Esc}", 10},
                      SelectCase{6, 0, "{Left}{Esc}", 255}, SelectCase{6, 255, "{Right}{Esc}", 0},
                      SelectCase{6, 250, "{Down}{Esc}", 10}, SelectCase{6, 5, "{Up}{Esc}", 245},
                      SelectCase{6, 15, "{Right}{Enter}", 16}, SelectCase{6, 16, "{Left}{Esc}", 15},
                      SelectCase{6, 100, "{Down}{Down}{Up}{Right}{Esc}", 117},
                      // In the component state the arrows leave the attribute alone.
                      SelectCase{6, 100, "{Space}{Left}{Right}{Down}{Esc}", 100}));

// --- Layout 1 ---------------------------------------------------------------------

TEST(ChooserLayout1, PaletteWrapsAt15And0) {
  EditorMachine m(1, "{Right}{Esc}");
  // Set in the state before the chooser starts, so that one Right steps past the top value; the
  // register checked below must then follow the key.
  m.state.paletteValues[3] = 15;
  Choose(m, 3);
  EXPECT_EQ(m.state.paletteValues[3], 0);
  EXPECT_EQ(m.adapter.paletteRegisters[3], 0u);

  // Attribute 0 starts with value 0, so one Left shows the wrap at the other end.
  EditorMachine back(1, "{Left}{Esc}");
  Choose(back, 0);
  EXPECT_EQ(back.state.paletteValues[0], 15);
  EXPECT_EQ(back.adapter.paletteRegisters[0], 15u);
}

TEST(ChooserLayout1, PaletteKeysChangeOnlyTheSelectedAttribute) {
  // Three Rights take attribute 1 from 11 to 14, Down selects attribute 2, and Left takes that
  // from 13 to 12. Attributes 0 and 3 must keep 0 and 15.
  EditorMachine m(1, "{Right*3}{Down}{Left}{Esc}");
  Choose(m, 1);  // values 0, 11, 13, 15
  EXPECT_EQ(m.state.paletteValues, (std::vector<std::int32_t>{0, 14, 12, 15}));
  EXPECT_EQ(m.adapter.paletteRegisters[1], 14u);
  EXPECT_EQ(m.adapter.paletteRegisters[2], 12u);
  EXPECT_EQ(m.adapter.paletteRegisters[3], 15u);
}

// --- Layout 3 ---------------------------------------------------------------------

TEST(ChooserLayout3, PaletteColumnWalksTheSelectedAttributesValue) {
  // Right enters the palette column, so the Down that follows steps attribute 15's value from 15
  // round to 0 instead of selecting attribute 0.
  EditorMachine m(3, "{Right}{Down}{Esc}");
  Choose(m, 15);
  EXPECT_EQ(m.state.paletteValues[15], 0);
  EXPECT_EQ(m.adapter.paletteRegisters[15], 0u);

  // Left toggles just as Right does.
  EditorMachine wide(4, "{Left}{Up}{Up}{Enter}");
  // The value of attribute 1 goes 1, 0, 15. Attribute 0 and drawColour are checked as well,
  // because two Ups in the wrong column would have moved the selection.
  Choose(wide, 1);
  EXPECT_EQ(wide.state.paletteValues[1], 15);
  EXPECT_EQ(wide.adapter.paletteRegisters[1], 15u);
  EXPECT_EQ(wide.state.paletteValues[0], 0);
  EXPECT_EQ(wide.state.drawColour, 1);
}

// --- Layout 4 ---------------------------------------------------------------------

TEST(ChooserLayout4, EnteringTheMatrixAloneChangesNothing) {
  EditorMachine m(5, "{Space}{Esc}");
  // Both tables are copied before the run. The matrix opens at cell (0, 0), which stands for value
  // 0, so writing the cell on entry rather than on the first arrow would change attribute 15.
  const auto values = m.state.paletteValues;
  const auto registers = m.adapter.paletteRegisters;
  Choose(m, 15);
  EXPECT_EQ(m.state.paletteValues, values);
  EXPECT_EQ(m.adapter.paletteRegisters, registers);
  EXPECT_EQ(m.state.drawColour, 15);
}

struct MatrixCase {
  const char* keys;
  std::int32_t value;  // 8 x column + row
};

void PrintTo(const MatrixCase& c, std::ostream* out) {
  *out << c.keys;
}

class ChooserMatrix : public ::testing::TestWithParam<MatrixCase> {};

// Attribute 12 is edited in each case, and the registers copied at the start show that its fifteen
// neighbours are left alone.
TEST_P(ChooserMatrix, ArrowsSetEightTimesColumnPlusRow) {
  EditorMachine m(5, GetParam().keys);
  const auto registers = m.adapter.paletteRegisters;
  Choose(m, 12);
  EXPECT_EQ(m.state.paletteValues[12], GetParam().value) << GetParam().keys;
  // The registers are unsigned, so the cast keeps the comparison between like types.
  EXPECT_EQ(m.adapter.paletteRegisters[12], static_cast<std::uint32_t>(GetParam().value));
  for (int a = 0; a <= 15; ++a) {
    if (a == 12) continue;
    EXPECT_EQ(m.adapter.paletteRegisters[a], registers[a]) << "attribute " << a;
  }
}

// Row 5, column 2 gives 8 x 2 + 5 = 21. Left from column 0 wraps to 7, giving 56, and with Up as
// well 56 + 7 = 63. Eight Downs come back to row 0, and Right then Left to column 0, so 0 is
// written by moving and not by entering. In the last case, row 3 would give 11 if it were
// remembered; starting again at (0, 0) gives 8.
INSTANTIATE_TEST_SUITE_P(
    Cells, ChooserMatrix,
    ::testing::Values(MatrixCase{"{Space}{Down*5}{Right*2}{Esc}", 21},  // row 5, column 2
                      MatrixCase{"{Space}{Down}{Esc}", 1}, MatrixCase{"{Space}{Right}{Enter}", 8},
                      MatrixCase{"{Space}{Up}{Esc}", 7}, MatrixCase{"{Space}{Left}{Esc}", 56},
                      MatrixCase{"{Space}{Up}{Left}{Esc}", 63},
                      MatrixCase{"{Space}{Down*8}{Right}{Left}{Esc}", 0},
                      // Re-entering the matrix starts at (0, 0) again.
                      MatrixCase{"{Space}{Down*3}{Space}{Space}{Right}{Esc}", 8}));

// --- Layout 6 ---------------------------------------------------------------------

TEST(ChooserLayout6, ComponentsMakeTheEighteenBitValue) {
  EditorMachine m(6, "{Space}{Up*10}{Right}{Up*20}{Right}{Up*30}{Enter}");
  // Black as the start makes the number of Ups equal to the component's final value.
  m.state.rgbValues[0] = {0, 0, 0};
  Choose(m, 0);
  // 10 + 256 x 20 + 65536 x 30 = 1971210: red is the lowest byte and blue the highest.
  EXPECT_EQ(m.state.paletteValues[0], 1971210);
  EXPECT_EQ(m.state.rgbValues[0], (Rgb6{10, 20, 30}));
  EXPECT_EQ(m.adapter.dac[0], (Rgb6{10, 20, 30}));
  EXPECT_EQ(m.state.drawColour, 0);
}

TEST(ChooserLayout6, ComponentsAreHeldAt0And63) {
  // Red is at 63 and ignores two Ups, green is at 0 and ignores two Downs, and blue goes from 7 to
  // 8 to show that the keys still work between the limits. Components stop at their ends, unlike
  // the attributes and palette values, which wrap.
  EditorMachine m(6, "{Space}{Up*2}{Right}{Down*2}{Right}{Up}{Esc}");
  m.state.rgbValues[200] = {63, 0, 7};
  Choose(m, 200);
  EXPECT_EQ(m.state.rgbValues[200], (Rgb6{63, 0, 8}));
  EXPECT_EQ(m.state.paletteValues[200], 63 + 65536 * 8);
  EXPECT_EQ(m.adapter.dac[200], (Rgb6{63, 0, 8}));
}

TEST(ChooserLayout6, ComponentChoiceWrapsAndOnlyTheSelectedAttributeChanges) {
  // Left from red picks blue; Right from blue picks red again.
  EditorMachine m(6, "{Space}{Left}{Up}{Right}{Up*2}{Esc}");
  // Copies from before the run, needed both for the expected value and for the comparison of the
  // other 255 attributes.
  const auto rgbBefore = m.state.rgbValues;
  const auto dacBefore = m.adapter.dac;
  Choose(m, 104);
  // Blue gets one step and red two, so a wrong order of components would show. The casts are
  // needed because adding to a std::uint8_t gives an int, which may not be narrowed inside braces.
  // The sums hold as long as 104 starts at least two steps below the limit in red and one in blue.
  const Rgb6 expected{static_cast<std::uint8_t>(rgbBefore[104][0] + 2), rgbBefore[104][1],
                      static_cast<std::uint8_t>(rgbBefore[104][2] + 1)};
  EXPECT_EQ(m.state.rgbValues[104], expected);
  for (std::size_t a = 0; a < 256; ++a) {
    if (a == 104) continue;
    EXPECT_EQ(m.state.rgbValues[a], rgbBefore[a]) << a;
    EXPECT_EQ(m.adapter.dac[a], dacBefore[a]) << a;
  }
}

// --- Esc and Enter ------------------------------------------------------------------

struct RestoreCase {
  int digit;
  int drawColour;
  // Must not hold Esc or Enter itself, or the chooser would end early and leave keys unused.
  const char* keys;  // ended by the test with Esc or Enter
};

void PrintTo(const RestoreCase& c, std::ostream* out) {
  *out << "row " << c.digit << " " << c.keys;
}

class ChooserRestore : public ::testing::TestWithParam<RestoreCase> {};

// Two machines get the same picture, colour and keys and differ just in the key that ends the
// chooser, so any difference between them afterwards comes from Esc or Enter.
TEST_P(ChooserRestore, EscAndEnterPutThePictureBackAndKeepTheChanges) {
  const RestoreCase& c = GetParam();
  EditorMachine esc(c.digit, std::string(c.keys) + "{Esc}");
  EditorMachine enter(c.digit, std::string(c.keys) + "{Enter}");
  DrawPicture(esc);
  DrawPicture(enter);
  // Taken from one machine and used for both, since DrawPicture gives the same pixels for the same
  // mode.
  const std::vector<std::uint8_t> picture = esc.adapter.pixels;
  Choose(esc, c.drawColour);
  Choose(enter, c.drawColour);

  EXPECT_EQ(esc.adapter.pixels, picture);  // the cursor pixel included
  EXPECT_EQ(enter.adapter.pixels, picture);
  // An empty script shows that the last key was the one that ended the chooser, and that no
  // earlier key did.
  EXPECT_EQ(esc.backend.KeysLeft(), 0u);
  EXPECT_EQ(enter.backend.KeysLeft(), 0u);
  // From here on the two machines are compared with each other: selection, both tables in the
  // state, and both in the adapter.
  EXPECT_EQ(enter.state.drawColour, esc.state.drawColour);
  EXPECT_EQ(enter.state.paletteValues, esc.state.paletteValues);
  EXPECT_EQ(enter.state.rgbValues, esc.state.rgbValues);
  EXPECT_EQ(enter.adapter.paletteRegisters, esc.adapter.paletteRegisters);
  EXPECT_EQ(enter.adapter.dac, esc.adapter.dac);
}

// The scripts end in different states on purpose: in the attribute column, in the palette column,
// inside the layout 4 matrix, and among the layout 6 components. Leaving must restore the picture
// from each of them.
INSTANTIATE_TEST_SUITE_P(
    AllLayouts, ChooserRestore,
    ::testing::Values(RestoreCase{1, 3, "{Up}{Right}{Down*2}{Left*3}"}, RestoreCase{2, 1, "{Up}x"},
                      RestoreCase{3, 15, "{Down}{Left}{Up*2}{Right}{Down}"},
                      RestoreCase{4, 8, "{Left}{Down*3}"},
                      RestoreCase{5, 15, "{Down}{Space}{Down*3}{Right}"},  // ends in the matrix
                      RestoreCase{5, 2, "{Space}{Right}{Space}{Up}"},
                      RestoreCase{6, 15, "{Left}{Space}{Down*3}{Right}{Down}"},  // components
                      RestoreCase{6, 40, "{Down}{Space}{Up}{Space}{Right}"}));

// --- Through the main loop ----------------------------------------------------------

TEST(ChooserFromMainLoop, F1ChoosesTheColourAndLeavesThePicture) {
  // The same keys without the visit to the chooser give the picture to compare with.
  RunResult before = RunKeys("1D{Right}");
  RunResult after = RunKeys("1D{Right}{F1}{Down}{Right}{Enter}");
  EXPECT_EQ(after.adapter.pixels, before.adapter.pixels);
  // Down wraps from the starting colour 3 to 0, and Right then raises attribute 0's value from 0
  // to 1.
  EXPECT_EQ(after.state.drawColour, 0);
  EXPECT_EQ(after.state.paletteValues[0], 1);
  EXPECT_EQ(after.adapter.paletteRegisters[0], 1u);
  // The next dot is in the chosen colour.
  RunResult dot = RunKeys("1D{Right}{F1}{Up}{Enter}{Right}D{Right}");
  // Up from 3 selects 2. The pixel is read after a further Right, so that the cursor has moved off
  // the dot.
  EXPECT_EQ(support::PixelAt(dot.adapter, 180, 100), 2);
}

TEST(ChooserFromMainLoop, Mode13EditKeepsBothTables) {
  // Right goes from 15 to 16, Space turns to the components, three Ups raise red, and Right with
  // one Up raises green. Starting from black, this gives (3, 1, 0).
  RunResult r = RunKeys("6{F1}{Right}{Space}{Up*3}{Right}{Up}{Enter}");
  EXPECT_EQ(r.state.drawColour, 16);  // grey 0: (0, 0, 0)
  EXPECT_EQ(r.state.rgbValues[16], (Rgb6{3, 1, 0}));
  // The packed value puts green one byte up: 3 + 256 x 1 = 259.
  EXPECT_EQ(r.state.paletteValues[16], 3 + 256);
  EXPECT_EQ(r.adapter.dac[16], (Rgb6{3, 1, 0}));
}

// --- Bad state ----------------------------------------------------------------------

TEST(ChooserBadInput, AColourOutsideTheModeRaisesError5WithThePictureSaved) {
  EditorMachine m(1, "{Esc}");
  DrawPicture(m);
  const std::vector<std::uint8_t> picture = m.adapter.pixels;
  // This mode has colours 0 to 3, so 9 is out of range. It is set after DrawPicture, which must
  // finish normally first.
  m.state.drawColour = 9;
  // The script holds an Esc, so a chooser that accepted the colour would return normally and fail
  // this check instead of running out of keys.
  EXPECT_EQ(ErrorOf([&] { ColourChooser(m.editor); }), 5);
  EXPECT_EQ(m.adapter.pixels, picture);
  // screenStore holds the picture, as the error handler expects when it restores it.
  m.gfx.Line(0, 0, 319, 199, 0, LineKind::kFilledBox);
  // The screen was wiped just before, so the comparison below can pass only if the picture really
  // came from screenStore.
  m.gfx.Put(0, 0, m.state.screenStore, PutAction::kReplace);
  EXPECT_EQ(m.adapter.pixels, picture);
}

// Palette files from elsewhere can hold values outside the chooser's ranges; the keys
// bring them back into range instead of failing.
TEST(ChooserBadInput, ForeignPaletteValuesWrapIntoRange) {
  EditorMachine cga(1, "{Left}{Esc}");
  // One Left gives 39, still above 15, and the result is 0, not 15: a value past the top lands on
  // the bottom of the range.
  cga.state.paletteValues[2] = 40;
  Choose(cga, 2);
  EXPECT_EQ(cga.state.paletteValues[2], 0);
  EXPECT_EQ(cga.adapter.paletteRegisters[2], 0u);

  // The same in the palette column of layout 3, this time stepping up: 41 is out of range as well
  // and becomes 0.
  EditorMachine ega(3, "{Right}{Down}{Esc}");
  ega.state.paletteValues[5] = 40;
  Choose(ega, 5);
  EXPECT_EQ(ega.state.paletteValues[5], 0);
}

TEST(ChooserBadInput, ForeignComponentsAreHeldIntoRange) {
  EditorMachine m(6, "{Space}{Up}{Esc}");
  // Red and green are both beyond 63, but the Up key acts on red alone. Green must come back to 63
  // in the same step, while blue, already in range, keeps its 7.
  m.state.rgbValues[30] = {100, 200, 7};
  Choose(m, 30);
  EXPECT_EQ(m.state.rgbValues[30], (Rgb6{63, 63, 7}));
  // 63 + 16128 + 458752 = 474943, built from the components after they were limited, not from 100
  // and 200.
  EXPECT_EQ(m.state.paletteValues[30], 63 + 256 * 63 + 65536 * 7);
  EXPECT_EQ(m.adapter.dac[30], (Rgb6{63, 63, 7}));
}

}  // namespace
}  // namespace vellamor
