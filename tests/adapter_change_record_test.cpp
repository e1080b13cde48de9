// The adapter's change record: every write to the pixels stamps the rows it changed
// with a frameSerial above any seen before it, so a reader that looks only at rows
// stamped since its last look misses no change; the palette and the DAC move
// frameSerial and stamp no row.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console_services.h"
#include "platform/graphics_services.h"
#include "platform/headless_backend.h"

namespace vellamor {
namespace {

// An adapter in a mode over a screen of stripes in every attribute, so that any
// write in any colour changes something.
struct Machine {
  // The members are built in declaration order: gfx needs the adapter, and con needs gfx and the
  // backend, so all three must stay declared ahead of their users.
  explicit Machine(int mode) : gfx(adapter), con(gfx, backend, ConsoleConfig{}) {
    gfx.SetMode(mode);
    const int colours = adapter.geometry.maxAttribute + 1;
    for (std::size_t i = 0; i < adapter.pixels.size(); ++i) {
      // Stripes three pixels wide, moved on by one attribute every 1000 pixels: indices 0 to 2 get
      // 0, 3 to 5 get 1, and index 3000 gets 1003 % colours.
      adapter.pixels[i] = static_cast<std::uint8_t>((i / 3 + i / 1000) % colours);
    }
    // The loop writes to the pixels directly, past the drawing services, so the change has to be
    // noted by hand.
    NoteAllPixels(adapter);
  }
  HeadlessBackend backend{std::vector<ScriptedKey>{}};
  AdapterState adapter;
  GraphicsServices gfx;
  ConsoleServices con;
};

struct Writer {
  const char* name;
  int mode;
  // A plain function pointer, so the lambdas in the table can capture nothing and must do all
  // their work through the machine they are given.
  void (*write)(Machine&);
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// messages.
void PrintTo(const Writer& w, std::ostream* out) {
  *out << w.name << " in mode " << w.mode;
}

BlockImage Captured(Machine& m, int x1, int y1, int x2, int y2) {
  BlockImage block(40000);
  m.gfx.Capture(x1, y1, x2, y2, block);
  return block;
}

// A case must alter at least one pixel of the stripes, or the test fails. The first dot does: in
// mode 13 pixel (10, 20) has index 6410 and holds (2136 + 6) % 256 = 94 before it becomes 200. The
// mode switch enters the mode already set, so the pixels before and after can be compared row by
// row.
const Writer kWriters[] = {
    {"dot", 13, [](Machine& m) { m.gfx.SetPixel(10, 20, 200); }},
    {"dot", 9, [](Machine& m) { m.gfx.SetPixel(639, 349, 14); }},
    {"steep segment", 13, [](Machine& m) { m.gfx.Line(5, 3, 17, 150, 77); }},
    {"shallow segment", 1, [](Machine& m) { m.gfx.Line(300, 190, 2, 180, 2); }},
    {"segment leaving the screen", 9, [](Machine& m) { m.gfx.Line(-50, 400, 700, -20, 9); }},
    {"outline box", 9, [](Machine& m) { m.gfx.Line(600, 10, 10, 300, 5, LineKind::kOutlineBox); }},
    {"filled box partly off", 13,
     [](Machine& m) { m.gfx.Line(-5, 190, 50, 260, 201, LineKind::kFilledBox); }},
    {"ellipse", 13, [](Machine& m) { m.gfx.Ellipse(160, 100, 60, 0.5, 3); }},
    {"tall ellipse leaving the screen", 9, [](Machine& m) { m.gfx.Ellipse(320, 20, 200, 3, 12); }},
    {"flat ellipse", 1, [](Machine& m) { m.gfx.Ellipse(100, 50, 30, 0, 1); }},
    {"fill", 13,
     [](Machine& m) {
       m.gfx.Line(100, 50, 200, 150, 250, LineKind::kFilledBox);
       // The outline in 251 is the border at which the fill from the centre stops.
       m.gfx.Line(100, 50, 200, 150, 251, LineKind::kOutlineBox);
       m.gfx.Fill(150, 100, 4, 251);
     }},
    {"put", 9,
     [](Machine& m) { m.gfx.Put(300, 200, Captured(m, 0, 0, 99, 99), PutAction::kReplace); }},
    {"xor put", 1,
     [](Machine& m) { m.gfx.Put(10, 150, Captured(m, 0, 0, 40, 40), PutAction::kXor); }},
    {"drawing text", 13, [](Machine& m) { m.gfx.Draw("BM20,20 C9 R50 D50 L50 U50 BF3 P12,9"); }},
    {"printed text", 9,
     [](Machine& m) {
       m.con.Locate(5, 3);
       m.con.Print("Hello");
     }},
    {"scrolled text area", 13,
     [](Machine& m) {
       // Row 12 is the bottom of the text area, so moving on from it has to scroll the area
       // instead of going down a row.
       m.con.SetTextArea(3, 12);
       m.con.Locate(12, 1);
       m.con.Print("one");
       m.con.Print("two");
     }},
    {"cleared screen", 9, [](Machine& m) { m.con.Clear(); }},
    {"mode switch", 1, [](Machine& m) { m.gfx.SetMode(1); }},
};

class ChangeRecord : public ::testing::TestWithParam<Writer> {};

TEST_P(ChangeRecord, StampsEveryRowTheWriteChanged) {
  Machine m(GetParam().mode);
  const std::vector<std::uint8_t> before = m.adapter.pixels;
  // Taken after the constructor has noted its stripes, so those stamps cannot pass for the write's
  // own.
  const std::uint64_t seen = m.adapter.frameSerial;
  GetParam().write(m);
  EXPECT_GT(m.adapter.frameSerial, seen);
  const auto width = static_cast<std::size_t>(m.adapter.geometry.width);
  const auto rows = static_cast<std::size_t>(m.adapter.geometry.height);
  // An assertion that ends the test, because the loop below indexes rowSerials by row.
  ASSERT_EQ(m.adapter.rowSerials.size(), rows);
  std::size_t changed = 0;
  for (std::size_t row = 0; row < rows; ++row) {
    const bool same =
        std::equal(before.begin() + static_cast<std::ptrdiff_t>(row * width),
                   before.begin() + static_cast<std::ptrdiff_t>((row + 1) * width),
                   m.adapter.pixels.begin() + static_cast<std::ptrdiff_t>(row * width));
    // Only one direction is checked: a changed row must be stamped, but a stamped row may be
    // unchanged.
    if (same) continue;
    ++changed;
    EXPECT_GT(m.adapter.rowSerials[row], seen) << "row " << row << " changed unstamped";
  }
  // Without this, a case that drew nothing would pass the loop with no row checked.
  EXPECT_GT(changed, 0u) << "the case changes no pixel";
}

INSTANTIATE_TEST_SUITE_P(Writers, ChangeRecord, ::testing::ValuesIn(kWriters));

TEST(ChangeRecord, PaletteAndDacChangesStampNoRow) {
  for (const int mode : {9, 13}) {
    Machine m(mode);
    const std::vector<std::uint64_t> rows = m.adapter.rowSerials;
    std::uint64_t seen = m.adapter.frameSerial;
    // Moves seen forward at each call, so every check covers just the change made since the
    // previous one.
    const auto moved = [&] {
      const bool result = m.adapter.frameSerial > seen;
      seen = m.adapter.frameSerial;
      return result;
    };
    m.gfx.SetPalette(1, mode == 13 ? 63 : 20);
    EXPECT_TRUE(moved()) << mode;
    m.gfx.LoadColourRegisters(std::vector<std::uint8_t>(768, 9));
    EXPECT_TRUE(moved()) << mode;
    m.gfx.ResetPalette();
    EXPECT_TRUE(moved()) << mode;
    // Compared once after all three changes, so a stamp left by any of them shows up here.
    EXPECT_EQ(m.adapter.rowSerials, rows) << mode;
  }
}

TEST(ChangeRecord, AStampIsHigherThanEverySerialBeforeIt) {
  Machine m(13);
  const std::uint64_t seen = m.adapter.frameSerial;
  m.gfx.SetPixel(1, 1, 7);
  m.gfx.SetPixel(1, 2, 7);
  // The two dots lie on different rows and are written one after the other, so the second row's
  // stamp must be strictly higher; one serial shared by both writes would fail. Row 3 is not
  // written and must keep a serial no higher than seen.
  EXPECT_GT(m.adapter.rowSerials[1], seen);
  EXPECT_GT(m.adapter.rowSerials[2], m.adapter.rowSerials[1]);
  EXPECT_EQ(m.adapter.rowSerials[2], m.adapter.frameSerial);
  EXPECT_LE(m.adapter.rowSerials[3], seen);
}

}  // namespace
}  // namespace vellamor
