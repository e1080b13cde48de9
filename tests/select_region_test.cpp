// Region selection: the results, the rubber band, the clamps of both corners, the
// step keys and the keys that end a selection.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/cursor.h"
#include "platform/errors.h"
#include "region/select_region.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::EditorMachine;
using support::PixelAt;

// The selection's result, with the two flags as -1 (true) and 0 (false).
struct Selected {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0, shiftHeld = 0, cancelled = 0;
  SelectionEnd end = SelectionEnd::kConfirmed;
};

Selected Select(EditorMachine& m) {
  const Selection selection = SelectRegion(m.editor);
  const Region& r = selection.region;
  return {r.x1,
          r.y1,
          r.x2,
          r.y2,
          selection.end == SelectionEnd::kCut ? -1 : 0,
          selection.end == SelectionEnd::kCancelled ? -1 : 0,
          selection.end};
}

// The callers hide the cursor before selecting.
void HideCursor(EditorMachine& m) {
  ToggleCursor(m.editor);
}

// Every pixel a different-looking colour, so that any stray pixel shows.
void PaintBusyPicture(EditorMachine& m) {
  for (int y = 0; y <= m.state.MaxY(); ++y) {
    for (int x = 0; x <= m.state.MaxX(); ++x) {
      m.gfx.SetPixel(x, y, (x * 7 + y * 13 + x * y) % (m.state.MaxColour() + 1));
    }
  }
}

int LitPixels(const AdapterState& a) {
  int lit = 0;
  for (std::uint8_t p : a.pixels) lit += p != 0;
  return lit;
}

// --- How a selection ends ----------------------------------------------------------

struct EndCase {
  const char* keys;
  int x1, y1, x2, y2, shiftHeld, cancelled;
};

void PrintTo(const EndCase& c, std::ostream* out) {
  *out << (*c.keys == '\0' ? "no keys" : c.keys);
}

class SelectionEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(SelectionEnds, ReturnsTheCornersAndFlagsAndLeavesThePicture) {
  const EndCase& c = GetParam();
  EditorMachine m(3, c.keys);
  HideCursor(m);
  PaintBusyPicture(m);
  const std::vector<std::uint8_t> before = m.adapter.pixels;
  const Selected r = Select(m);
  EXPECT_EQ(r.x1, c.x1);
  EXPECT_EQ(r.y1, c.y1);
  EXPECT_EQ(r.x2, c.x2);
  EXPECT_EQ(r.y2, c.y2);
  EXPECT_EQ(r.shiftHeld, c.shiftHeld);
  EXPECT_EQ(r.cancelled, c.cancelled);
  EXPECT_EQ(m.adapter.pixels, before);  // the rubber band is gone, nothing else changed
  EXPECT_EQ(m.backend.KeysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Mode3, SelectionEnds,
    ::testing::Values(
        // Enter first: the one-pixel rectangle at the cursor.
        EndCase{"{Enter}", 160, 100, 160, 100, 0, 0},
        EndCase{"{Shift+Enter}", 160, 100, 160, 100, -1, 0},
        EndCase{"{Esc}", 160, 100, 160, 100, 0, -1},
        // Several moves of both corners, then each way out.
        EndCase{"{Right*3}{Down*2}{Space}{Left*2}{Up}{Enter}", 140, 90, 190, 120, 0, 0},
        EndCase{"{Right*3}{Down*2}{Space}{Left*2}{Up}{Shift+Enter}", 140, 90, 190, 120, -1, 0},
        // Esc restores the picture exactly; the moved corners are still returned.
        EndCase{"{Right*3}{Down*2}{Space}{Left*2}{Up}{Esc}", 140, 90, 190, 120, 0, -1},
        // Lower-case "l" and "d" are no keys of the selection: it goes on.
        EndCase{"{Right}ld{Down}{Enter}", 160, 100, 170, 110, 0, 0},
        // Extended keys are compared as read: the codes of "p" and "m" do not move.
        EndCase{"{Ext:112}{Ext:109}{Enter}", 160, 100, 160, 100, 0, 0}));

// --- The clamps --------------------------------------------------------------------

struct ClampCase {
  const char* keys;
  int x1, y1, x2, y2;
};

void PrintTo(const ClampCase& c, std::ostream* out) {
  *out << (*c.keys == '\0' ? "no keys" : c.keys);
}

class CornerClamps : public ::testing::TestWithParam<ClampCase> {};

TEST_P(CornerClamps, CornersNeverCrossNorLeaveTheScreen) {
  const ClampCase& c = GetParam();
  EditorMachine m(1, std::string(c.keys) + "{Enter}");
  HideCursor(m);
  const Selected r = Select(m);
  EXPECT_EQ(r.x1, c.x1);
  EXPECT_EQ(r.y1, c.y1);
  EXPECT_EQ(r.x2, c.x2);
  EXPECT_EQ(r.y2, c.y2);
  EXPECT_EQ(r.cancelled, 0);
  EXPECT_EQ(LitPixels(m.adapter), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Mode1, CornerClamps,
    ::testing::Values(
        // Second corner: Up and Left stop on the first corner.
        ClampCase{"{Up}", 160, 100, 160, 100}, ClampCase{"{Left}", 160, 100, 160, 100},
        ClampCase{"{Right*3}{Left*5}", 160, 100, 160, 100},
        ClampCase{"{Down*2}{Up*3}", 160, 100, 160, 100},
        // Down and Right stop at the screen's edge.
        ClampCase{"+{Down*2}", 160, 100, 160, 199}, ClampCase{"+{Right*2}", 160, 100, 319, 100},
        // First corner: Down and Right stop on the second corner.
        ClampCase{"{Right*3}{Down*2}{Space}{Right*5}{Down*5}", 190, 120, 190, 120},
        ClampCase{"{Space}{Right}{Down}", 160, 100, 160, 100},
        // First corner: Up and Left stop at 0.
        ClampCase{"{Space}+{Up*2}{Left*2}", 0, 0, 160, 100},
        // Space twice: the second corner moves again.
        ClampCase{"{Space}{Space}{Right}{Down}", 160, 100, 170, 110},
        // Space swaps without moving; the next arrows move the other corner.
        ClampCase{"{Right*2}{Space}{Left}{Space}{Right}", 150, 100, 190, 100}));

// --- The rubber band ---------------------------------------------------------------

struct BandCase {
  int digit;
  int shown;  // attribute 15 as the mode keeps it
};

void PrintTo(const BandCase& c, std::ostream* out) {
  *out << "digit " << c.digit;
}

class RubberBand : public ::testing::TestWithParam<BandCase> {};

TEST_P(RubberBand, OutlineAndLineFromTheCentreToTheMovingCorner) {
  EditorMachine m(GetParam().digit, "{Right*4}{Down*2}");
  HideCursor(m);
  const int cx = m.state.cursorX;
  const int cy = m.state.cursorY;
  EXPECT_THROW(Select(m), ProgramEnd);  // stopped in the middle of the selection
  const int shown = GetParam().shown;
  // Outline (cx, cy)-(cx + 40, cy + 20).
  for (int x = cx; x <= cx + 40; ++x) {
    ASSERT_EQ(PixelAt(m.adapter, x, cy), shown) << x;
    ASSERT_EQ(PixelAt(m.adapter, x, cy + 20), shown) << x;
  }
  for (int y = cy; y <= cy + 20; ++y) {
    ASSERT_EQ(PixelAt(m.adapter, cx, y), shown) << y;
    ASSERT_EQ(PixelAt(m.adapter, cx + 40, y), shown) << y;
  }
  // The line from the centre (cx + 20, cy + 10) to the second corner.
  EXPECT_EQ(PixelAt(m.adapter, cx + 20, cy + 10), shown);
  EXPECT_EQ(PixelAt(m.adapter, cx + 30, cy + 15), shown);
  EXPECT_EQ(PixelAt(m.adapter, cx + 10, cy + 5), 0);
  // 120 outline pixels and 21 line pixels, the last two on the outline: nothing else.
  EXPECT_EQ(LitPixels(m.adapter), 139);
}

TEST_P(RubberBand, SpaceTurnsTheLineToTheFirstCornerWithoutMovingAnything) {
  EditorMachine m(GetParam().digit, "{Right*4}{Down*2}{Space}");
  HideCursor(m);
  const int cx = m.state.cursorX;
  const int cy = m.state.cursorY;
  EXPECT_THROW(Select(m), ProgramEnd);
  const int shown = GetParam().shown;
  EXPECT_EQ(PixelAt(m.adapter, cx + 10, cy + 5), shown);
  EXPECT_EQ(PixelAt(m.adapter, cx + 30, cy + 15), 0);
  EXPECT_EQ(PixelAt(m.adapter, cx + 40, cy + 20), shown);  // the outline is still there
  // The outline and the line to (cx, cy), which meets the outline only at the corner.
  EXPECT_EQ(LitPixels(m.adapter), 140);
}

INSTANTIATE_TEST_SUITE_P(AllColourClasses, RubberBand,
                         ::testing::Values(BandCase{1, 3}, BandCase{2, 1}, BandCase{3, 15},
                                           BandCase{5, 15}, BandCase{6, 15}));

TEST(RubberBand, CentreRoundsHalvesToEven) {
  // Rectangle (160, 100)-(165, 105): the centre (162.5, 102.5) is the pixel (162, 102).
  EditorMachine m(3, "-{Right*5}{Down*5}");
  HideCursor(m);
  EXPECT_THROW(Select(m), ProgramEnd);
  EXPECT_EQ(PixelAt(m.adapter, 162, 102), 15);
  EXPECT_EQ(PixelAt(m.adapter, 163, 103), 15);
  EXPECT_EQ(PixelAt(m.adapter, 161, 101), 0);
}

TEST(RubberBand, LiesInsideTheRectangleOverABusyPicture) {
  EditorMachine m(4, "{Right*3}{Down*2}{Space}{Left}{Up}");
  HideCursor(m);
  PaintBusyPicture(m);
  const std::vector<std::uint8_t> before = m.adapter.pixels;
  EXPECT_THROW(Select(m), ProgramEnd);
  // Rectangle (310, 90)-(350, 120).
  for (int y = 0; y <= m.state.MaxY(); ++y) {
    for (int x = 0; x <= m.state.MaxX(); ++x) {
      if (x >= 310 && x <= 350 && y >= 90 && y <= 120) continue;
      ASSERT_EQ(PixelAt(m.adapter, x, y), before[static_cast<std::size_t>(y * 640 + x)])
          << x << "," << y;
    }
  }
}

// --- Step keys ---------------------------------------------------------------------

TEST(SelectionStepKeys, ChangeTheEditorsStepWithTheirTones) {
  // 10 -> 100, Right to 260, 100 stays, 10, Right to 270, 1, 1 stays.
  EditorMachine m(1, "+{Right}+-{Right}_-{Enter}");
  HideCursor(m);
  const Selected r = Select(m);
  EXPECT_EQ(r.x2, 270);
  EXPECT_EQ(m.state.stepSize, 1);
  std::vector<double> hz;
  for (const RecordedTone& t : m.backend.Tones()) {
    hz.push_back(t.frequencyHz);
    EXPECT_EQ(t.durationTicks, 1);
  }
  EXPECT_EQ(hz, (std::vector<double>{400, 400, 220, 202, 202}));
}

TEST(SelectionStepKeys, LeaveTheRubberBandAlone) {
  EditorMachine moved(3, "{Right*2}{Down}");
  EditorMachine stepped(3, "{Right*2}{Down}=-");
  HideCursor(moved);
  HideCursor(stepped);
  EXPECT_THROW(Select(moved), ProgramEnd);
  EXPECT_THROW(Select(stepped), ProgramEnd);
  EXPECT_EQ(stepped.adapter.pixels, moved.adapter.pixels);
}

// --- "L" and "D" ---------------------------------------------------------------------

// A colour of the default palette whose components can move by 2 either way.
int MidColour(const EditorState& s) {
  for (int c = 1; c < 256; ++c) {
    const auto& rgb = s.rgbValues[static_cast<std::size_t>(c)];
    if (rgb[0] >= 2 && rgb[0] <= 61 && rgb[1] >= 2 && rgb[1] <= 61 && rgb[2] >= 2 && rgb[2] <= 61) {
      return c;
    }
  }
  return -1;
}

struct IntensityKeyCase {
  const char* key;
  int factor;
};

void PrintTo(const IntensityKeyCase& c, std::ostream* out) {
  *out << c.key;
}

class IntensityKeys : public ::testing::TestWithParam<IntensityKeyCase> {};

TEST_P(IntensityKeys, EndTheSelectionAndShiftTheRegionsColoursInMode13) {
  // The key is typed with Shift held: the selection still does not count as a cut.
  EditorMachine m(6, std::string("{Right*2}{Down*2}") + GetParam().key + "{Right}");
  HideCursor(m);
  const int colour = MidColour(m.state);
  ASSERT_GE(colour, 0);
  m.gfx.Line(150, 90, 200, 130, colour, LineKind::kFilledBox);
  const auto rgb = m.state.rgbValues[static_cast<std::size_t>(colour)];

  const Selected r = Select(m);
  EXPECT_EQ(m.backend.KeysLeft(), 1u);  // the selection ended on the key
  EXPECT_EQ(r.x1, 160);
  EXPECT_EQ(r.y1, 100);
  EXPECT_EQ(r.x2, 180);
  EXPECT_EQ(r.y2, 120);
  EXPECT_EQ(r.cancelled, 0);
  EXPECT_EQ(r.shiftHeld, 0);
  EXPECT_EQ(r.end, SelectionEnd::kIntensityApplied);

  // Inside the rectangle the colour has moved to an entry shifted by the factor;
  // outside it keeps its entry.
  const int inside = PixelAt(m.adapter, 170, 110);
  EXPECT_NE(inside, colour);
  const auto shifted = m.state.rgbValues[static_cast<std::size_t>(inside)];
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(shifted[i], rgb[i] + GetParam().factor) << i;
  EXPECT_EQ(PixelAt(m.adapter, 155, 95), colour);
  EXPECT_EQ(PixelAt(m.adapter, 181, 121), colour);
  // No rubber band is left behind.
  for (int x = 160; x <= 180; ++x) EXPECT_EQ(PixelAt(m.adapter, x, 100), inside) << x;
}

INSTANTIATE_TEST_SUITE_P(Mode13, IntensityKeys,
                         ::testing::Values(IntensityKeyCase{"L", 2},
                                           IntensityKeyCase{"{Shift+Chr:76}", 2},
                                           IntensityKeyCase{"D", -2},
                                           IntensityKeyCase{"{Shift+Chr:68}", -2}));

class IntensityKeysElsewhere : public ::testing::TestWithParam<int> {};

TEST_P(IntensityKeysElsewhere, AreIgnoredAndTheSelectionGoesOn) {
  EditorMachine m(GetParam(), "{Right*2}{Down}LD{Right}{Enter}");
  HideCursor(m);
  PaintBusyPicture(m);
  const std::vector<std::uint8_t> before = m.adapter.pixels;
  const std::vector<std::int32_t> palette = m.state.paletteValues;
  const auto registers = m.adapter.paletteRegisters;
  const Selected r = Select(m);
  EXPECT_EQ(m.backend.KeysLeft(), 0u);
  EXPECT_EQ(r.x2, m.state.cursorX + 30);
  EXPECT_EQ(r.y2, m.state.cursorY + 10);
  EXPECT_EQ(r.cancelled, 0);
  EXPECT_EQ(r.end, SelectionEnd::kConfirmed);
  EXPECT_EQ(m.adapter.pixels, before);
  EXPECT_EQ(m.state.paletteValues, palette);
  EXPECT_EQ(m.adapter.paletteRegisters, registers);
}

INSTANTIATE_TEST_SUITE_P(OtherModes, IntensityKeysElsewhere, ::testing::Values(1, 2, 3, 4, 5));

}  // namespace
}  // namespace vellamor
