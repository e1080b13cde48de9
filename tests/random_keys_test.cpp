// Random keys at every moment, in every mode: the program never crashes, never stops
// with an unhandled error, and keeps the editor state's invariants.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/editor_fixture.h"
#include "tests/random_key_script.h"

namespace vellamor {
namespace {

using support::RunKeys;
using support::TempFolder;

using support::RandomKeyScript;

class RandomKeys : public ::testing::TestWithParam<int> {};

TEST_P(RandomKeys, NeverCrashAndKeepTheInvariants) {
  const int digit = GetParam();
  for (unsigned seed = 1; seed <= 12; ++seed) {
    TempFolder dir;
    const std::string keys = std::to_string(digit) + RandomKeyScript(seed * 97 + digit, 300);
    RunResult r;
    ASSERT_NO_THROW(r = RunKeys(keys, dir.Path())) << "seed " << seed << ": " << keys;
    const EditorState& s = r.state;
    EXPECT_GE(s.cursorX, 0) << keys;
    EXPECT_LE(s.cursorX, s.MaxX()) << keys;
    EXPECT_GE(s.cursorY, 0) << keys;
    EXPECT_LE(s.cursorY, s.MaxY()) << keys;
    EXPECT_TRUE(s.stepSize == 1 || s.stepSize == 10 || s.stepSize == 100) << keys;
    EXPECT_TRUE(s.undoReady == 0 || s.undoReady == 1) << keys;
    EXPECT_TRUE(s.clipReady == 0 || s.clipReady == 1) << keys;
    const int chain = static_cast<int>(s.lineMode);
    EXPECT_TRUE(chain >= 0 && chain <= 2) << keys;
  }
}

INSTANTIATE_TEST_SUITE_P(AllModes, RandomKeys, ::testing::Range(1, 7));

}  // namespace
}  // namespace vellamor
