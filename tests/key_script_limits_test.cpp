// A key script may hold at most kMostScriptKeys keys: a larger repeat would run for
// hours (the fuzz target of the key scripts found one of 999,999,999).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/headless_backend.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

// The script is the text followed by plainKeys 'x' keys, made in the test body: every
// test process builds every case at start, and a megabyte of keys there slows them all.
struct LimitCase {
  std::string_view text;
  bool accepted;
  std::size_t plainKeys = 0;

  std::string Script() const { return std::string(text) + std::string(plainKeys, 'x'); }
};

void PrintTo(const LimitCase& c, std::ostream* out) {
  *out << '"' << c.text.substr(0, 40) << '"';
  if (c.plainKeys > 0) *out << " and " << c.plainKeys << " x";
}

class KeyScriptLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(KeyScriptLimit, RefusesScriptsOfTooManyKeys) {
  const std::string script = GetParam().Script();
  if (GetParam().accepted) {
    EXPECT_LE(ParseKeyScript(script).size(), kMostScriptKeys);
  } else {
    EXPECT_THROW(ParseKeyScript(script), std::invalid_argument);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyScriptLimit,
    ::testing::Values(LimitCase{"{Up*999999999}", false}, LimitCase{"{Esc*2147483647}", false},
                      LimitCase{"{Up*1000000}", true}, LimitCase{"{Up*1000001}", false},
                      LimitCase{"{Up*999999}ab", false}, LimitCase{"{Up*999999}a", true},
                      LimitCase{"{Up*500000}{Down*500001}", false},
                      LimitCase{"", false, kMostScriptKeys + 1}));

TEST(KeyScriptLimit, TheRunnerRefusesTheFoundScriptAtOnce) {
  const std::filesystem::path fixture = std::filesystem::path(VELLAMOR_SOURCE_DIR) /
                                        "tests/fixtures/fuzz/fuzz_key_script/huge-repeat";
  ASSERT_TRUE(std::filesystem::exists(fixture));
  support::TempFolder dir;
  const std::string command = std::string(VELLAMOR_HEADLESS_BINARY) + " --dir " +
                              dir.Path().string() + " --keys " + fixture.string() + " 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace vellamor
