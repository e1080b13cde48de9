// Where a rescue lands: the working folder when it can take the file, else the rescue
// folder of the state folder, else nowhere, with a message that says which; and never
// a file half-written in either. Driven in process through the headless runner, whose
// {Close} ends the program as a window close does.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/rescue.h"
#include "app/rescue_record.h"
#include "app/state_folder.h"
#include "tests/editor_fixture.h"
#include "tests/ordinary_user.h"
#include "tests/small_disk.h"

namespace vellamor {
namespace {

namespace fs = std::filesystem;
using support::OrdinaryUser;
using support::ReadBytes;
using support::SmallDisk;
using support::TempFolder;
using support::WriteBytes;

// A mode 1 picture of about 16 KB: more than a small disk holds.
const std::string kDrawing = "1L{Right*4}{Enter}{Down*3}{Enter}";

// What keeps a folder from taking a rescue.
enum class Obstacle {
  // The order counts: operator<< below uses each value as an index into its table of names.
  kNone,
  kWriteProtected,  // a folder the user may not write
  kReadOnlyDisk,
  kFullDisk,
  kGone,            // not there, and cannot be made
  kEveryNameTaken,  // RESCUE.scn to RESCUE99.scn all exist
  kFolderInTheWay,  // a folder where the file would go
};

// The test framework prints a failing parameter through this operator, so the output names the
// obstacle instead of a number. The value indexes the table directly: kFullDisk is 3 and gives
// "full disk". A new obstacle needs its name at the same position.
std::ostream& operator<<(std::ostream& out, Obstacle obstacle) {
  static const char* const kNames[] = {
      "writable", "write-protected",  "read-only disk",     "full disk",
      "gone",     "every name taken", "a folder in the way"};
  return out << kNames[static_cast<int>(obstacle)];
}

// The words of the message for the obstacle.
std::string Reason(Obstacle obstacle) {
  // A write-protected folder and a read-only disk are expected to be reported in the same words.
  // There is no default branch, so a compiler that checks switches over enums can point out a new
  // obstacle that lacks its words.
  switch (obstacle) {
    case Obstacle::kWriteProtected:
    case Obstacle::kReadOnlyDisk:
      return "permission denied";
    case Obstacle::kFullDisk:
      return "disk full";
    case Obstacle::kGone:
      return "no such folder";
    case Obstacle::kEveryNameTaken:
      return "RESCUE.scn to RESCUE99.scn all exist";
    case Obstacle::kFolderInTheWay:
      return "is a folder";
    case Obstacle::kNone:
      break;
  }
  return "";
}

// Every regular file below a folder, with its bytes.
std::map<fs::path, std::vector<std::uint8_t>> FilesBelow(const fs::path& folder) {
  std::map<fs::path, std::vector<std::uint8_t>> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    // Folders are passed over, so a folder that a run merely creates does not show up as a change.
    if (entry.is_regular_file()) files[entry.path()] = ReadBytes(entry.path());
  }
  return files;
}

// A working folder and a state folder below a test folder, each with its obstacle
// set up, and the close of a drawing between them. The record's obstacle is a folder
// where the record goes (kFolderInTheWay) or a write-protected state folder.
class RescuePlacesMachine {
 public:
  // The obstacles are set up while the folders can still be written; the ordinary user comes next
  // and the protection last. In another order the set-up could be stopped by its own obstacles.
  RescuePlacesMachine(Obstacle working, Obstacle rescueFolder, Obstacle record = Obstacle::kNone)
      : work_(root_ / "work"), state_(StateFolderOf((root_ / "state").c_str(), nullptr)) {
    Prepare(work_, working);
    // Leaving the rescue folder out would be no obstacle, because a close makes it when needed. A
    // regular file at root/state does the job: nothing can be created below a file, so state_ and
    // the rescue folder under it cannot come into being.
    if (rescueFolder == Obstacle::kGone) {
      WriteBytes(root_ / "state", {1, 2, 3});  // a file where the folders would go
    } else if (rescueFolder != Obstacle::kNone) {
      Prepare(RescueFolder(state_), rescueFolder);
    }
    if (record == Obstacle::kFolderInTheWay) fs::create_directories(RecordFile(state_));
    // The state folder has to exist before its permissions can be taken away further down.
    if (record == Obstacle::kWriteProtected) fs::create_directories(state_);
    // Permission bits do not hold back a superuser, so these obstacles work only when the run goes
    // on as an ordinary user. If that cannot be had, the reason lands in problem_ and Protect then
    // does nothing.
    if (working == Obstacle::kWriteProtected || rescueFolder == Obstacle::kWriteProtected ||
        record == Obstacle::kWriteProtected) {
      user_ = std::make_unique<OrdinaryUser>(root_.Path());
      if (!user_->Problem().empty()) problem_ = user_->Problem();
    }
    if (working == Obstacle::kWriteProtected) Protect(work_);
    if (rescueFolder == Obstacle::kWriteProtected) Protect(RescueFolder(state_));
    if (record == Obstacle::kWriteProtected) Protect(state_);
  }
  // The body runs before the members are destroyed, so the folders are writable again by the time
  // root_ goes. It matters for a test that skips without calling Close; after Close the list is
  // empty.
  ~RescuePlacesMachine() {
    for (const fs::path& folder : protected_) fs::permissions(folder, fs::perms::owner_all);
  }

  // Why the obstacles cannot be had here, or "".
  const std::string& Problem() const { return problem_; }

  // Meant to be called once: it lifts the protection and gives up the ordinary user after the run,
  // so a second call would meet fewer obstacles.
  RunResult Close() {
    // Taken after the obstacles are in place, so the files that belong to them do not count as
    // changes.
    before_ = FilesBelow(root_.Path());
    RunOptions options{work_, VELLAMOR_STAGED_DATA, kDrawing + "{Close}"};
    options.stateFolder = state_;
    RunResult result = RunHeadless(options);
    // The folders are opened again before the result is handed back, so the checks that follow can
    // look into them, and the destructor finds nothing left to restore.
    for (const fs::path& folder : protected_) fs::permissions(folder, fs::perms::owner_all);
    protected_.clear();
    user_.reset();
    return result;
  }

  // The regular files that the close added or changed.
  std::vector<fs::path> Changed() const {
    // Compares the files of now with those Close noted before its run. Before a Close that note is
    // empty, and each file present would count as added.
    std::vector<fs::path> changed;
    for (const auto& [path, bytes] : FilesBelow(root_.Path())) {
      const auto before = before_.find(path);
      if (before == before_.end() || before->second != bytes) changed.push_back(path);
    }
    // A file that disappeared counts too. The first loop yields files that exist and this one
    // files that do not, so no path is listed twice.
    for (const auto& [path, bytes] : before_) {
      if (!fs::exists(path)) changed.push_back(path);
    }
    return changed;
  }

  const fs::path& Work() const { return work_; }
  const fs::path& State() const { return state_; }

 private:
  // Sets up the obstacles that belong to a folder as a whole. Protection is not applied here,
  // since the constructor must first switch to the ordinary user.
  void Prepare(const fs::path& folder, Obstacle obstacle) {
    switch (obstacle) {
      case Obstacle::kReadOnlyDisk:
      case Obstacle::kFullDisk:
        // The disk is kept in disks_ so that it outlives this call and stays for the run. A
        // failure is only noted in problem_; the constructor carries on and the test skips.
        disks_.push_back(std::make_unique<SmallDisk>(folder));
        if (!disks_.back()->Mounted()) problem_ = "cannot mount a small file system here";
        if (obstacle == Obstacle::kReadOnlyDisk && !disks_.back()->MakeReadOnly()) {
          problem_ = "cannot make the small file system read-only";
        }
        break;
      // The folder is simply not made, which is enough for a working folder: a rescue does not
      // create it.
      case Obstacle::kGone:
        break;
      case Obstacle::kEveryNameTaken:
        fs::create_directories(folder);
        // With the loop this makes 100 files, RESCUE.scn and RESCUE1.scn to RESCUE99.scn. Each
        // holds the single byte 9, so a rescue that overwrote one would show in Changed.
        WriteBytes(folder / "RESCUE.scn", {9});
        for (int i = 1; i <= 99; ++i) {
          WriteBytes(folder / ("RESCUE" + std::to_string(i) + ".scn"), {9});
        }
        break;
      case Obstacle::kNone:
      case Obstacle::kWriteProtected:
      case Obstacle::kFolderInTheWay:
        fs::create_directories(folder);
        break;
    }
  }

  // Reading and entering stay allowed while creating files does not. Does nothing once a problem
  // is known, as the test will skip anyway.
  void Protect(const fs::path& folder) {
    if (!problem_.empty()) return;
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    protected_.push_back(folder);
  }

  // Declared first because work_ and state_ are built from it, and so destroyed last, after the
  // user and the disks that sit below it.
  TempFolder root_;
  fs::path work_;
  fs::path state_;
  std::vector<std::unique_ptr<SmallDisk>> disks_;
  std::unique_ptr<OrdinaryUser> user_;
  std::vector<fs::path> protected_;
  std::string problem_;
  std::map<fs::path, std::vector<std::uint8_t>> before_;
};

// The rescue file of the drawing, as a writable working folder gets it.
std::vector<std::uint8_t> DrawingRescued() {
  // The same script runs in a fresh folder without obstacles, which gives the bytes to compare
  // with: a rescue that lands elsewhere must not differ in content.
  TempFolder dir;
  support::RunKeys(kDrawing + "{Close}", dir.Path());
  return ReadBytes(dir / "RESCUE.scn");
}

bool Says(const std::string& message, const std::string& words) {
  return message.find(words) != std::string::npos;
}

class RescueFallback : public ::testing::TestWithParam<Obstacle> {};

// The rescue folder has no obstacle here, so a rescue must be written whatever the working folder
// does; the parameter decides only where.
TEST_P(RescueFallback, LandsInTheFirstFolderThatTakesItAndSaysWhere) {
  RescuePlacesMachine machine(GetParam(), Obstacle::kNone);
  // Mounting a disk or becoming another user may not be possible on the machine at hand. That is a
  // reason to skip, not a failure.
  if (!machine.Problem().empty()) GTEST_SKIP() << machine.Problem();
  const RunResult closed = machine.Close();
  const RescueResult& rescue = closed.rescue;
  ASSERT_EQ(rescue.outcome, RescueResult::Outcome::kWritten) << rescue.message;

  const bool fallsBack = GetParam() != Obstacle::kNone;
  const fs::path expected =
      fallsBack ? RescueFolder(machine.State()) / "RESCUE.scn" : machine.Work() / "RESCUE.scn";
  EXPECT_EQ(rescue.path, expected);
  EXPECT_EQ(rescue.inStateFolder, fallsBack);
  EXPECT_EQ(ReadBytes(expected), DrawingRescued());
  EXPECT_TRUE(Says(rescue.message, "it is kept in " + expected.string())) << rescue.message;
  EXPECT_TRUE(Says(rescue.message, "Esc, then C")) << rescue.message;
  EXPECT_FALSE(Says(rescue.message, "lost")) << rescue.message;
  // The message must name the folder that refused and why, and mention the full path, because the
  // file is not in the folder where a bare name would be looked for.
  if (fallsBack) {
    EXPECT_TRUE(Says(rescue.message,
                     machine.Work().string() + " could not take it (" + Reason(GetParam()) + ")"))
        << rescue.message;
    EXPECT_TRUE(Says(rescue.message, "full path")) << rescue.message;
  }

  // Noted for the next start; nothing else written anywhere.
  ASSERT_TRUE(rescue.noted) << rescue.message;
  const RescueRecord record = ReadRescueRecord(machine.State());
  ASSERT_EQ(record.notes.size(), 1u);
  EXPECT_EQ(record.notes[0].file, expected);
  EXPECT_EQ(record.notes[0].modeDigit, 1);
  // Both lists are sorted, so the comparison depends on which files were written and not on their
  // order.
  std::vector<fs::path> changed = machine.Changed();
  std::sort(changed.begin(), changed.end());
  // Exactly two files may differ: the rescue and the record. A piece left behind in a full working
  // folder would be a third path and fail the comparison.
  std::vector<fs::path> written = {expected, RecordFile(machine.State())};
  std::sort(written.begin(), written.end());
  EXPECT_EQ(changed, written);
  // The state folder is the user's alone.
  EXPECT_EQ(fs::status(machine.State()).permissions() & fs::perms::all, fs::perms::owner_all);
}

// kFolderInTheWay is left out because Prepare makes a plain folder for it; that obstacle is set up
// for the record alone.
INSTANTIATE_TEST_SUITE_P(WorkingFolders, RescueFallback,
                         ::testing::Values(Obstacle::kNone, Obstacle::kWriteProtected,
                                           Obstacle::kReadOnlyDisk, Obstacle::kFullDisk,
                                           Obstacle::kGone, Obstacle::kEveryNameTaken));

struct BothRefuse {
  Obstacle working;
  Obstacle rescueFolder;
};

// Found by the test framework through the argument's namespace; without it a failing pair would be
// shown as raw bytes.
void PrintTo(const BothRefuse& c, std::ostream* out) {
  *out << c.working << " and " << c.rescueFolder;
}

class RescueLost : public ::testing::TestWithParam<BothRefuse> {};

TEST_P(RescueLost, SaysSoPlainlyAndLeavesNothingHalfWritten) {
  RescuePlacesMachine machine(GetParam().working, GetParam().rescueFolder);
  if (!machine.Problem().empty()) GTEST_SKIP() << machine.Problem();
  const RunResult closed = machine.Close();
  const RescueResult& rescue = closed.rescue;
  EXPECT_EQ(rescue.outcome, RescueResult::Outcome::kFailed);
  EXPECT_FALSE(rescue.noted);
  EXPECT_TRUE(Says(rescue.message, "could not be kept, so it is lost")) << rescue.message;
  EXPECT_TRUE(Says(rescue.message, machine.Work().string() + " could not take it (" +
                                       Reason(GetParam().working) + ")"))
      << rescue.message;
  // Each folder must appear with its own reason: the working folder in the words "could not take
  // it", the rescue folder after "nor could".
  EXPECT_TRUE(Says(rescue.message, "nor could " + RescueFolder(machine.State()).string() + " (" +
                                       Reason(GetParam().rescueFolder) + ")"))
      << rescue.message;
  // No file may be added, changed or removed, which covers a half-written rescue on either disk as
  // well as a record of a rescue that does not exist.
  EXPECT_EQ(machine.Changed(), std::vector<fs::path>{});
}

// The last pair has two different reasons, "permission denied" and "no such folder", so a message
// that mixed up the folders would be caught.
INSTANTIATE_TEST_SUITE_P(
    Places, RescueLost,
    ::testing::Values(BothRefuse{Obstacle::kGone, Obstacle::kGone},
                      BothRefuse{Obstacle::kWriteProtected, Obstacle::kWriteProtected},
                      BothRefuse{Obstacle::kEveryNameTaken, Obstacle::kEveryNameTaken},
                      BothRefuse{Obstacle::kFullDisk, Obstacle::kFullDisk},
                      BothRefuse{Obstacle::kReadOnlyDisk, Obstacle::kGone}));

struct RecordRefuses {
  Obstacle working;
  Obstacle record;
};

void PrintTo(const RecordRefuses& c, std::ostream* out) {
  *out << c.working << ", the record: " << c.record;
}

// A rescue whose note cannot be written is kept all the same.
class RescueNotNoted : public ::testing::TestWithParam<RecordRefuses> {};

TEST_P(RescueNotNoted, IsKeptAndTheMessageSaysTheNextStartWillNotKnowOfIt) {
  RescuePlacesMachine machine(GetParam().working, Obstacle::kNone, GetParam().record);
  if (!machine.Problem().empty()) GTEST_SKIP() << machine.Problem();
  const RunResult closed = machine.Close();
  const RescueResult& rescue = closed.rescue;
  ASSERT_EQ(rescue.outcome, RescueResult::Outcome::kWritten) << rescue.message;
  EXPECT_FALSE(rescue.noted);
  // A missing working folder sends the rescue to the rescue folder; the trouble with the record
  // must not alter that choice.
  const fs::path expected = GetParam().working == Obstacle::kNone
                                ? machine.Work() / "RESCUE.scn"
                                : RescueFolder(machine.State()) / "RESCUE.scn";
  EXPECT_EQ(rescue.path, expected);
  EXPECT_EQ(ReadBytes(expected), DrawingRescued());
  EXPECT_TRUE(Says(rescue.message, "it is kept in " + expected.string())) << rescue.message;
  EXPECT_TRUE(Says(rescue.message, "; the next start will not know of it (" +
                                       RecordFile(machine.State()).string() + ": " +
                                       Reason(GetParam().record) + ")"))
      << rescue.message;
  EXPECT_FALSE(Says(rescue.message, "lost")) << rescue.message;
  // The rescue is the one change: the failed note leaves no file behind.
  EXPECT_EQ(machine.Changed(), std::vector<fs::path>{expected});
}

// The write-protected state folder is paired with a writable working folder only. The rescue
// folder lies inside the state folder, so a fallback could not be written there either.
INSTANTIATE_TEST_SUITE_P(
    Records, RescueNotNoted,
    ::testing::Values(RecordRefuses{Obstacle::kNone, Obstacle::kFolderInTheWay},
                      RecordRefuses{Obstacle::kGone, Obstacle::kFolderInTheWay},
                      RecordRefuses{Obstacle::kNone, Obstacle::kWriteProtected}));

// RunKeys is given no state folder and a working folder that does not exist, so there is nowhere
// to go. The empty test folder at the end shows that the run did not create the missing one.
TEST(RescueLost, WithoutAStateFolderTheMessageSaysThereIsNone) {
  TempFolder dir;
  const RunResult closed = support::RunKeys(kDrawing + "{Close}", dir / "gone");
  EXPECT_EQ(closed.rescue.outcome, RescueResult::Outcome::kFailed);
  EXPECT_TRUE(Says(closed.rescue.message, "lost")) << closed.rescue.message;
  EXPECT_TRUE(Says(closed.rescue.message, "no state folder")) << closed.rescue.message;
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(RescueFallback, ALaterRescueInTheStateFolderGoesBesideTheFirst) {
  RescuePlacesMachine first(Obstacle::kGone, Obstacle::kNone);
  first.Close();
  // A different drawing from the first, so the byte comparison below would notice if the second
  // rescue had replaced it.
  RunOptions options{first.Work(), VELLAMOR_STAGED_DATA, "1D{Close}"};
  options.stateFolder = first.State();
  const RunResult second = RunHeadless(options);
  EXPECT_EQ(second.rescue.path, RescueFolder(first.State()) / "RESCUE1.scn");
  EXPECT_EQ(ReadBytes(RescueFolder(first.State()) / "RESCUE.scn"), DrawingRescued());
  EXPECT_EQ(ReadRescueRecord(first.State()).notes.size(), 2u);
}

// The headless runner finds the state folder where the environment puts it, and
// says on standard error where the rescue went.
TEST(RescueFallback, TheHeadlessRunnerFallsBackToXdgStateHome) {
  TempFolder root;
  fs::create_directories(root / "work");
  // Stays at -1 unless the command is run; it is declared out here because the check comes after
  // the block.
  int status = -1;
  {
    // Lives as long as the block, so the checks below run after the ordinary user is given up
    // again. A skip leaves through its destructor as well.
    const OrdinaryUser user(root.Path());
    if (!user.Problem().empty()) GTEST_SKIP() << user.Problem();
    fs::permissions(root / "work", fs::perms::owner_read | fs::perms::owner_exec);
    // XDG_STATE_HOME is set for this one command, not for the test process. The keys come through
    // standard input, and the quoted EOF keeps the shell from expanding anything in them.
    const std::string command = "XDG_STATE_HOME=" + (root / "state").string() + " " +
                                VELLAMOR_HEADLESS_BINARY + " --dir " + (root / "work").string() +
                                " --keys - 2>" + (root / "err.txt").string() +
                                " <<'EOF'\n1D{Close}\nEOF";
    status = std::system(command.c_str());
    fs::permissions(root / "work", fs::perms::owner_all);
  }
  // std::system returns a wait status, not an exit code, so a normal exit has to be told from an
  // end by a signal before the code is read.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // Spelled out by hand instead of through RescueFolder, so the test pins the layout on disk and
  // would notice a change in that function.
  const fs::path rescued = root / "state" / "vellamor" / "rescue" / "RESCUE.scn";
  EXPECT_TRUE(fs::is_regular_file(rescued));
  EXPECT_TRUE(fs::is_empty(root / "work"));
  const std::vector<std::uint8_t> err = ReadBytes(root / "err.txt");
  const std::string message(err.begin(), err.end());
  EXPECT_TRUE(Says(message, "it is kept in " + rescued.string())) << message;
  // One line break means that the runner printed the rescue message and nothing else.
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

}  // namespace
}  // namespace vellamor
