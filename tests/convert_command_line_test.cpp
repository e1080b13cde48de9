// vellamor-convert's command line as a parse, without running anything; the command
// itself (exit status, messages, files) is tested by running it.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_command.h"
#include "convert/convert_command_line.h"

namespace vellamor {
namespace {

// Parses lists of words into a ConvertCommandLine and checks its fields, or for mistakes the
// action and the exact error text. The parameterised mistakes go through the same helper, while
// the help test also calls RunConvertCommand with string streams in place of the terminal. The
// views given to the parser point at string literals, so they stay valid after the call.
ConvertCommandLine Parse(std::vector<std::string_view> arguments) {
  return ParseConvertCommandLine(arguments);
}

TEST(ConvertCommandLine, TakesEveryOptionInBothSpellings) {
  const ConvertCommandLine in = Parse({"photo.png", "--mode=6", "--dither", "--fit", "OUT.scn"});
  ASSERT_EQ(in.action, CommandAction::kRun) << in.error;
  EXPECT_EQ(in.modeDigit, 6);
  EXPECT_EQ(in.dithering, Dithering::kErrorDiffusion);
  EXPECT_EQ(in.fitting, Fitting::kFit);
  EXPECT_EQ(in.files, (std::vector<std::string>{"photo.png", "OUT.scn"}));
  EXPECT_FALSE(in.scaleGiven);

  // Here the value is the next word instead of following an equals sign. The format name comes
  // back as typed, in capitals.
  const ConvertCommandLine out = Parse({"--scale", "16", "--aspect", "--to", "PNG", "A.scn"});
  ASSERT_EQ(out.action, CommandAction::kRun) << out.error;
  EXPECT_EQ(out.png.scale, 16);
  EXPECT_TRUE(out.scaleGiven);
  EXPECT_TRUE(out.png.aspect);
  EXPECT_EQ(out.toFormat, "PNG");
  EXPECT_FALSE(out.modeDigit.has_value());

  // After a bare -- the remaining words are file names, so --mode is a file here and does not ask
  // for a value.
  const ConvertCommandLine odd = Parse({"--", "-odd.scn", "--mode"});
  ASSERT_EQ(odd.action, CommandAction::kRun) << odd.error;
  EXPECT_EQ(odd.files, (std::vector<std::string>{"-odd.scn", "--mode"}));

  // Help is chosen even when a file name comes first.
  EXPECT_EQ(Parse({"a.scn", "-h"}).action, CommandAction::kHelp);
  EXPECT_EQ(Parse({"--version"}).action, CommandAction::kVersion);
}

struct Mistake {
  std::vector<std::string_view> arguments;
  const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Mistake;
// it makes a failing case show its words.
void PrintTo(const Mistake& mistake, std::ostream* out) {
  for (const std::string_view argument : mistake.arguments) *out << argument << ' ';
}

class ConvertCommandLineMistake : public ::testing::TestWithParam<Mistake> {};

TEST_P(ConvertCommandLineMistake, SaysWhatIsWrong) {
  const ConvertCommandLine line = Parse(GetParam().arguments);
  EXPECT_EQ(line.action, CommandAction::kUsageError);
  EXPECT_EQ(line.error, GetParam().error);
}

// 7 and 17 are one past the upper limits. 0006 would be 6 as a number, yet it is refused and
// quoted as typed.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ConvertCommandLineMistake,
    ::testing::Values(
        Mistake{{"--mode", "7"}, "--mode takes a number from 1 to 6, not '7'"},
        Mistake{{"--mode=x"}, "--mode takes a number from 1 to 6, not 'x'"},
        Mistake{{"--mode", "0006"}, "--mode takes a number from 1 to 6, not '0006'"},
        Mistake{{"--mode"}, "--mode needs a value"},
        Mistake{{"--scale", "17"}, "--scale takes a number from 1 to 16, not '17'"},
        Mistake{{"--to", "tiff"},
                "--to takes png, scn, gpl, pal, pcx, lbm, iff, gif, bmp or bas, not 'tiff'"},
        Mistake{{"--aspect=yes"}, "--aspect takes no value"},
        Mistake{{"a.scn", "--bogus"}, "unknown option --bogus"},
        Mistake{{"-x", "a.scn"}, "unknown option -x"}));

TEST(ConvertCommandLine, HelpIsPrintedFromTheDeclaredOptions) {
  const std::string help = ConvertHelpText();
  // rfind from position 0 can match only at the start, so this is a starts-with check.
  EXPECT_EQ(help.rfind("Usage: vellamor-convert", 0), 0u) << help;
  for (const char* option : {"--mode N", "--scale N", "--aspect", "--dither", "--fit",
                             "--to FORMAT", "--help", "--version"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  std::ostringstream out;
  std::ostringstream err;
  const std::vector<std::string_view> arguments{"--help"};
  EXPECT_EQ(RunConvertCommand(arguments, out, err), 0);
  EXPECT_EQ(out.str(), help);
  EXPECT_TRUE(err.str().empty());
}

}  // namespace
}  // namespace vellamor
