// The first free name of a numbered series in a folder.
#include "platform/free_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::TempFolder;
using support::WriteBytes;

std::string PictureName(int number) {
  return "PIC" + std::to_string(number) + ".scn";
}

// Each test runs under both matching rules, so the names here are spelled exactly as PictureName
// gives them and the expected results hold for either rule.
class FirstFreeNameTest : public ::testing::TestWithParam<NameMatch> {
 protected:
  // Both ends of the range count: Free(6, 6) still tries number 6.
  std::string Free(int first = 1, int last = 5) {
    return FirstFreeName(dir.Path(), first, last, PictureName, GetParam());
  }
  TempFolder dir;
};

TEST_P(FirstFreeNameTest, AnEmptyFolderGivesTheFirstName) {
  EXPECT_EQ(Free(), "PIC1.scn");
  EXPECT_EQ(Free(0, 3), "PIC0.scn");
}

TEST_P(FirstFreeNameTest, TakesTheFirstGapInOrder) {
  WriteBytes(dir / "PIC1.scn", {1});
  WriteBytes(dir / "PIC2.scn", {2});
  WriteBytes(dir / "PIC4.scn", {4});
  EXPECT_EQ(Free(), "PIC3.scn");
  // The gap at 3 lies below the range, and 4 is taken, which leaves 5.
  EXPECT_EQ(Free(4, 5), "PIC5.scn");
}

TEST_P(FirstFreeNameTest, AFolderAndADanglingLinkTakeAName) {
  std::filesystem::create_directory(dir / "PIC1.scn");
  // The link's target is never created, so a check that follows links would see nothing there and
  // wrongly call PIC2.scn free.
  std::filesystem::create_symlink(dir / "nowhere", dir / "PIC2.scn");
  EXPECT_EQ(Free(), "PIC3.scn");
}

TEST_P(FirstFreeNameTest, WhenAllAreTakenThereIsNone) {
  for (int i = 1; i <= 5; ++i) WriteBytes(dir / PictureName(i), {9});
  EXPECT_EQ(Free(), "");
  EXPECT_EQ(Free(6, 6), "PIC6.scn");
  // A range whose first number is past its last holds no names, which gives the same empty result
  // as a full one.
  EXPECT_EQ(Free(3, 2), "");
}

TEST_P(FirstFreeNameTest, AMissingFolderHasEveryNameFree) {
  EXPECT_EQ(FirstFreeName(dir / "missing", 1, 5, PictureName, GetParam()), "PIC1.scn");
}

INSTANTIATE_TEST_SUITE_P(BothRules, FirstFreeNameTest,
                         ::testing::Values(NameMatch::kExact, NameMatch::kIgnoringCase));

TEST(FirstFreeName, TheRuleDecidesWhetherAnotherCaseTakesAName) {
  TempFolder dir;
  WriteBytes(dir / "pic1.SCN", {1});
  WriteBytes(dir / "Pic2.scn", {2});
  EXPECT_EQ(FirstFreeName(dir.Path(), 1, 5, PictureName, NameMatch::kExact), "PIC1.scn");
  // Ignoring case, pic1.SCN takes number 1 and Pic2.scn number 2, so 3 is the first left.
  EXPECT_EQ(FirstFreeName(dir.Path(), 1, 5, PictureName, NameMatch::kIgnoringCase), "PIC3.scn");
}

TEST(FirstFreeName, AsksForNamesInOrderAndStopsAtTheFirstFree) {
  TempFolder dir;
  WriteBytes(dir / "PIC1.scn", {1});
  std::string asked;
  const auto name = [&](int number) {
    asked += std::to_string(number);
    return PictureName(number);
  };
  EXPECT_EQ(FirstFreeName(dir.Path(), 1, 9, name, NameMatch::kExact), "PIC2.scn");
  // One call each for 1 and 2, in that order, and none for 3 to 9.
  EXPECT_EQ(asked, "12");
}

}  // namespace
}  // namespace vellamor
