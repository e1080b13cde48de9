// Random keys at every moment, in every mode: the program never crashes, never stops
// with an unhandled error, and keeps the editor state's invariants.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::RunKeys;
using support::TempFolder;

// The keys a user might press anywhere, weighted towards the tools' own keys.
const std::vector<std::string>& KeyPool() {
  static const std::vector<std::string> kKeys = {
      "{Up}",   "{Down}",  "{Left}",  "{Right}", "{Up}",
      "{Down}", "{Left}",  "{Right}", "{Enter}", "{Shift+Enter}",
      "{Esc}",  "{Space}", "{Bksp}",  "{PgUp}",  "{PgDn}",
      "{F1}",   "{F2}",    "{F3}",    "{F4}",    "{F5}",
      "{F6}",   "+",       "-",       "L",       "B",
      "D",      "U",       "F",       "G",       "P",
      "C",      "Z",       "M",       "R",       "T",
      "S",      "l",       "d",       "a",       "b",
      "c",      "e",       "f",       "g",       "h",
      "n",      "y",       "0",       "1",       "2",
      "5",      "9",       "x",       "-",       "{Ext:104}"};
  return kKeys;
}

std::string RandomScript(unsigned seed, int length) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> pick(0, KeyPool().size() - 1);
  std::string script;
  for (int i = 0; i < length; ++i) script += KeyPool()[pick(random)];
  return script;
}

class RandomKeys : public ::testing::TestWithParam<int> {};

TEST_P(RandomKeys, NeverCrashAndKeepTheInvariants) {
  const int digit = GetParam();
  for (unsigned seed = 1; seed <= 12; ++seed) {
    TempFolder dir;
    const std::string keys = std::to_string(digit) + RandomScript(seed * 97 + digit, 300);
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
