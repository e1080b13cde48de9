// The colour chooser's panels, pixel for pixel: as each layout draws them on entry,
// and after keys, where the screen must equal the panel of the new selection (old
// frames and cells removed, new ones drawn, nothing else disturbed).
#include <gtest/gtest.h>

#include <functional>

#include "platform/errors.h"
#include "tests/chooser_panels.h"
#include "tests/editor_fixture.h"
#include "tools/colour_chooser.h"

namespace vellamor {
namespace {

using support::EditorMachine;
using support::Layout1Panel;
using support::Layout2Panel;
using support::Layout3Panel;
using support::Layout3View;
using support::Layout4Panel;
using support::Layout6Panel;
using support::Layout6View;
using support::ScreenMatches;
using support::Sketch;

// Runs the colour chooser on a scripted machine and compares the whole screen with a panel
// sketched separately by the support code. Each PanelCase gives the mode row, the colour at entry
// and the keys; the one parameterised test builds the machine, lets the chooser use up the script
// until ProgramEnd is thrown, and then asks for the expected sketch. The same test serves two
// tables, one with empty scripts for the entry screen and one with keys. A last test sets its own
// component values, which the table has no field for.
struct PanelCase {
  const char* name;
  int digit;       // ModeTable row
  int drawColour;  // at entry
  const char* keys;
  // Held as a function so that the panel is built when its case runs, not while the suite is being
  // registered.
  std::function<Sketch()> expected;  // the screen when the keys are used up
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// a dump of the struct's bytes.
void PrintTo(const PanelCase& c, std::ostream* out) {
  *out << c.name;
}

class ChooserPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(ChooserPanel, MatchesTheLayoutTable) {
  const PanelCase& c = GetParam();
  EditorMachine m(c.digit, c.keys);
  // Set before the chooser is called, since the selection it shows on entry comes from the state.
  m.state.drawColour = c.drawColour;
  // The chooser is still open when the script runs out.
  EXPECT_THROW(ColourChooser(m.editor), ProgramEnd);
  // The screen is compared after the exception has left the chooser, so what counts is the last
  // state drawn before the script ran out.
  EXPECT_TRUE(ScreenMatches(m.adapter, c.expected())) << "keys: " << c.keys;
}

// GoogleTest builds the test's name from this text, so the names within one table must be unique
// and hold no spaces or punctuation.
std::string CaseName(const ::testing::TestParamInfo<PanelCase>& param) {
  return param.param.name;
}

// The defaults describe the panel on entry: component 0 chosen and the arrows still in the grid.
// Components count 0 red, 1 green, 2 blue, and inComponents turns true once Space has handed the
// arrows to them.
Layout6View Vga(int drawColour, std::array<int, 3> rgb, int component = 0,
                bool inComponents = false) {
  return Layout6View{drawColour, rgb, component, inComponents};
}

// Rows 3 and 4 share one layout and differ in the first argument of the panel, 319 against 639, so
// the same views are drawn for a narrow and a wide screen.
INSTANTIATE_TEST_SUITE_P(
    OnEntry, ChooserPanel,
    ::testing::Values(PanelCase{"Layout1Colour3", 1, 3, "", [] { return Layout1Panel(3); }},
                      PanelCase{"Layout1Colour0", 1, 0, "", [] { return Layout1Panel(0); }},
                      PanelCase{"Layout1Colour2", 1, 2, "", [] { return Layout1Panel(2); }},
                      PanelCase{"Layout2Colour1", 2, 1, "", [] { return Layout2Panel(1); }},
                      PanelCase{"Layout2Colour0", 2, 0, "", [] { return Layout2Panel(0); }},
                      // No swatch right after entry.
                      PanelCase{"Layout3Narrow", 3, 15, "",
                                [] {
                                  // The view holds the selected attribute, the bar the marker
                                  // stands on, the active column (0 for attributes, 1 for palette)
                                  // and whether the swatch is shown.
                                  return Layout3Panel(319, Layout3View{15, 15, 0, false});
                                }},
                      PanelCase{"Layout3NarrowColour5", 3, 5, "",
                                [] {
                                  // The marker stands on bar 5 because attribute 5 still has its
                                  // starting palette value, which is 5 too.
                                  return Layout3Panel(319, Layout3View{5, 5, 0, false});
                                }},
                      PanelCase{"Layout3Wide", 4, 15, "",
                                [] {
                                  return Layout3Panel(639, Layout3View{15, 15, 0, false});
                                }},
                      PanelCase{"Layout3WideColour0", 4, 0, "",
                                [] {
                                  return Layout3Panel(639, Layout3View{0, 0, 0, false});
                                }},
                      PanelCase{"Layout4Colour15", 5, 15, "", [] { return Layout4Panel(15); }},
                      PanelCase{"Layout4Colour6", 5, 6, "", [] { return Layout4Panel(6); }},
                      PanelCase{"Layout6Colour15", 6, 15, "",
                                [] {
                                  return Layout6Panel(Vga(15, {63, 63, 63}));
                                }},
                      PanelCase{"Layout6Colour6", 6, 6, "",
                                [] {
                                  // The sketch needs the colour's components as well as its
                                  // number; attribute 6 starts as (42, 21, 0), with green at half
                                  // of red.
                                  return Layout6Panel(Vga(6, {42, 21, 0}));
                                }},
                      PanelCase{"Layout6Colour0", 6, 0, "",
                                [] {
                                  return Layout6Panel(Vga(0, {0, 0, 0}));
                                }}),
    CaseName);

// Layout1DownTwice crosses the wrap, 3 to 0 to 1. Layout2ThreeKeys toggles three times, 1 to 0 to
// 1 to 0. In layout 4 the two extra panel arguments are the matrix row and column: Space enters at
// (0, 0), five Downs and two Rights reach (5, 2), and Up with Left from (0, 0) wraps to (7, 7). A
// second Space must take the cell mark away again, so the expected panel is the one without a
// cell.
INSTANTIATE_TEST_SUITE_P(
    AfterKeys, ChooserPanel,
    ::testing::Values(
        PanelCase{"Layout1UpFrom0", 1, 0, "{Up}", [] { return Layout1Panel(3); }},
        PanelCase{"Layout1DownTwice", 1, 3, "{Down*2}", [] { return Layout1Panel(1); }},
        // Palette keys change no pixel.
        PanelCase{"Layout1PaletteKeys", 1, 2, "{Right*3}{Left}", [] { return Layout1Panel(2); }},
        PanelCase{"Layout2AnyKey", 2, 1, "{Up}", [] { return Layout2Panel(0); }},
        PanelCase{"Layout2ThreeKeys", 2, 1, "x{F1}{Space}", [] { return Layout2Panel(0); }},
        PanelCase{"Layout3Down", 3, 15, "{Down}",
                  [] {
                    // Down from 15 wraps to attribute 0, whose palette value is 0, so selection
                    // and marker move together. This is also the first change since entry, and the
                    // swatch appears with it.
                    return Layout3Panel(319, Layout3View{0, 0, 0, true});
                  }},
        PanelCase{"Layout3Left", 3, 15, "{Left}",
                  [] {
                    // Changing column alone selects nothing new, so the swatch stays hidden.
                    return Layout3Panel(319, Layout3View{15, 15, 1, false});
                  }},
        PanelCase{"Layout3LeftRight", 3, 15, "{Left}{Right}",
                  [] {
                    return Layout3Panel(319, Layout3View{15, 15, 0, false});
                  }},
        // The palette value of attribute 15 walks to 0: the marker moves to bar 0.
        PanelCase{"Layout3PaletteDown", 3, 15, "{Right}{Down}",
                  [] {
                    // Attribute 15 remains selected while its value steps from 15 past the end to
                    // 0, which is why the first two numbers differ.
                    return Layout3Panel(319, Layout3View{15, 0, 1, true});
                  }},
        // Back in the attribute column the marker follows attribute 14's own value.
        PanelCase{"Layout3PaletteThenAttribute", 3, 15, "{Right}{Up*3}{Left}{Up}",
                  [] {
                    // Three Ups take attribute 15's value down to 12; after Left, Up selects
                    // attribute 14. A marker left on bar 12 would fail here.
                    return Layout3Panel(319, Layout3View{14, 14, 0, true});
                  }},
        PanelCase{"Layout3WideDownUp", 4, 2, "{Down}{Up*4}",
                  [] {
                    // Down goes from 2 to 3, then four Ups go 2, 1, 0 and round to 15.
                    return Layout3Panel(639, Layout3View{15, 15, 0, true});
                  }},
        PanelCase{"Layout3WidePalette", 4, 7, "{Left}{Up*2}",
                  [] {
                    // The value of attribute 7 goes 7, 6, 5 while the attribute itself stays
                    // selected.
                    return Layout3Panel(639, Layout3View{7, 5, 1, true});
                  }},
        PanelCase{"Layout4Down", 5, 15, "{Down}", [] { return Layout4Panel(0); }},
        PanelCase{"Layout4EnterMatrix", 5, 15, "{Space}", [] { return Layout4Panel(15, 0, 0); }},
        PanelCase{"Layout4MatrixWalk", 5, 15, "{Space}{Down*5}{Right*2}",
                  [] { return Layout4Panel(15, 5, 2); }},
        PanelCase{"Layout4MatrixWrap", 5, 15, "{Space}{Up}{Left}",
                  [] { return Layout4Panel(15, 7, 7); }},
        PanelCase{"Layout4LeaveMatrix", 5, 15, "{Space}{Down}{Space}",
                  [] { return Layout4Panel(15); }},
        // Left and Right in the attribute column do nothing.
        PanelCase{"Layout4ColumnIgnoresLeftRight", 5, 3, "{Left}{Right}",
                  [] { return Layout4Panel(3); }},
        PanelCase{"Layout6LeftFrom0", 6, 0, "{Left}",
                  [] {
                    // Attribute 255 follows from Left at 0, and its components are expected to be
                    // black like those of 0, so the change shows in the grid.
                    return Layout6Panel(Vga(255, {0, 0, 0}));
                  }},
        PanelCase{"Layout6DownFromRow15", 6, 250, "{Down}",
                  [] {
                    // Down adds a row of 16: 250 + 16 = 266, which wraps by 256 to 10, the same
                    // column in the top row.
                    return Layout6Panel(Vga(10, {21, 63, 21}));
                  }},
        PanelCase{"Layout6Space", 6, 15, "{Space}",
                  [] {
                    return Layout6Panel(Vga(15, {63, 63, 63}, 0, true));
                  }},
        PanelCase{"Layout6SpaceTwice", 6, 15, "{Space}{Space}",
                  [] {
                    // The second Space gives the arrows back to the grid, so the screen must equal
                    // the one on entry.
                    return Layout6Panel(Vga(15, {63, 63, 63}));
                  }},
        PanelCase{"Layout6GreenUp", 6, 0, "{Space}{Right}{Up*5}",
                  [] {
                    // Right moves from red to green, and five Ups raise that one component from 0
                    // to 5.
                    return Layout6Panel(Vga(0, {0, 5, 0}, 1, true));
                  }},
        // The grid keys keep the component chosen before.
        PanelCase{"Layout6BlueDownThenGrid", 6, 15, "{Space}{Left}{Down*40}{Space}{Right}",
                  [] {
                    // Left from red picks blue, and forty Downs lower attribute 15's blue from 63
                    // to 23. Right in the grid then selects 16, so the components shown are 16's
                    // own (0, 0, 0), with blue still the chosen one.
                    return Layout6Panel(Vga(16, {0, 0, 0}, 2));
                  }}),
    CaseName);

// A bar that shrinks leaves nothing of its longer self behind.
TEST(ChooserPanel, Layout6ShrinkingBarIsClearedAbove) {
  EditorMachine m(6, "{Space}{Down*30}");
  m.state.drawColour = 77;
  // Three different starting heights, with red, the component Space begins on, high enough to take
  // thirty steps down without reaching 0.
  m.state.rgbValues[77] = {40, 10, 63};
  EXPECT_THROW(ColourChooser(m.editor), ProgramEnd);
  // Red falls from 40 to 10 while green and blue stay put. Pixels left from any height between 40
  // and 10 would differ from a panel drawn directly with red at 10.
  EXPECT_TRUE(ScreenMatches(m.adapter, Layout6Panel(Vga(77, {10, 10, 63}, 0, true))));
}

}  // namespace
}  // namespace vellamor
