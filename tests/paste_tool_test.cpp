// The paste tool: XOR preview, Enter, Shift+Enter and Esc, the screen edges and the
// step keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cursor.h"
#include "platform/errors.h"
#include "tests/editor_fixture.h"
#include "tools/paste_tool.h"

namespace vellamor {
namespace {

using support::EditorMachine;
using support::PixelAt;

int PatternPixel(int x, int y) {
  return (x * 3 + y * 5 + x * y) % 16;
}

// Puts a width x height pattern into the clipboard as "G" leaves it, and leaves the
// screen black with the cursor shown, as the main loop calls the tool.
void MakeClipboard(EditorMachine& m, int width, int height) {
  ToggleCursor(m.editor);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) m.gfx.SetPixel(x, y, PatternPixel(x, y) & m.state.MaxColour());
  }
  m.gfx.Capture(0, 0, width - 1, height - 1, m.state.clipImage);
  m.state.clipWidth = width;
  m.state.clipHeight = height;
  m.state.clipReady = 1;
  m.gfx.Line(0, 0, m.state.MaxX(), m.state.MaxY(), 0, LineKind::kFilledBox);
  ToggleCursor(m.editor);
}

void FillScreen(EditorMachine& m, int attribute) {
  ToggleCursor(m.editor);
  m.gfx.Line(0, 0, m.state.MaxX(), m.state.MaxY(), attribute, LineKind::kFilledBox);
  ToggleCursor(m.editor);
}

// The picture with the cursor taken away.
std::vector<std::uint8_t> Picture(EditorMachine& m) {
  ToggleCursor(m.editor);
  std::vector<std::uint8_t> pixels = m.adapter.pixels;
  ToggleCursor(m.editor);
  return pixels;
}

int At(const std::vector<std::uint8_t>& pixels, const EditorMachine& m, int x, int y) {
  return pixels[static_cast<std::size_t>(y * (m.state.MaxX() + 1) + x)];
}

struct EnterCase {
  const char* key;
  int background;
  bool stamped;  // the image replaces the picture; else it is XOR-ed with it
};

void PrintTo(const EnterCase& c, std::ostream* out) {
  *out << c.key << " on " << c.background;
}

class PasteEnter : public ::testing::TestWithParam<EnterCase> {};

TEST_P(PasteEnter, LeavesTheImageAtTheCursor) {
  const EnterCase& c = GetParam();
  EditorMachine m(3, std::string("{Right}{Down*2}{Left*3}{Up}") + c.key);
  MakeClipboard(m, 30, 20);
  FillScreen(m, c.background);
  PasteTool(m.editor);
  EXPECT_EQ(m.state.cursorX, 140);
  EXPECT_EQ(m.state.cursorY, 110);
  const std::vector<std::uint8_t> pixels = Picture(m);
  for (int y = 0; y <= m.state.MaxY(); ++y) {
    for (int x = 0; x <= m.state.MaxX(); ++x) {
      const bool inside = x >= 140 && x < 170 && y >= 110 && y < 130;
      const int image = inside ? PatternPixel(x - 140, y - 110) : 0;
      const int expected = !inside ? c.background : c.stamped ? image : image ^ c.background;
      ASSERT_EQ(At(pixels, m, x, y), expected) << x << "," << y;
    }
  }
  // The cursor is shown at the image's top-left corner.
  EXPECT_EQ(PixelAt(m.adapter, 140, 110), At(pixels, m, 140, 110) ^ 15);
}

INSTANTIATE_TEST_SUITE_P(Mode3, PasteEnter,
                         ::testing::Values(EnterCase{"{Enter}", 0, false},  // onto black
                                           EnterCase{"{Enter}", 5, false},
                                           EnterCase{"{Shift+Enter}", 5, true},
                                           EnterCase{"{Shift+Enter}", 0, true}));

TEST(PasteEsc, LeavesThePictureAsItWasWithTheCursorAtTheLastPreview) {
  EditorMachine m(5, "{Right*2}{Down}{Left}{Esc}");
  MakeClipboard(m, 40, 25);
  FillScreen(m, 9);
  const std::vector<std::uint8_t> before = Picture(m);
  PasteTool(m.editor);
  EXPECT_EQ(m.state.cursorX, 330);
  EXPECT_EQ(m.state.cursorY, 184);
  EXPECT_EQ(Picture(m), before);
  EXPECT_EQ(PixelAt(m.adapter, 330, 184), 9 ^ 15);  // the cursor is shown
}

TEST(PastePreview, FollowsTheArrowKeysAsAnXorImage) {
  // Stopped in the middle: the preview is at the new place and gone from the old one.
  EditorMachine m(3, "{Right}{Down}");
  MakeClipboard(m, 10, 10);
  FillScreen(m, 6);
  EXPECT_THROW(PasteTool(m.editor), ProgramEnd);
  for (int y = 0; y <= m.state.MaxY(); ++y) {
    for (int x = 0; x <= m.state.MaxX(); ++x) {
      const bool inside = x >= 170 && x < 180 && y >= 110 && y < 120;
      const int expected = inside ? PatternPixel(x - 170, y - 110) ^ 6 : 6;
      ASSERT_EQ(PixelAt(m.adapter, x, y), expected) << x << "," << y;  // no cursor shown
    }
  }
}

// --- Edges -------------------------------------------------------------------------

struct EdgeCase {
  int digit;
  int width, height;
  const char* keys;
  int cursorX, cursorY;
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
  *out << "digit " << c.digit << " " << c.width << " x " << c.height << " " << c.keys;
}

class PasteEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(PasteEdges, TheWholeImageStaysOnTheScreen) {
  const EdgeCase& c = GetParam();
  EditorMachine m(c.digit, std::string(c.keys) + "{Shift+Enter}");
  MakeClipboard(m, c.width, c.height);
  PasteTool(m.editor);
  EXPECT_EQ(m.state.cursorX, c.cursorX);
  EXPECT_EQ(m.state.cursorY, c.cursorY);
  const std::vector<std::uint8_t> pixels = Picture(m);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      ASSERT_EQ(At(pixels, m, c.cursorX + x, c.cursorY + y),
                PatternPixel(x, y) & m.state.MaxColour())
          << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllModes, PasteEdges,
                         ::testing::Values(
                             // As wide as the screen: held at x 0 whatever the arrows do.
                             EdgeCase{3, 320, 20, "{Right}{Left}+{Right}{Down}", 0, 180},
                             EdgeCase{2, 640, 15, "{Left}+{Right*3}", 0, 100},
                             // As high as the screen: held at y 0.
                             EdgeCase{1, 12, 200, "{Down}{Up}+{Down}", 160, 0},
                             // The whole screen cannot move at all.
                             EdgeCase{6, 320, 200, "+{Right}{Down}{Left}{Up}", 0, 0},
                             EdgeCase{5, 640, 350, "{Right}{Down}", 0, 0},
                             // Pushed past the right and bottom edges it stops against them.
                             EdgeCase{4, 50, 40, "+{Right*3}{Down*3}", 590, 160},
                             // Pushed past the top and left edges it stops at 0.
                             EdgeCase{3, 50, 40, "+{Left*3}{Up*3}", 0, 0},
                             // Placed at a cursor too close to the edge, it moves in at once.
                             EdgeCase{3, 200, 150, "", 120, 50}));

// --- Step keys ---------------------------------------------------------------------

TEST(PasteStepKeys, ChangeTheMainLoopsStepWithTheirTones) {
  // 10 -> 1, Right by 1, 1 stays, 10, 100, Down by 100 (held at the bottom).
  EditorMachine m(3, "-{Right}_={Chr:43}{Down}{Enter}");
  MakeClipboard(m, 10, 10);
  PasteTool(m.editor);
  EXPECT_EQ(m.state.stepSize, 100);
  EXPECT_EQ(m.state.cursorX, 161);
  EXPECT_EQ(m.state.cursorY, 190);
  std::vector<double> hz;
  for (const RecordedTone& t : m.backend.Tones()) {
    hz.push_back(t.frequencyHz);
    EXPECT_EQ(t.durationTicks, 1);
  }
  EXPECT_EQ(hz, (std::vector<double>{202, 202, 220, 400}));
}

TEST(PasteKeys, OtherKeysAreIgnored) {
  // Lower-case extended codes and letters neither move nor end the tool.
  EditorMachine m(3, "{Ext:112}{Ext:109}pxL {Esc}");
  MakeClipboard(m, 10, 10);
  PasteTool(m.editor);
  EXPECT_EQ(m.backend.KeysLeft(), 0u);
  EXPECT_EQ(m.state.cursorX, 160);
  EXPECT_EQ(m.state.cursorY, 100);
}

}  // namespace
}  // namespace vellamor
