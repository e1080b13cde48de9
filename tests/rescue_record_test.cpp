// The record of rescued pictures and what the next start makes of it: the line of
// EditorState::waitingRescue for the newest rescue that waits, and the notes that
// go when their file is loaded or found gone.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/rescue_record.h"
#include "app/start_picture.h"
#include "app/state_folder.h"
#include "app/waiting_rescues.h"
#include "tests/editor_fixture.h"
#include "tests/pipe_watchdog.h"

namespace vellamor {
namespace {

namespace fs = std::filesystem;
using support::ReadBytes;
using support::TempFolder;
using support::WriteBytes;

std::string Text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Writes the characters as they are, without adding a line break, so a test controls how the file
// ends.
void WriteText(const fs::path& path, const std::string& text) {
  WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

TEST(RescueRecordText, KeepsEveryPathOnOneLine) {
  // The second path has blanks and a backslash, the third a line break and a two-byte UTF-8
  // letter: the characters that could upset a format with one line per note and blanks between the
  // fields.
  const std::vector<RescueNote> notes = {
      {"/home/ann/Pictures/RESCUE.scn", 1766313720, 6},
      {"/tmp/with blank/and\\backslash/RESCUE1.scn", 5, 1},
      {"/tmp/line\nbreak/R\xC3\xA9SCUE.scn", 1, 3},
  };
  const std::string text = RecordText(notes);
  // A line is the time, the mode digit and the path, with one blank between them. The path comes
  // last, so blanks inside it need no special treatment to find its start.
  EXPECT_EQ(text.substr(0, text.find('\n')), "1766313720 6 /home/ann/Pictures/RESCUE.scn");
  // Three notes, three line breaks. The break inside the third path must be written as an escape;
  // written raw it would make four.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  // Reading the text back must give the same notes, which shows that the escapes are undone
  // exactly.
  const RescueRecord read = ParseRecord(text);
  EXPECT_EQ(read.damagedLines, 0);
  ASSERT_EQ(read.notes.size(), notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(read.notes[i].file, notes[i].file);
    EXPECT_EQ(read.notes[i].time, notes[i].time);
    EXPECT_EQ(read.notes[i].modeDigit, notes[i].modeDigit);
  }
}

class DamagedRecordLine : public ::testing::TestWithParam<const char*> {};

// The damaged line stands between two good ones, so the test also shows that reading goes on after
// it and that it spoils neither neighbour.
TEST_P(DamagedRecordLine, IsPassedOverAndTheOthersKept) {
  const RescueRecord read =
      ParseRecord("10 1 /a/RESCUE.scn\n" + std::string(GetParam()) + "\n20 2 /b/RESCUE.scn\n");
  EXPECT_EQ(read.damagedLines, 1);
  ASSERT_EQ(read.notes.size(), 2u);
  EXPECT_EQ(read.notes[0].file, "/a/RESCUE.scn");
  EXPECT_EQ(read.notes[1].file, "/b/RESCUE.scn");
}

// Together these mark the limits of a line: a mode from 1 to 6, a time that is all digits and fits
// in 64 bits, an absolute path that ends in a file name, single blanks between the fields, and
// backslashes only in known escapes. "10 7" fails on the mode, and "10  1" on its second blank.
INSTANTIATE_TEST_SUITE_P(Lines, DamagedRecordLine,
                         ::testing::Values("garbage", "10 7 /a/RESCUE.scn", "10 0 /a/RESCUE.scn",
                                           "10 1 relative/RESCUE.scn", "10 1 ", "10 1",
                                           "-10 1 /a/RESCUE.scn", "1x 1 /a/RESCUE.scn",
                                           "99999999999999999999 1 /a/RESCUE.scn",
                                           "10 1 /a/bad\\escape", "10 1 /a/trailing\\",
                                           "10  1 /a/RESCUE.scn", "10 1 /a/folder/",
                                           "\xFF\xFE\x01"));

TEST(WaitingLine, NamesTheNewestWithTheFolderTimeAndMode) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // The time zone is fixed above because the line shows local time; otherwise the expected hour
  // would depend on the machine.
  const std::int64_t at = 1766313720;  // 21 Dec 2025 10:42 UTC
  const std::vector<RescueNote> notes = {{"/home/ann/Pictures/RESCUE.scn", at, 6},
                                         {"/elsewhere/RESCUE.scn", at - 60, 1}};
  // An hour after the rescue the year is left out. The working folder is the rescue's own, so the
  // bare name is enough to load it.
  EXPECT_EQ(WaitingLine(notes, "/home/ann/Pictures", "/home/ann", at + 3600),
            "A rescued picture is waiting: RESCUE.scn in ~/Pictures, 21 Dec 10:42, "
            "320 x 200 256 colours \u2014 load it from the menu with C");
  // 365 days later the date carries its year. Started from /home/ann the rescue is in another
  // folder, so the full path is asked for. The slash at the end of the home folder must not
  // prevent the tilde.
  EXPECT_EQ(WaitingLine(notes, "/home/ann", "/home/ann/", at + 365 * 86400),
            "A rescued picture is waiting: RESCUE.scn in ~/Pictures, 21 Dec 2025 10:42, "
            "320 x 200 256 colours \u2014 load it from the menu with C and its full path");
  // This note is 60 seconds older, hence 10:41. Its folder is outside the home folder and is
  // written in full.
  EXPECT_EQ(WaitingLine({notes[1]}, "/elsewhere", "/home/ann", at),
            "A rescued picture is waiting: RESCUE.scn in /elsewhere, 21 Dec 10:41, "
            "320 x 200 4 colours \u2014 load it from the menu with C");
  // "/home/annex" starts with the same characters as "/home/ann" but is not inside it, so
  // comparing plain text would wrongly put a tilde here.
  EXPECT_EQ(WaitingLine({{"/home/annex/RESCUE.scn", at, 2}}, "/", "/home/ann", at).find("~"),
            std::string::npos);
  // The line goes into a title and a status strip, so a line break or tab in a path must not come
  // through.
  EXPECT_EQ(WaitingLine({{"/a\nb/RE\tSCUE.scn", at, 2}}, "/", "", at).find_first_of("\n\t"),
            std::string::npos);
  // The byte C9 opens a two-byte UTF-8 character, but the S after it cannot continue one. The
  // stray byte is shown as U+FFFD so that the line stays valid text.
  EXPECT_EQ(WaitingLine({{"/pics/R\xC9SCUE.scn", at, 2}}, "/pics", "", at),
            "A rescued picture is waiting: R\uFFFDSCUE.scn in /pics, 21 Dec 10:42, "
            "640 x 200 2 colours \u2014 load it from the menu with C");
  EXPECT_EQ(WaitingLine({}, "/", "/home/ann", at), "");
  ::unsetenv("TZ");
  ::tzset();
}

// An XDG_STATE_HOME that is empty or relative counts as not set, and HOME is used instead. If HOME
// is not absolute either, the result is an empty path, which stands for having no state folder.
TEST(StateFolder, FollowsXdgStateHomeThenHome) {
  EXPECT_EQ(StateFolderOf("/x/state", "/home/ann"), fs::path("/x/state/vellamor"));
  EXPECT_EQ(StateFolderOf(nullptr, "/home/ann"), fs::path("/home/ann/.local/state/vellamor"));
  EXPECT_EQ(StateFolderOf("", "/home/ann"), fs::path("/home/ann/.local/state/vellamor"));
  EXPECT_EQ(StateFolderOf("relative", "/home/ann"), fs::path("/home/ann/.local/state/vellamor"));
  EXPECT_EQ(StateFolderOf(nullptr, nullptr), fs::path());
  EXPECT_EQ(StateFolderOf(nullptr, "not/absolute"), fs::path());
}

// Runs a key script in a working folder with a state folder.
RunResult RunIn(const std::string& keys, const fs::path& work, const fs::path& state,
                std::optional<StartPicture> picture = std::nullopt) {
  RunOptions options{work, VELLAMOR_STAGED_DATA, keys};
  options.stateFolder = state;
  options.startPicture = std::move(picture);
  return RunHeadless(options);
}

// Each test plays several program runs one after another against the same two folders; what one
// run leaves in the record is what the next one finds.
class NextStart : public ::testing::Test {
 protected:
  // Only the working folder is made. The state folder is left for the first rescue to create.
  NextStart() { fs::create_directories(work_); }

  // Closes a drawing in mode digit: a rescue in the working folder, noted.
  fs::path Rescue(int digit) {
    // The drawing gives the close something unsaved to keep. The check below does not stop the
    // test, because a fatal assertion cannot be used in a function that returns a value.
    const RunResult closed = RunIn(std::to_string(digit) + "D{Right}D{Close}", work_, state_);
    EXPECT_TRUE(closed.rescue.noted) << closed.rescue.message;
    return closed.rescue.path;
  }
  std::vector<fs::path> Recorded() const {
    std::vector<fs::path> files;
    for (const RescueNote& note : ReadRescueRecord(state_).notes) files.push_back(note.file);
    return files;
  }
  // Builds the expected line from the note itself, since the time of a rescue is not known
  // beforehand. The text for a missing note matches no real line, so the comparison fails and
  // shows why.
  std::string LineFor(const fs::path& file) const {
    for (const RescueNote& note : ReadRescueRecord(state_).notes) {
      if (note.file == file) return WaitingLine({note}, work_, HomeFolder(), TimeNow());
    }
    return "(not recorded)";
  }

  TempFolder root_;
  fs::path work_ = root_ / "work";
  fs::path state_ = root_ / "state";
};

TEST_F(NextStart, TellsOfTheRescueFromTheModeMenuOn) {
  const fs::path rescued = Rescue(3);
  EXPECT_EQ(Recorded(), std::vector<fs::path>{rescued});
  const std::string line = LineFor(rescued);
  // Searching backwards from position 0 can match only at the start, so this checks how the line
  // begins.
  EXPECT_EQ(line.rfind("A rescued picture is waiting: RESCUE.scn in " + work_.string() + ", ", 0),
            0u)
      << line;
  EXPECT_NE(line.find(", 320 x 200 16 colours \u2014 load it from the menu with C"),
            std::string::npos)
      << line;
  // At the mode menu, in a mode, after a save of another file: still waiting. The mode
  // menu's strip and title tell of it.
  const RunResult menu = RunIn("", work_, state_);
  EXPECT_EQ(menu.state.waitingRescue, line);
  EXPECT_EQ(menu.title, "Vellamor - " + line);
  EXPECT_NE(menu.status.find(line), std::string::npos) << menu.status;
  // Saving a picture under another name has nothing to do with the rescue, so the line stays, and
  // so does the note checked next.
  EXPECT_EQ(RunIn("1D{Esc}BOTHER{Enter}{Esc}", work_, state_).state.waitingRescue, line);
  EXPECT_EQ(Recorded(), std::vector<fs::path>{rescued});
}

TEST_F(NextStart, TheNoteGoesWhenTheRescueIsLoadedFromTheMenu) {
  const fs::path rescued = Rescue(3);
  // The name is typed in small letters and without its ending, yet must be recognised as the
  // recorded RESCUE.scn.
  const RunResult loaded = RunIn("3{Esc}Crescue{Enter}", work_, state_);
  EXPECT_EQ(loaded.state.waitingRescue, "");
  EXPECT_EQ(Recorded(), std::vector<fs::path>{});
  EXPECT_TRUE(fs::exists(rescued));  // only the note goes
  EXPECT_EQ(RunIn("", work_, state_).state.waitingRescue, "");
}

TEST_F(NextStart, ALoadThatFailsLeavesTheNote) {
  // Made in mode 3, while the run below tries to load it in mode 1.
  const fs::path rescued = Rescue(3);
  // The mode is not the rescue's: the file is not loaded.
  EXPECT_NE(RunIn("1{Esc}CRESCUE{Enter}{Esc}", work_, state_).state.waitingRescue, "");
  EXPECT_EQ(Recorded(), std::vector<fs::path>{rescued});
}

TEST_F(NextStart, TheNoteGoesWhenTheRescueIsTheStartPicture) {
  const fs::path rescued = Rescue(5);
  // The picture is given at the start, not loaded from the menu, so this is the other way in which
  // a note can be settled.
  const RunResult started = RunIn("", work_, state_, OpenStartPicture(rescued));
  EXPECT_EQ(started.state.waitingRescue, "");
  EXPECT_EQ(Recorded(), std::vector<fs::path>{});
}

TEST_F(NextStart, AfterLoadingTheNewestTheLineNamesTheNext) {
  const fs::path first = Rescue(1);
  const fs::path second = Rescue(1);
  // The first file is still there, so the second takes the next free name. Both closes may fall
  // within the same second; the line must name the later rescue all the same.
  EXPECT_EQ(second.filename(), "RESCUE1.scn");
  EXPECT_EQ(RunIn("", work_, state_).state.waitingRescue, LineFor(second));
  const RunResult loaded = RunIn("1{Esc}CRESCUE1{Enter}{Esc}", work_, state_);
  EXPECT_EQ(loaded.state.waitingRescue, LineFor(first));
  EXPECT_EQ(Recorded(), std::vector<fs::path>{first});
}

// After the save the file holds the user's own picture and no longer the rescue, so a note about
// it would mislead.
TEST_F(NextStart, ASaveOverTheRescueTakesItsNoteToo) {
  Rescue(2);
  EXPECT_EQ(RunIn("2{Esc}BRESCUE{Enter}", work_, state_).state.waitingRescue, "");
  EXPECT_EQ(Recorded(), std::vector<fs::path>{});
}

TEST_F(NextStart, ARescueThatIsGoneIsDroppedFromTheRecord) {
  const fs::path first = Rescue(1);
  const fs::path second = Rescue(1);
  fs::remove(second);
  // The start notices that the newest file is missing, drops its note and falls back to the one
  // before.
  EXPECT_EQ(RunIn("", work_, state_).state.waitingRescue, LineFor(first));
  EXPECT_EQ(Recorded(), std::vector<fs::path>{first});
  fs::remove(first);
  EXPECT_EQ(RunIn("", work_, state_).state.waitingRescue, "");
  // With the last note dropped the record stays as an empty file; it is not removed.
  EXPECT_EQ(Text(ReadBytes(RecordFile(state_))), "");
}

TEST_F(NextStart, ARescueInTheStateFolderIsLoadedByItsFullPath) {
  // The working folder does not exist, which sends the rescue to the state folder.
  const RunResult closed = RunIn("4D{Close}", work_ / "gone", state_);
  ASSERT_TRUE(closed.rescue.inStateFolder) << closed.rescue.message;
  const std::string line = RunIn("", work_, state_).state.waitingRescue;
  EXPECT_NE(line.find("RESCUE.scn in " + RescueFolder(state_).string() + ", "), std::string::npos)
      << line;
  EXPECT_TRUE(line.ends_with("load it from the menu with C and its full path")) << line;
  const RunResult loaded =
      RunIn("4{Esc}C" + closed.rescue.path.string() + "{Enter}{Esc}", work_, state_);
  EXPECT_EQ(loaded.state.waitingRescue, "");
  // The picture loaded by its full path must equal a fresh drawing. That comparison run gets no
  // state folder and so cannot touch the record.
  EXPECT_EQ(loaded.adapter.pixels, RunIn("4D", work_, {}).adapter.pixels);
  EXPECT_EQ(Recorded(), std::vector<fs::path>{});
}

TEST_F(NextStart, DamagedLinesArePassedOverInOneLineAndOnce) {
  const fs::path rescued = Rescue(1);
  const std::string good = Text(ReadBytes(RecordFile(state_)));
  // Two bad lines around the good one: the first has no fields at all, the last a mode of 9.
  WriteText(RecordFile(state_), "nonsense\n" + good + "7 9 /x\n");
  const RunResult started = RunIn("", work_, state_);
  EXPECT_EQ(started.state.waitingRescue, LineFor(rescued));
  EXPECT_EQ(started.rescueRecordProblem,
            "2 damaged lines of " + RecordFile(state_).string() + " passed over");
  // The start writes the record back without the damaged lines, keeping the good one byte for
  // byte. That is why the next start has nothing to report.
  EXPECT_EQ(Text(ReadBytes(RecordFile(state_))), good);
  EXPECT_EQ(RunIn("", work_, state_).rescueRecordProblem, "");
}

TEST_F(NextStart, ARecordThatIsNoFileIsReportedAndNoRescueWaits) {
  // A folder at the record's path can be neither read as a file nor written over.
  fs::create_directories(RecordFile(state_));
  const RunResult started = RunIn("", work_, state_);
  EXPECT_EQ(started.state.waitingRescue, "");
  EXPECT_NE(started.rescueRecordProblem.find("cannot be read: is a folder"), std::string::npos)
      << started.rescueRecordProblem;
  // A rescue is still written; only its note is missing, and the message says so.
  const RunResult closed = RunIn("1D{Close}", work_, state_);
  EXPECT_EQ(closed.rescue.outcome, RescueResult::Outcome::kWritten);
  EXPECT_FALSE(closed.rescue.noted);
  EXPECT_NE(closed.rescue.message.find("the next start will not know of it"), std::string::npos)
      << closed.rescue.message;
  // The failed note must not clear the folder away to make room for a record.
  EXPECT_TRUE(fs::is_directory(RecordFile(state_)));
}

TEST(NextStartAtHome, NamesTheFolderFromTheHomeOnAsTilde) {
  const fs::path home = HomeFolder();
  ASSERT_FALSE(home.empty());
  TempFolder state;
  const fs::path pictures = home / "Pictures";
  fs::create_directories(pictures);
  const RunResult closed = RunIn("6D{Close}", pictures, state.Path());
  ASSERT_TRUE(closed.rescue.noted) << closed.rescue.message;
  const std::vector<RescueNote> notes = ReadRescueRecord(state.Path()).notes;
  ASSERT_EQ(notes.size(), 1u);
  const std::string line = RunIn("", pictures, state.Path()).state.waitingRescue;
  // The time is taken from the note, as it is the moment of the close above and differs from run
  // to run.
  EXPECT_EQ(line, "A rescued picture is waiting: RESCUE.scn in ~/Pictures, " +
                      ShownTime(notes[0].time, TimeNow()) +
                      ", 320 x 200 256 colours \u2014 load it from the menu with C");
  // Started elsewhere, the line says that the name alone is not enough.
  EXPECT_EQ(RunIn("", state.Path(), state.Path()).state.waitingRescue, line + " and its full path");
  fs::remove_all(pictures);
}

// Whatever stands where the record goes, the headless runner starts, runs and keeps a
// closed drawing, with at most one line about the record on standard error.
struct DamagedRecord {
  const char* what;
  // Puts the damage at the given path. The test has already made the folder around it.
  std::function<void(const fs::path& record)> make;
  const char* says;  // in the line on standard error; "" for no line
};

void PrintTo(const DamagedRecord& c, std::ostream* out) {
  *out << c.what;
}

// Takes a view with a length, so zero bytes in the middle are written too.
void WriteRaw(const fs::path& record, std::string_view bytes) {
  WriteBytes(record, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

const std::vector<DamagedRecord>& DamagedRecords() {
  static const std::vector<DamagedRecord> kCases = {
      {"every byte value",
       [](const fs::path& record) {
         std::vector<std::uint8_t> bytes(256);
         // Byte 10 is a line break, so the 256 bytes fall into two lines, 0 to 9 and 11 to 255.
         // Both are damaged, and the second counts although no break ends it.
         for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
         WriteBytes(record, bytes);
       },
       "2 damaged lines of "},
      {"a zero byte in a path",
       [](const fs::path& record) {
         // The length is given because a zero byte would otherwise end the text: 10 characters
         // before it, the zero itself, 8 after it and the line break make 20.
         WriteRaw(record, std::string_view("10 1 /a/RE\0SCUE.scn\n", 20));
       },
       "1 damaged line of "},
      {"a path longer than a path can be",
       [](const fs::path& record) { WriteRaw(record, "10 1 /" + std::string(5000, 'a') + "\n"); },
       "1 damaged line of "},
      {"a time past any clock",
       [](const fs::path& record) {
         // The first time is the largest that a signed 64-bit number holds and is still read; the
         // second is too large, so one damaged line is reported, not two.
         WriteRaw(record, "9223372036854775807 1 /tmp/RESCUE.scn\n99999999999999999999 1 /x\n");
       },
       "1 damaged line of "},
      {"no line break at the end",
       [](const fs::path& record) { WriteRaw(record, "10 1 /x/RESCUE.scn"); }, ""},
      {"empty", [](const fs::path& record) { WriteRaw(record, ""); }, ""},
      {"a folder", [](const fs::path& record) { fs::create_directories(record / "inside"); },
       "cannot be read: is a folder"},
      {"a named pipe", [](const fs::path& record) { ASSERT_TRUE(support::MakePipe(record)); },
       "cannot be read: not a regular file"},
      {"a link to itself", [](const fs::path& record) { fs::create_symlink(record, record); },
       "cannot be read"},
      {"a link to nothing",
       [](const fs::path& record) { fs::create_symlink(record.parent_path() / "nothing", record); },
       ""},
  };
  return kCases;
}

class ADamagedRecord : public ::testing::TestWithParam<DamagedRecord> {};

// Runs the real program, since the claim is about a start from the shell: it must exit normally,
// write the rescue and stay within the allowed lines.
TEST_P(ADamagedRecord, NeverStopsAStartAndTakesOneLineAtMost) {
  TempFolder root;
  const fs::path work = root / "work";
  // The same rule as the runner applies to XDG_STATE_HOME below, so the damage is put where the
  // program will look.
  const fs::path state = StateFolderOf((root / "state").c_str(), nullptr);
  fs::create_directories(work);
  fs::create_directories(state);
  GetParam().make(RecordFile(state));
  int status = -1;
  {
    // Opening a named pipe that nobody writes to would block for good. The watchdog covers the
    // run, so such a mistake becomes a failed check and not a test that hangs.
    const support::PipeWatchdog watchdog(state);
    // Standard output is thrown away; standard error is kept, because that is where both messages
    // go.
    const std::string command = "XDG_STATE_HOME=" + (root / "state").string() + " " +
                                VELLAMOR_HEADLESS_BINARY + " --dir " + work.string() +
                                " --keys - >/dev/null 2>" + (root / "err.txt").string() +
                                " <<'EOF'\n1D{Close}\nEOF";
    status = std::system(command.c_str());
    EXPECT_FALSE(watchdog.HadToUnblock()) << "the record was opened as a pipe";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(fs::is_regular_file(work / "RESCUE.scn"));
  const std::string err = Text(ReadBytes(root / "err.txt"));
  const std::string says = GetParam().says;
  const auto lines = std::count(err.begin(), err.end(), '\n');
  // The record's line, then where the rescue went.
  ASSERT_EQ(lines, says.empty() ? 1 : 2) << err;
  if (!says.empty()) {
    const std::string first = err.substr(0, err.find('\n'));
    EXPECT_NE(first.find(says), std::string::npos) << first;
    EXPECT_NE(first.find(RecordFile(state).string()), std::string::npos) << first;
  }
  EXPECT_NE(err.find("it is kept in " + (work / "RESCUE.scn").string()), std::string::npos) << err;
}

// The cases come from a function whose list is built at its first call, so it is ready whenever
// the tests are registered.
INSTANTIATE_TEST_SUITE_P(Records, ADamagedRecord, ::testing::ValuesIn(DamagedRecords()));

}  // namespace
}  // namespace vellamor
