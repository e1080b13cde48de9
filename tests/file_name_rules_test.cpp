// The name rule of the file prompts: a name that ends in a folder separator names a
// folder, so no extension is appended to it and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "files/file_names.h"
#include "tests/editor_fixture.h"
#include "tests/error_of.h"

namespace vellamor {
namespace {

namespace fs = std::filesystem;
using support::RunKeys;
using support::TempFolder;
using support::TextRow;

// Names whose last part is empty or is only "." or ".."; slash and backslash both count as
// separators.
class FolderName : public ::testing::TestWithParam<std::string> {};

TEST_P(FolderName, IsABadFileNameBeforeAnExtensionIsAppended) {
  EXPECT_EQ(ErrorOf([&] { WithDefaultExtension(GetParam(), ".scn"); }), 64);
}

INSTANTIATE_TEST_SUITE_P(Names, FolderName,
                         ::testing::Values("sub/", "sub\\", "/", "\\", "//", "sub/\\", ".", "..",
                                           "sub/.", "a\\.."));

TEST(FileNameRule, AppendsTheExtensionOnlyToANameWithoutADot) {
  EXPECT_EQ(WithDefaultExtension("pic", ".scn"), "pic.scn");
  EXPECT_EQ(WithDefaultExtension("sub/pic", ".scn"), "sub/pic.scn");
  EXPECT_EQ(WithDefaultExtension("sub\\pic", ".PAL"), "sub\\pic.PAL");
  // A trailing dot is enough to keep the extension off.
  EXPECT_EQ(WithDefaultExtension("pic.", ".scn"), "pic.");
  // A dot in the folder part counts too: the name stays as it is, although "pic" itself has none.
  EXPECT_EQ(WithDefaultExtension("..\\pic", ".scn"), "..\\pic");
}

struct PromptCase {
  const char* what;
  const char* key;  // the menu key that prompts for a name
};

void PrintTo(const PromptCase& c, std::ostream* out) {
  *out << c.what;
}

class FolderNameAtAPrompt : public ::testing::TestWithParam<std::tuple<PromptCase, std::string>> {};

TEST_P(FolderNameAtAPrompt, IsABadFileNameAndWritesNothing) {
  const auto& [prompt, name] = GetParam();
  TempFolder dir;
  fs::create_directory(dir / "sub");
  // For key "B" and name "sub/" the script is 1{Esc}Bsub/{Enter}. The error is then read from the
  // text screen, not caught as an exception.
  RunResult r = RunKeys(std::string("1{Esc}") + prompt.key + name + "{Enter}", dir.Path());
  EXPECT_EQ(TextRow(r.adapter, 14), "Bad file name.");
  // Catches a file named by the bare extension inside the folder, such as sub/.scn.
  EXPECT_TRUE(fs::is_empty(dir / "sub"));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++entries;
  // The one entry is "sub" itself. A second would be a file written beside it, for instance where
  // the system takes a backslash as an ordinary character of a name.
  EXPECT_EQ(entries, 1);
}

// Five prompts with four names give 20 runs, each in its own folder. On a case-sensitive file
// system "SUB/" names a folder that does not exist, and the message must still be the same.
INSTANTIATE_TEST_SUITE_P(Prompts, FolderNameAtAPrompt,
                         ::testing::Combine(::testing::Values(PromptCase{"saving a screen", "B"},
                                                              PromptCase{"loading a screen", "C"},
                                                              PromptCase{"saving a palette", "D"},
                                                              PromptCase{"loading a palette", "E"},
                                                              PromptCase{"merging a palette", "F"}),
                                            ::testing::Values("sub/", "sub\\", "sub//", "SUB/")));

}  // namespace
}  // namespace vellamor
