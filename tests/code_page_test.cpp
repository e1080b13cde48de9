// File names between the host's UTF-8 and the program's code page 437.
#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace vellamor {
namespace {

// Checks the conversions between host file names and the program's text in both directions. A
// table of named cases feeds one parameterised test of HostNameToText, with the special characters
// written as byte escapes so that the strings do not depend on the encoding of the source. A
// separate loop then sends single bytes through TextToHostName and back, which ties the two
// functions together.
struct NameCase {
  const char* what;
  std::string host;
  std::string text;
};

void PrintTo(const NameCase& c, std::ostream* out) {
  *out << c.what;
}

class HostNameToTextTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(HostNameToTextTest, ShowsEachCharacterThroughCodePage437) {
  EXPECT_EQ(HostNameToText(GetParam().host), GetParam().text);
}

// A well-formed character that the code page lacks gives one question mark whatever its length,
// while malformed input gives one per bad byte: three for the surrogate, two for the overlong
// pair. The no-break space strings are split before "b" because b is a hex digit and would
// otherwise join the escape.
INSTANTIATE_TEST_SUITE_P(
    Names, HostNameToTextTest,
    ::testing::Values(NameCase{"ASCII", "Pic 1.scn", "Pic 1.scn"},
                      NameCase{"accents", "caf\xc3\xa9 na\xc3\xafve", "caf\x82 na\x8bve"},
                      NameCase{"box drawing and Greek", "\xe2\x94\x80\xce\xb1", "\xc4\xe0"},
                      NameCase{"no-break space",
                               "a\xc2\xa0"
                               "b",
                               "a\xff"
                               "b"},
                      NameCase{"not in the code page", "\xe6\x97\xa5\xe6\x9c\xac.scn", "??.scn"},
                      NameCase{"outside the plane", "\xf0\x9f\x98\x80.scn", "?.scn"},
                      NameCase{"Latin-1 bytes", "\xe9t\xe9.scn", "?t?.scn"},
                      NameCase{"overlong", "\xc0\xaf", "??"},
                      NameCase{"surrogate", "\xed\xa0\x80", "???"},
                      NameCase{"cut short", "ab\xc3", "ab?"},
                      NameCase{"stray continuation", "\x80x", "?x"}));

TEST(TextToHostName, EveryCodePageByteComesBackThroughTheHostName) {
  // The counter is an int because an 8-bit one could never reach 256 and end the loop.
  for (int code = 0; code < 256; ++code) {
    const std::string text(1, static_cast<char>(code));
    const std::string host = TextToHostName(text);
    if (code < 128) {
      EXPECT_EQ(host, text);
    }
    EXPECT_EQ(HostNameToText(host), text) << "byte " << code;
  }
  EXPECT_EQ(TextToHostName("CAF\x82.SCN"), "CAF\xc3\xa9.SCN");
}

}  // namespace
}  // namespace vellamor
