// The main loop: key table, cursor moves, step keys and undo.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "platform/keys.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::PixelAt;
using support::RunKeys;

int LitPixels(const AdapterState& a) {
  int lit = 0;
  for (std::uint8_t p : a.pixels) lit += p != 0;
  return lit;
}

struct MoveCase {
  const char* keys;
  int cursorX, cursorY;
};

void PrintTo(const MoveCase& c, std::ostream* out) {
  *out << (*c.keys == '\0' ? "no keys" : c.keys);
}

class CursorMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CursorMoves, StepAndClampAtTheEdges) {
  RunResult r = RunKeys(std::string("1") + GetParam().keys);
  EXPECT_EQ(r.state.cursorX, GetParam().cursorX);
  EXPECT_EQ(r.state.cursorY, GetParam().cursorY);
  // Exactly one pixel shows: the cursor, where the state says it is.
  EXPECT_EQ(LitPixels(r.adapter), 1);
  EXPECT_EQ(PixelAt(r.adapter, r.state.cursorX, r.state.cursorY), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Mode1, CursorMoves,
    ::testing::Values(MoveCase{"{Right}", 170, 100}, MoveCase{"{Left}{Up}", 150, 90},
                      MoveCase{"-{Down}{Down}", 160, 102}, MoveCase{"+{Right}", 260, 100},
                      MoveCase{"+{Right}{Right}", 319, 100}, MoveCase{"+{Up}{Up}", 160, 0},
                      MoveCase{"+{Left}{Left}{Left}", 0, 100}, MoveCase{"{Down*20}", 160, 199},
                      // cursorX = maxX - 3 with step 10: Right stops at the edge.
                      MoveCase{"+{Right}-{Right*5}-{Right*6}+{Right}{Right}", 319, 100},
                      // Extended codes of lower-case letters act as the arrows.
                      MoveCase{"{Ext:104}{Ext:109}", 170, 90},
                      MoveCase{"{Ext:112}{Ext:107}", 150, 110},
                      // Ordinary "H", "P", "K" are no moves.
                      MoveCase{"HK", 160, 100}));

TEST(StepKeys, ChangeTheStepAndSoundItsTone) {
  RunResult r = RunKeys("1+=+-_-=-");
  // 10 -> 100 -> 100 -> 100 -> 10 -> 1 -> 1 -> 10 -> 1
  std::vector<double> hz;
  for (const RecordedTone& t : r.tones) {
    hz.push_back(t.frequencyHz);
    EXPECT_EQ(t.durationTicks, 1);
  }
  EXPECT_EQ(hz, (std::vector<double>{400, 400, 400, 220, 202, 202, 220, 202}));
  EXPECT_EQ(r.state.stepSize, 1);
  // The cursor was never hidden for them.
  EXPECT_EQ(PixelAt(r.adapter, 160, 100), 3);
}

TEST(Undo, RightAfterStartUpDoesNothing) {
  RunResult before = RunKeys("1");
  RunResult after = RunKeys("1uU");
  EXPECT_EQ(after.adapter.pixels, before.adapter.pixels);
  EXPECT_EQ(after.state.undoReady, 0);
}

TEST(Undo, RemovesAWholeLineChain) {
  // "L" anchors at the centre; two Enters draw two segments; "U" takes both away.
  RunResult drawn = RunKeys("1L{Right*3}{Enter}{Down*2}{Enter}");
  EXPECT_EQ(PixelAt(drawn.adapter, 175, 100), 3);
  EXPECT_EQ(PixelAt(drawn.adapter, 190, 110), 3);
  EXPECT_EQ(drawn.state.undoReady, 1);
  EXPECT_EQ(drawn.state.lineMode, ChainKind::kLines);
  RunResult undone = RunKeys("1L{Right*3}{Enter}{Down*2}{Enter}U");
  EXPECT_EQ(LitPixels(undone.adapter), 1);
  EXPECT_EQ(PixelAt(undone.adapter, 190, 120), 3);  // the cursor, shown where it is now
  EXPECT_EQ(undone.state.undoReady, 0);
  // A second "U" does nothing.
  RunResult twice = RunKeys("1L{Right*3}{Enter}{Down*2}{Enter}UU");
  EXPECT_EQ(twice.adapter.pixels, undone.adapter.pixels);
}

TEST(Undo, DotsTakeNoSnapshot) {
  // "L" snapshots a black screen; the dots after it all go with "U".
  RunResult r = RunKeys("1L{Right}D{Right}DU");
  EXPECT_EQ(LitPixels(r.adapter), 1);
  RunResult dots = RunKeys("1{Right}D{Right}DU");  // nothing to undo: the dots stay
  EXPECT_EQ(PixelAt(dots.adapter, 170, 100), 3);
}

TEST(Chains, EnterBeforeAnyChainDrawsNothing) {
  RunResult r = RunKeys("1{Right*2}{Enter}{Down}{Enter}");
  EXPECT_EQ(LitPixels(r.adapter), 1);
  EXPECT_EQ(r.state.lineMode, ChainKind::kNone);
}

TEST(Chains, LowerCaseLettersActAsCapitals) {
  RunResult r = RunKeys("3b{Right*4}{Down*3}{Enter}");
  EXPECT_EQ(r.state.lineMode, ChainKind::kBoxes);
  // A box outline from (160, 100) to (200, 130).
  EXPECT_EQ(PixelAt(r.adapter, 160, 100), 15);
  EXPECT_EQ(PixelAt(r.adapter, 180, 130), 15);
  EXPECT_EQ(PixelAt(r.adapter, 160, 115), 15);
  EXPECT_EQ(PixelAt(r.adapter, 180, 115), 0);  // not filled
}

TEST(ModeOnlyKeys, F4AndF5OutsideMode13DoNothing) {
  for (const char* digit : {"1", "2", "3", "4", "5"}) {
    RunResult before = RunKeys(std::string(digit) + "L");
    RunResult after = RunKeys(std::string(digit) + "L{F4}{F5}");
    EXPECT_EQ(after.adapter.pixels, before.adapter.pixels) << digit;
    EXPECT_EQ(after.state.undoReady, 1) << digit;  // F4 would have cleared it
  }
}

class ToolsLeftAtOnce : public ::testing::TestWithParam<const char*> {};

// Every tool and region command that is left with Esc as soon as it starts returns to
// the main loop with the picture, the cursor and the step size as they were.
TEST_P(ToolsLeftAtOnce, LeaveThePictureAndTheInvariants) {
  for (const char* digit : {"1", "4", "5", "6"}) {
    const std::string setUp = std::string(digit) + "D{Left}D{Up}";
    RunResult before = RunKeys(setUp);
    RunResult after = RunKeys(setUp + GetParam());
    EXPECT_EQ(after.adapter.pixels, before.adapter.pixels) << digit << " " << GetParam();
    EXPECT_EQ(after.state.cursorX, before.state.cursorX) << digit << " " << GetParam();
    EXPECT_EQ(after.state.cursorY, before.state.cursorY) << digit << " " << GetParam();
    EXPECT_EQ(after.state.stepSize, 10) << digit << " " << GetParam();
    EXPECT_EQ(after.state.drawColour, before.state.drawColour) << digit << " " << GetParam();
    EXPECT_EQ(after.adapter.mode, before.adapter.mode) << digit << " " << GetParam();
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, ToolsLeftAtOnce,
                         ::testing::Values("{F1}{Esc}", "G{Esc}", "C{Esc}", "Z{Esc}", "M{Esc}",
                                           "R{Esc}", "T{Esc}", "S{Esc}", "{F3}{Esc}", "{F6}{Esc}",
                                           "{Esc}{Esc}", "P", "{F10}x"));

TEST(KeyTable, PickColourReadsUnderTheHiddenCursor) {
  // On black, with the cursor shown on top, F2 must read 0, not the cursor's 15.
  RunResult r = RunKeys("3{F2}");
  EXPECT_EQ(r.state.drawColour, 0);
}

TEST(KeyTable, UpperCaseKeyConvertsTheWholeString) {
  EXPECT_EQ(UpperCaseKey(std::string("\0h", 2)), std::string("\0H", 2));
  EXPECT_EQ(UpperCaseKey("l"), "L");
  EXPECT_EQ(UpperCaseKey("{"), "{");
}

}  // namespace
}  // namespace vellamor
