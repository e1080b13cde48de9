// The ellipse tool: live axes, its own axis step, Esc, the screen edges and undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "core/cursor.h"
#include "platform/errors.h"
#include "tests/editor_fixture.h"
#include "tools/ellipse_tool.h"

namespace vellamor {
namespace {

using support::EditorMachine;
using support::PixelAt;
using support::RunKeys;

struct Rect {
  int x1, y1, x2, y2;
  bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.x1 << ", " << r.y1 << ")-(" << r.x2 << ", " << r.y2 << ")";
}

// The smallest rectangle holding every pixel of the attribute; x1 > x2 when there is none.
Rect BoundsOf(const AdapterState& a, int attribute) {
  Rect r{a.geometry.width, a.geometry.height, -1, -1};
  for (int y = 0; y < a.geometry.height; ++y) {
    for (int x = 0; x < a.geometry.width; ++x) {
      if (PixelAt(a, x, y) != attribute) continue;
      r = {std::min(r.x1, x), std::min(r.y1, y), std::max(r.x2, x), std::max(r.y2, y)};
    }
  }
  return r;
}

int CountOf(const AdapterState& a, int attribute) {
  int n = 0;
  for (std::uint8_t p : a.pixels) n += p == attribute;
  return n;
}

// Moves the shown cursor the way the main loop does: hidden at the old place, shown at the new.
void PlaceCursor(EditorMachine& m, int x, int y) {
  ToggleCursor(m.editor);
  m.state.cursorX = x;
  m.state.cursorY = y;
  ToggleCursor(m.editor);
}

// Runs the tool to its end and hides the cursor, so that only the picture is on the screen.
void RunTool(EditorMachine& m) {
  EllipseTool(m.editor);
  ToggleCursor(m.editor);
}

struct AxisCase {
  const char* name;
  int cursorX, cursorY;
  const char* keys;
  Rect outline;
};

void PrintTo(const AxisCase& c, std::ostream* out) {
  *out << c.name;
}

class EllipseAxes : public ::testing::TestWithParam<AxisCase> {};

TEST_P(EllipseAxes, OutlineSpansBothSemiAxes) {
  const AxisCase& c = GetParam();
  EditorMachine m(3, std::string(c.keys) + "{Enter}");
  PlaceCursor(m, c.cursorX, c.cursorY);
  RunTool(m);
  EXPECT_EQ(BoundsOf(m.adapter, 15), c.outline);
  EXPECT_EQ(PixelAt(m.adapter, c.cursorX, c.cursorY), 0);  // an outline, not a disc
  EXPECT_EQ(m.state.stepSize, 10);
  EXPECT_EQ(m.state.cursorX, c.cursorX);
  EXPECT_EQ(m.state.cursorY, c.cursorY);
}

INSTANTIATE_TEST_SUITE_P(
    Mode3, EllipseAxes,
    ::testing::Values(
        // rx 1 + 4 x 10 - 1 = 40, ry 1 + 10 - 1 = 10: 81 x 21.
        AxisCase{"Flat", 160, 100, "{Right*4}{Down}-{Left}{Up}", {120, 90, 200, 110}},
        AxisCase{"Tall", 160, 100, "{Right}{Down*4}-{Up}{Left}", {150, 60, 170, 140}},
        AxisCase{"Circle", 160, 100, "{Right*2}{Down*2}", {139, 79, 181, 121}},
        AxisCase{"ThreeRights", 160, 100, "{Right*3}", {129, 99, 191, 101}},
        // 20 pixels from the left edge, the third Right is held at rx 20.
        AxisCase{"HeldByLeftEdge", 20, 100, "{Right*3}", {0, 99, 40, 101}},
        AxisCase{"HeldByBottomEdge", 160, 185, "{Down*3}", {159, 171, 161, 199}},
        // The tool's own step: 100 after "+", 1 after "-".
        AxisCase{"StepOfHundred", 160, 100, "+++{Right}", {59, 99, 261, 101}},
        AxisCase{"StepOfOne", 160, 100, "-{Right}{Right}{Down}", {157, 98, 163, 102}},
        // Shrinking stops at 1.
        AxisCase{"ShrinkHeldAtOne", 160, 100, "{Right*2}{Left*5}{Up*3}", {159, 99, 161, 101}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(EllipseTool, GrowsLiveBeforeEnter) {
  EditorMachine m(3, "{Right*4}{Down}-{Left}{Up}");
  EXPECT_THROW(EllipseTool(m.editor), ProgramEnd);
  // Only the latest outline is on the screen; the cursor is still hidden.
  EXPECT_EQ(BoundsOf(m.adapter, 15), (Rect{120, 90, 200, 110}));
  EXPECT_EQ(PixelAt(m.adapter, 160, 100), 0);
}

TEST(EllipseTool, EnterAtOnceLeavesTheScreen) {
  EditorMachine m(6, "{Enter}");
  const auto before = m.adapter.pixels;
  EllipseTool(m.editor);
  EXPECT_EQ(m.adapter.pixels, before);
}

TEST(EllipseTool, StepKeysSoundTheirToneAndLeaveStepSize) {
  EditorMachine m(1, "+++--_={Enter}");
  EllipseTool(m.editor);
  std::vector<double> hz;
  for (const RecordedTone& t : m.backend.Tones()) {
    hz.push_back(t.frequencyHz);
    EXPECT_EQ(t.durationTicks, 1);
  }
  // 10 -> 100 -> 100 -> 100 -> 10 -> 1 -> 1 -> 10
  EXPECT_EQ(hz, (std::vector<double>{400, 400, 400, 220, 202, 202, 220}));
  EXPECT_EQ(m.state.stepSize, 10);
}

TEST(EllipseTool, TakesItsStepFromStepSize) {
  EditorMachine m(3, "{Right}{Enter}");
  m.state.stepSize = 100;
  RunTool(m);
  EXPECT_EQ(BoundsOf(m.adapter, 15), (Rect{59, 99, 261, 101}));
  EXPECT_EQ(m.state.stepSize, 100);
}

// A picture of random pixels over every attribute of the mode, with the cursor shown.
void ScatterPicture(EditorMachine& m) {
  ToggleCursor(m.editor);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> colour(0, m.state.MaxColour());
  for (int y = 0; y <= m.state.MaxY(); ++y) {
    for (int x = 0; x <= m.state.MaxX(); ++x) m.gfx.SetPixel(x, y, colour(random));
  }
  ToggleCursor(m.editor);
}

struct EdgeCase {
  int digit;
  const char* where;
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
  *out << "mode " << c.digit << " " << c.where;
}

class EllipseEdges : public ::testing::TestWithParam<EdgeCase> {
 protected:
  // The cursor position named by the case.
  static void Place(EditorMachine& m, const std::string& where) {
    const int maxX = m.state.MaxX();
    const int maxY = m.state.MaxY();
    if (where == "centre") return;
    if (where == "topLeft") PlaceCursor(m, 0, 0);
    if (where == "topRight") PlaceCursor(m, maxX, 0);
    if (where == "bottomLeft") PlaceCursor(m, 0, maxY);
    if (where == "bottomRight") PlaceCursor(m, maxX, maxY);
    if (where == "nearCorner") PlaceCursor(m, 1, maxY - 1);
  }
};

// Grows every axis to its limit (0 on an edge), shrinks it back to 1, changes the
// step in between; Esc must leave the picture exactly as it was.
constexpr const char* kManyChanges =
    "{Right}{Down}{Right}{Up}{Left}-{Down}{Right}+{Right}{Down}{Left}{Left}{Up}+{Down}{Right}"
    "-{Left}{Up}";

TEST_P(EllipseEdges, EscRestoresThePictureExactly) {
  EditorMachine m(GetParam().digit, std::string(kManyChanges) + "{Esc}");
  ScatterPicture(m);
  Place(m, GetParam().where);
  const auto before = m.adapter.pixels;
  const int undoReady = m.state.undoReady;
  EllipseTool(m.editor);
  EXPECT_EQ(m.adapter.pixels, before);
  EXPECT_EQ(m.state.undoReady, undoReady);
  EXPECT_EQ(m.state.stepSize, 10);
}

TEST_P(EllipseEdges, EnterKeepsTheEllipseAndOnlyIt) {
  // The same changes, kept: outside the last bounding rectangle nothing changes.
  EditorMachine m(GetParam().digit, std::string(kManyChanges) + "{Enter}");
  ScatterPicture(m);
  Place(m, GetParam().where);
  ToggleCursor(m.editor);
  const auto before = m.adapter.pixels;
  ToggleCursor(m.editor);
  EllipseTool(m.editor);
  ToggleCursor(m.editor);
  const AdapterState& a = m.adapter;
  for (int y = 0; y < a.geometry.height; ++y) {
    for (int x = 0; x < a.geometry.width; ++x) {
      if (std::abs(x - m.state.cursorX) <= 120 && std::abs(y - m.state.cursorY) <= 120) continue;
      const auto i = static_cast<std::size_t>(y * a.geometry.width + x);
      ASSERT_EQ(a.pixels[i], before[i]) << "(" << x << ", " << y << ")";
    }
  }
}

std::vector<EdgeCase> AllEdgeCases() {
  std::vector<EdgeCase> cases;
  for (int digit = 1; digit <= 6; ++digit) {
    for (const char* where :
         {"centre", "topLeft", "topRight", "bottomLeft", "bottomRight", "nearCorner"}) {
      cases.push_back({digit, where});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(AllModes, EllipseEdges, ::testing::ValuesIn(AllEdgeCases()),
                         [](const auto& testInfo) {
                           return "Mode" + std::to_string(testInfo.param.digit) + "_" +
                                  testInfo.param.where;
                         });

struct LineCase {
  const char* name;
  int cursorX, cursorY;
  const char* keys;
  Rect line;  // every pixel of it drawn, nothing else
};

void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

class DegenerateEllipse : public ::testing::TestWithParam<LineCase> {};

TEST_P(DegenerateEllipse, ZeroSemiAxisDrawsALine) {
  const LineCase& c = GetParam();
  EditorMachine m(3, std::string(c.keys) + "{Enter}");
  PlaceCursor(m, c.cursorX, c.cursorY);
  RunTool(m);
  EXPECT_EQ(BoundsOf(m.adapter, 15), c.line);
  EXPECT_EQ(CountOf(m.adapter, 15), (c.line.x2 - c.line.x1 + 1) * (c.line.y2 - c.line.y1 + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Mode3, DegenerateEllipse,
    ::testing::Values(
        // Growing rx on the first or last column holds it at 0: a vertical line.
        LineCase{"FirstColumn", 0, 100, "{Right}{Down*2}", {0, 79, 0, 121}},
        LineCase{"LastColumn", 319, 100, "{Down*2}{Right}", {319, 79, 319, 121}},
        // Growing ry on the first or last row: a horizontal line.
        LineCase{"FirstRow", 160, 0, "{Down}{Right*2}", {139, 0, 181, 0}},
        LineCase{"LastRow", 160, 199, "{Right*2}{Down}", {139, 199, 181, 199}},
        // Both held at 0 in a corner: the corner pixel.
        LineCase{"Corner", 319, 199, "{Right}{Down}", {319, 199, 319, 199}},
        // rx 0, then ry 1 reaching off the top: the part on the screen.
        LineCase{"CornerClipped", 0, 0, "{Right}", {0, 0, 0, 1}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(EllipseUndo, SnapshotServesAnEarlierArmedUndo) {
  // "L" arms undo on a black screen; the dot comes after it. The tool's own snapshot
  // holds the dot, so "U" takes the ellipse away and keeps the dot.
  RunResult kept = RunKeys("3L{Right}D{Right}C{Right*2}{Enter}");
  EXPECT_EQ(kept.state.undoReady, 1);
  EXPECT_EQ(PixelAt(kept.adapter, 201, 100), 15);
  RunResult undone = RunKeys("3L{Right}D{Right}C{Right*2}{Enter}U");
  EXPECT_EQ(PixelAt(undone.adapter, 170, 100), 15);  // the dot
  EXPECT_EQ(PixelAt(undone.adapter, 201, 100), 0);   // the ellipse is gone
  EXPECT_EQ(PixelAt(undone.adapter, 159, 100), 0);
  EXPECT_EQ(PixelAt(undone.adapter, 180, 100), 15);  // the cursor, shown again
  EXPECT_EQ(undone.state.undoReady, 0);
}

TEST(EllipseUndo, LeavesAnUnarmedUndoUnarmed) {
  RunResult r = RunKeys("3C{Right*2}{Enter}U");
  EXPECT_EQ(r.state.undoReady, 0);
  EXPECT_EQ(PixelAt(r.adapter, 181, 100), 15);  // "U" did nothing: the ellipse stays
  EXPECT_EQ(PixelAt(r.adapter, 139, 100), 15);
}

}  // namespace
}  // namespace vellamor
