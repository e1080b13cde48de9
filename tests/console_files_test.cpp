// The console's file services against a real temporary folder: binary values, the
// error numbers, DOS-style name lookup, saves that fail without harming the previous
// file, the text readers, and loading the text screen image.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/console_services.h"
#include "platform/errors.h"
#include "platform/headless_backend.h"
#include "tests/error_of.h"
#include "tests/ordinary_user.h"
#include "tests/pipe_watchdog.h"

namespace vellamor {
namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using support::PipeWatchdog;

Bytes ToBytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A missing file reads as empty, so a comparison with non-empty bytes also proves that the file
// exists.
Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Sorted because a folder is walked in no fixed order. Hidden names are included, so a leftover
// temporary file would show up in a comparison.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Steps by 7 modulo 256, so seed 1 gives 1, 8, 15 and so on. Neighbouring bytes differ and the
// sequence repeats only after 256 bytes, which exposes data that is shifted or comes from another
// seed.
Bytes Pattern(std::size_t size, std::uint8_t seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

// Gives each test a root folder with two subfolders, "work" for the user's files and "data" for
// installed resources, and a console configured with both. Tests prepare and inspect the disk
// directly with the helpers above and go through Con() for the behaviour under test.
class ConsoleFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vellamor-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    work_ = root_ / "work";
    data_ = root_ / "data";
    fs::create_directories(work_);
    fs::create_directories(data_);
    console_ = std::make_unique<ConsoleServices>(graphics_, backend_, ConsoleConfig{work_, data_});
  }
  void TearDown() override {
    console_.reset();
    std::error_code ec;
    // Gives the owner all rights back before removal, since a test may leave a folder
    // write-protected. A folder's rights are restored before the iterator steps into it, so its
    // contents can be reached.
    for (auto it = fs::recursive_directory_iterator(root_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(root_, ec);
  }

  ConsoleServices& Con() { return *console_; }

  // The console is built on the members above it, so they are declared first and outlive it.
  AdapterState adapter_;
  GraphicsServices graphics_{adapter_};
  HeadlessBackend backend_{{}};  // the file services take no keys
  fs::path root_, work_, data_;
  std::unique_ptr<ConsoleServices> console_;
};

// --- Binary values ------------------------------------------------------------------

struct ValueCase {
  // Sizes 2, 4 and 8 are the ones the console accepts; the value is signed at each of them.
  int byteCount;
  std::int64_t value;
  Bytes onDisk;  // little-endian
};

void PrintTo(const ValueCase& c, std::ostream* out) {
  *out << c.byteCount << " bytes of " << c.value;
}

class BinaryValueTest : public ConsoleFilesTest, public ::testing::WithParamInterface<ValueCase> {};

// The odd offset 3 shows that values need no alignment. Closing and opening again between write
// and read makes the value pass through the file instead of memory.
TEST_P(BinaryValueTest, RoundTripsLittleEndianThroughTheDisk) {
  const ValueCase& c = GetParam();
  Con().OpenBinary("V.BIN");
  Con().WriteAt(3, c.byteCount, c.value);
  Con().CloseAll();

  // The skipped bytes are zeros: 0x1234 at offset 3 gives 00 00 00 34 12, a length of 5.
  Bytes expected(3, 0);
  expected.insert(expected.end(), c.onDisk.begin(), c.onDisk.end());
  EXPECT_EQ(ReadFile(work_ / "V.BIN"), expected);

  Con().OpenBinary("V.BIN");
  EXPECT_EQ(Con().Length(), 3 + c.byteCount);
  // Reading extends the sign, so FE FF comes back as -2 and not as 65534.
  EXPECT_EQ(Con().ReadAt(3, c.byteCount), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BinaryValueTest,
    ::testing::Values(ValueCase{2, 0x1234, {0x34, 0x12}}, ValueCase{2, -2, {0xFE, 0xFF}},
                      ValueCase{2, -32768, {0x00, 0x80}},
                      ValueCase{4, 0x7FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
                      ValueCase{4, -559038737, {0xEF, 0xBE, 0xAD, 0xDE}},
                      ValueCase{8, 0x0102030405060708, {8, 7, 6, 5, 4, 3, 2, 1}},
                      ValueCase{8, -1, Bytes(8, 0xFF)}));

TEST_F(ConsoleFilesTest, ValueSizesOtherThanTwoFourEightAndNegativeOffsetsAreIllegal) {
  Con().OpenBinary("V.BIN");
  // Puts eight bytes in the file, so that reads of up to eight bytes at offset 0 can fail only
  // because of their size and not because the file is too short.
  Con().WriteAt(0, 8, 0);
  for (int size : {0, 1, 3, 5, 16, -2}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(ErrorOf([&] { Con().ReadAt(0, size); }), 5);
    EXPECT_EQ(ErrorOf([&] { Con().WriteAt(0, size, 1); }), 5);
  }
  std::uint8_t cell[8];
  // A negative offset is refused alike by the value calls and the byte calls, even when the span
  // would reach up to offset 0, as with -8 and eight bytes.
  EXPECT_EQ(ErrorOf([&] { Con().ReadAt(-1, 2); }), 5);
  EXPECT_EQ(ErrorOf([&] { Con().WriteAt(-1, 2, 0); }), 5);
  EXPECT_EQ(ErrorOf([&] { Con().ReadBytesAt(-1, cell); }), 5);
  EXPECT_EQ(ErrorOf([&] { Con().WriteBytesAt(-8, cell); }), 5);
}

// A read is allowed as long as offset plus size does not exceed the length: 8 + 2 = 10 works, 9 +
// 2 = 11 does not.
TEST_F(ConsoleFilesTest, ReadingPastTheEndIsInputPastEnd) {
  WriteFile(work_ / "TEN.BIN", Pattern(10, 1));
  Con().OpenBinary("TEN.BIN");
  EXPECT_EQ(ErrorOf([&] { Con().ReadAt(8, 2); }), 0);
  EXPECT_EQ(ErrorOf([&] { Con().ReadAt(9, 2); }), 62);  // straddles the end
  EXPECT_EQ(ErrorOf([&] { Con().ReadAt(8, 4); }), 62);
  EXPECT_EQ(ErrorOf([&] { Con().ReadAt(10, 2); }), 62);
  EXPECT_EQ(ErrorOf([&] { Con().ReadAt(1 << 30, 8); }), 62);
  Bytes out(6);
  // Six bytes from offset 5 would end at 11. From offset 4 they end exactly at 10, and out then
  // holds bytes 4 to 9.
  EXPECT_EQ(ErrorOf([&] { Con().ReadBytesAt(5, out); }), 62);
  EXPECT_EQ(ErrorOf([&] { Con().ReadBytesAt(4, out); }), 0);
  const Bytes whole = Pattern(10, 1);
  EXPECT_EQ(out, Bytes(whole.begin() + 4, whole.end()));
}

// Three bytes exist, so the write at 10 leaves zeros at 3 to 9 and a length of 12; the one at 14
// leaves zeros at 12 and 13 and ends at 22.
TEST_F(ConsoleFilesTest, WritingPastTheEndGrowsTheFileWithZeros) {
  WriteFile(work_ / "G.BIN", ToBytes("abc"));
  Con().OpenBinary("G.BIN");
  Con().WriteAt(10, 2, 0x4142);
  // The length follows a write at once, before the close has saved anything.
  EXPECT_EQ(Con().Length(), 12);
  const std::uint8_t cell[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  Con().WriteBytesAt(14, cell);
  EXPECT_EQ(Con().Length(), 22);
  Con().CloseAll();
  EXPECT_EQ(ReadFile(work_ / "G.BIN"),
            (Bytes{'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0, 0x42, 0x41, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// --- Error numbers -----------------------------------------------------------------

class BadNameTest : public ConsoleFilesTest, public ::testing::WithParamInterface<std::string> {};

// The name alone decides: "sub/" gives 64 although no such folder exists here, whereas a file name
// inside a missing folder gives 76.
TEST_P(BadNameTest, IsBadFileNameForEveryOperation) {
  const std::string& name = GetParam();
  EXPECT_EQ(ErrorOf([&] { Con().OpenBinary(name); }), 64);
  EXPECT_EQ(ErrorOf([&] { Con().OpenText(name); }), 64);
  EXPECT_EQ(ErrorOf([&] { Con().Delete(name); }), 64);
  EXPECT_EQ(ErrorOf([&] { Con().LoadTextScreen(name); }), 64);
}

// The name with a zero byte needs its length of 8 spelled out; built from the literal alone, the
// string would end after "pic".
INSTANTIATE_TEST_SUITE_P(Names, BadNameTest,
                         ::testing::Values("", "*.scn", "pic?.scn", std::string("pic\0.scn", 8),
                                           // Names of folders, never of files.
                                           "sub/", "sub\\", "/", "\\", "//", "sub/.", ".", "..",
                                           "a\\.."));

// The cases share one console and run in order, so a failure must also leave it fit for the next
// call. Opening a missing text file is error 53, while a missing name opened as binary counts as a
// new, empty file. "SUB" gives 64 and not 53, because the folder is found ignoring case.
TEST_F(ConsoleFilesTest, PathFailuresCarryTheirNumbers) {
  WriteFile(work_ / "plain.txt", ToBytes("x"));
  fs::create_directory(work_ / "sub");
  const struct {
    const char* what;
    std::function<void()> action;
    int expected;
  } cases[] = {
      {"binary in a missing folder", [&] { Con().OpenBinary("nofolder/x.scn"); }, 76},
      {"text in a missing folder", [&] { Con().OpenText("nofolder/x.doc"); }, 76},
      {"a file used as a folder", [&] { Con().OpenBinary("plain.txt/x.scn"); }, 76},
      {"a folder opened as binary", [&] { Con().OpenBinary("sub"); }, 64},
      {"a folder opened as text", [&] { Con().OpenText("SUB"); }, 64},
      {"missing text file", [&] { Con().OpenText("missing.doc"); }, 53},
      {"missing resource", [&] { Con().OpenText("missing.doc", FileOrigin::kResource); }, 53},
      {"deleting a folder", [&] { Con().Delete("sub"); }, 64},
      {"deleting in a missing folder", [&] { Con().Delete("nofolder/x.scn"); }, 76},
      {"deleting a missing file", [&] { Con().Delete("missing.scn"); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ErrorOf(c.action), c.expected);
  }
}

TEST_F(ConsoleFilesTest, NoOpenFileIsBadFileNumber) {
  const std::uint8_t cell[8] = {};
  // The first round runs before any file was opened, the second after X.BIN was opened and closed.
  // Both must give 52, so a close leaves nothing behind that still answers.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "never opened" : "after closing");
    EXPECT_EQ(ErrorOf([&] { Con().Length(); }), 52);
    EXPECT_EQ(ErrorOf([&] { Con().AtEnd(); }), 52);
    EXPECT_EQ(ErrorOf([&] { Con().ReadAt(0, 2); }), 52);
    EXPECT_EQ(ErrorOf([&] { Con().WriteAt(0, 2, 1); }), 52);
    EXPECT_EQ(ErrorOf([&] { Con().WriteBytesAt(0, cell); }), 52);
    EXPECT_EQ(ErrorOf([&] { Con().ReadLine(); }), 52);
    EXPECT_EQ(ErrorOf([&] { Con().ReadField(); }), 52);
    Con().OpenBinary("X.BIN");
    Con().CloseAll();
  }
}

// The mismatch is error 54, not the 52 of having no file open. The second open needs no close
// before it, since opening replaces the current file.
TEST_F(ConsoleFilesTest, TextAndBinaryOperationsDoNotMix) {
  WriteFile(work_ / "T.TXT", ToBytes("line\r\n"));
  Con().OpenText("T.TXT");
  EXPECT_EQ(ErrorOf([&] { Con().ReadAt(0, 2); }), 54);
  EXPECT_EQ(ErrorOf([&] { Con().WriteAt(0, 2, 1); }), 54);
  Con().OpenBinary("T.TXT");
  EXPECT_EQ(ErrorOf([&] { Con().ReadLine(); }), 54);
  EXPECT_EQ(ErrorOf([&] { Con().ReadField(); }), 54);
}

// --- When files reach the disk -------------------------------------------------------

TEST_F(ConsoleFilesTest, OpeningWithoutWritingCreatesNothingAndDeletingItIsFine) {
  // The loaders open a name, find length 0, close and delete it.
  Con().OpenBinary("NEW.SCN");
  EXPECT_EQ(Con().Length(), 0);
  EXPECT_TRUE(Con().AtEnd());
  Con().CloseAll();
  // An open that is not followed by a write leaves no trace on disk, so the delete below has
  // nothing to remove and still succeeds.
  EXPECT_TRUE(Entries(work_).empty());
  EXPECT_EQ(ErrorOf([&] { Con().Delete("NEW.SCN"); }), 0);
}

// Compares inode numbers, because a save that put a new file in the old one's place would bring a
// different number even with equal contents.
TEST_F(ConsoleFilesTest, AnUnwrittenFileIsNotRewritten) {
  WriteFile(work_ / "KEEP.SCN", Pattern(100, 3));
  struct stat before {};
  ASSERT_EQ(stat((work_ / "KEEP.SCN").c_str(), &before), 0);
  Con().OpenBinary("KEEP.SCN");
  Con().ReadAt(0, 8);
  Con().CloseAll();
  struct stat after {};
  ASSERT_EQ(stat((work_ / "KEEP.SCN").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
}

// The implied close saves, unlike the discarding close: the value 77 is on disk as four bytes
// before anyone closes A.BIN explicitly.
TEST_F(ConsoleFilesTest, OpeningASecondFileSavesAndClosesTheFirst) {
  Con().OpenBinary("A.BIN");
  Con().WriteAt(0, 4, 77);
  Con().OpenBinary("B.BIN");
  EXPECT_EQ(ReadFile(work_ / "A.BIN"), (Bytes{77, 0, 0, 0}));
  EXPECT_EQ(Con().Length(), 0);
}

// Passing true drops unsaved writes. The second half removes the target's folder first: an
// ordinary close would fail with 76 there, while discarding has nothing to save and so nothing to
// fail at.
TEST_F(ConsoleFilesTest, DiscardingDropsChangesAndNeverThrows) {
  WriteFile(work_ / "PIC.SCN", ToBytes("old"));
  Con().OpenBinary("PIC.SCN");
  Con().WriteAt(0, 8, -1);
  EXPECT_NO_THROW(Con().CloseAll(true));
  EXPECT_EQ(ReadFile(work_ / "PIC.SCN"), ToBytes("old"));

  fs::create_directory(work_ / "gone");
  Con().OpenBinary("gone/NEW.SCN");
  Con().WriteAt(0, 2, 1);
  // This removes only an empty folder, so it also relies on the write above not having created
  // anything on disk yet.
  fs::remove(work_ / "gone");
  EXPECT_NO_THROW(Con().CloseAll(true));
  EXPECT_EQ(Entries(work_), std::vector<std::string>{"PIC.SCN"});
}

// End leaves by throwing ProgramEnd, so the line after the call is reached only if it wrongly
// returns. The unsaved write must be gone and no file may remain open.
TEST_F(ConsoleFilesTest, EndDiscardsAndEndsTheProgram) {
  Con().OpenBinary("NEW.SCN");
  Con().WriteAt(0, 2, 1);
  try {
    Con().End();
    ADD_FAILURE() << "End returned";
  } catch (const ProgramEnd& end) {
    EXPECT_TRUE(end.endedByProgram);
  }
  EXPECT_TRUE(Entries(work_).empty());
  EXPECT_EQ(ErrorOf([&] { Con().Length(); }), 52);
}

TEST_F(ConsoleFilesTest, SavingKeepsTheFilesPermissions) {
  WriteFile(work_ / "PIC.SCN", ToBytes("old"));
  // Mode 0640: the group may read, others may not. A save that merely created a fresh file under a
  // umask of 022 would end up with 0644.
  fs::permissions(work_ / "PIC.SCN",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  Con().OpenBinary("PIC.SCN");
  Con().WriteAt(0, 2, 1);
  Con().CloseAll();
  EXPECT_EQ(fs::status(work_ / "PIC.SCN").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // Fixes the mask so that the expected mode is known: 0666 without 022 is 0644. The mask belongs
  // to the whole process, hence it is put back before the check.
  const mode_t mask = umask(022);
  Con().OpenBinary("NEW.SCN");
  Con().WriteAt(0, 2, 1);
  Con().CloseAll();
  umask(mask);
  EXPECT_EQ(fs::status(work_ / "NEW.SCN").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
}

// --- Names ignoring case ---------------------------------------------------------------

TEST_F(ConsoleFilesTest, ALowerCaseNameFindsTheUpperCaseFileAndSavesOverIt) {
  WriteFile(work_ / "PIC.SCN", ToBytes("hello"));
  Con().OpenBinary("pic.scn");
  EXPECT_EQ(Con().Length(), 5);
  // 0x4A4A is "JJ" and replaces the first two bytes only, so "hello" becomes "JJllo". The file
  // keeps its upper-case name on disk.
  Con().WriteAt(0, 2, 0x4A4A);
  Con().CloseAll();
  EXPECT_EQ(Entries(work_), std::vector<std::string>{"PIC.SCN"});
  EXPECT_EQ(ReadFile(work_ / "PIC.SCN"), ToBytes("JJllo"));

  // The save sequence: open, close, delete, open, write, close. One file remains.
  Con().OpenBinary("pic.scn");
  Con().CloseAll();
  Con().Delete("pic.scn");
  Con().OpenBinary("pic.scn");
  Con().WriteAt(0, 2, 0x4B4B);
  Con().CloseAll();
  EXPECT_EQ(Entries(work_).size(), 1u);
}

// An exact match wins over any other spelling. With no exact match and two candidates, the console
// picks neither and starts a new file, so saving adds a third name and leaves both others
// untouched.
TEST_F(ConsoleFilesTest, TwoNamesDifferingOnlyInCaseAreNotGuessedBetween) {
  WriteFile(work_ / "PIC.SCN", ToBytes("upper"));
  WriteFile(work_ / "Pic.Scn", ToBytes("mixed!"));
  Con().OpenBinary("Pic.Scn");
  EXPECT_EQ(Con().Length(), 6);  // the exact name wins
  Con().OpenBinary("pic.scn");
  EXPECT_EQ(Con().Length(), 0);  // ambiguous: a new file of that name
  Con().WriteAt(0, 2, 0x6161);
  Con().CloseAll();
  EXPECT_EQ(Entries(work_), (std::vector<std::string>{"PIC.SCN", "Pic.Scn", "pic.scn"}));
  EXPECT_EQ(ReadFile(work_ / "PIC.SCN"), ToBytes("upper"));
  EXPECT_EQ(ReadFile(work_ / "Pic.Scn"), ToBytes("mixed!"));
}

TEST_F(ConsoleFilesTest, FoldersAreLookedUpIgnoringCaseAndBackslashSeparates) {
  fs::create_directory(work_ / "Pictures");
  WriteFile(work_ / "Pictures" / "A.SCN", ToBytes("abcd"));
  Con().OpenBinary("pictures/a.scn");
  EXPECT_EQ(Con().Length(), 4);
  Con().OpenBinary("PICTURES\\A.SCN");
  EXPECT_EQ(Con().Length(), 4);
  // A file that is still open is refused with 55. The same delete succeeds after the close, under
  // yet another spelling.
  EXPECT_EQ(ErrorOf([&] { Con().Delete("pictures/a.scn"); }), 55);  // still open
  Con().CloseAll();
  Con().Delete("PICTURES\\a.Scn");
  EXPECT_TRUE(Entries(work_ / "Pictures").empty());
}

// The sizes tell the copies apart, 32 bytes in the data folder and 24 in the working folder. A
// write to a resource is refused with 70, and the close after it changes nothing.
TEST_F(ConsoleFilesTest, ResourcesComeFromTheWorkingFolderFirstAndAreNeverWritten) {
  WriteFile(data_ / "Vellamor.pal", Pattern(32, 9));
  Con().OpenBinary("VELLAMOR.PAL", FileOrigin::kResource);
  EXPECT_EQ(Con().Length(), 32);
  EXPECT_EQ(ErrorOf([&] { Con().WriteAt(0, 2, 1); }), 70);
  Con().CloseAll();
  EXPECT_EQ(ReadFile(data_ / "Vellamor.pal"), Pattern(32, 9));

  Con().OpenBinary("Vellamor.pal");  // a user path never looks in the data folder
  EXPECT_EQ(Con().Length(), 0);

  WriteFile(work_ / "vellamor.pal", Pattern(24, 1));
  Con().OpenBinary("Vellamor.pal", FileOrigin::kResource);
  EXPECT_EQ(Con().Length(), 24);
  Con().CloseAll();
  // The earlier open of "Vellamor.pal" as a user file was never written to, so it must not have
  // left a second file here.
  EXPECT_TRUE(Entries(work_) == std::vector<std::string>{"vellamor.pal"});
}

// Checks both directions: 0x82 finds an existing file whose name holds the UTF-8 form, and 0x8B is
// turned into UTF-8 when a new file is created.
TEST_F(ConsoleFilesTest, NamesInCodePage437AreUtf8OnTheHost) {
  WriteFile(work_ / "caf\xc3\xa9.scn", ToBytes("12345"));
  Con().OpenBinary("CAF\x82.SCN");  // typed with the code page's e acute
  EXPECT_EQ(Con().Length(), 5);
  Con().OpenBinary("na\x8bve.scn");
  Con().WriteAt(0, 2, 1);
  Con().CloseAll();
  EXPECT_EQ(Entries(work_), (std::vector<std::string>{"caf\xc3\xa9.scn", "na\xc3\xafve.scn"}));
}

// --- Failed saves ----------------------------------------------------------------------

class FailedSaveTest : public ConsoleFilesTest {
 protected:
  // Opens target, replaces its content by a whole mode-9 screen file and closes it.
  int Save(const std::string& name) {
    Con().OpenBinary(name);
    // Larger than both limits used below, 4096 bytes and 64 KB, so the save cannot succeed there.
    // Only the close is wrapped in ErrorOf; opening and writing are expected to pass, since the
    // disk is first written when closing.
    Con().WriteBytesAt(0, Pattern(131161, 5));
    return ErrorOf([&] { Con().CloseAll(); });
  }
  // After a failed close the file is closed and nothing of the attempt is left behind.
  void ExpectClosedAndClean(const fs::path& folder, const std::string& survivor) {
    EXPECT_EQ(ErrorOf([&] { Con().Length(); }), 52);
    EXPECT_EQ(Entries(folder), std::vector<std::string>{survivor});
  }
  // Starts with 42 where the attempted content starts with 5, so even one overwritten byte would
  // be noticed.
  const Bytes previous_ = Pattern(500, 42);
};

TEST_F(FailedSaveTest, AFileSizeLimitLeavesThePreviousFileIntact) {
  WriteFile(work_ / "PIC.SCN", previous_);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // Lowers only the soft limit, so that the process may raise it again afterwards.
  small.rlim_cur = 4096;
  // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with an error that the console can report.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int code = Save("PIC.SCN");
  // Limit and handler are restored before any check, because they apply to the whole test process.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(code, 61);
  EXPECT_EQ(ReadFile(work_ / "PIC.SCN"), previous_);
  ExpectClosedAndClean(work_, "PIC.SCN");
}

TEST_F(FailedSaveTest, AFullFileSystemLeavesThePreviousFileIntact) {
  const fs::path disk = root_ / "disk";
  fs::create_directory(disk);
  // Mounting needs privileges that a test run often lacks, so a refusal skips the test instead of
  // failing it.
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a small file system here";
  }
  // Unmounts on every way out of the test, and before TearDown deletes the root folder. MNT_DETACH
  // works even if something on the mount is still in use.
  struct Unmount {
    fs::path at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};
  console_ = std::make_unique<ConsoleServices>(graphics_, backend_, ConsoleConfig{disk, data_});
  WriteFile(disk / "PIC.SCN", previous_);

  // The 500 bytes of the previous file fit on the disk but the 131161 new ones do not. The
  // lower-case name must still leave PIC.SCN as the only entry.
  EXPECT_EQ(Save("pic.scn"), 61);
  EXPECT_EQ(ReadFile(disk / "PIC.SCN"), previous_);
  ExpectClosedAndClean(disk, "PIC.SCN");
}

// Renaming the folder between write and close makes the saved path invalid, which gives 76 at the
// close. The earlier content is then looked for in the renamed folder.
TEST_F(FailedSaveTest, AFolderThatVanishedBeforeClosingLeavesThePreviousFileIntact) {
  fs::create_directory(work_ / "art");
  WriteFile(work_ / "art" / "PIC.SCN", previous_);
  Con().OpenBinary("art/PIC.SCN");
  Con().WriteAt(0, 8, -1);
  fs::rename(work_ / "art", work_ / "moved");  // the disk was swapped under the program
  EXPECT_EQ(ErrorOf([&] { Con().CloseAll(); }), 76);
  EXPECT_EQ(ReadFile(work_ / "moved" / "PIC.SCN"), previous_);
  ExpectClosedAndClean(work_ / "moved", "PIC.SCN");
}

TEST_F(FailedSaveTest, AWriteProtectedFolderLeavesThePreviousFileIntact) {
  WriteFile(work_ / "PIC.SCN", previous_);
  {
    // Permission bits do not hold back root, so the save has to run as an ordinary user. The inner
    // block ends that state before the results are read.
    const support::OrdinaryUser user(root_);
    if (!user.Problem().empty()) GTEST_SKIP() << user.Problem();
    // Read and execute rights still let the console look names up, but adding or removing an entry
    // needs write rights on the folder. Both the save and the delete therefore give 70.
    fs::permissions(work_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(Save("PIC.SCN"), 70);
    EXPECT_EQ(ErrorOf([&] { Con().Delete("PIC.SCN"); }), 70);
    fs::permissions(work_, fs::perms::owner_all);
  }
  EXPECT_EQ(ReadFile(work_ / "PIC.SCN"), previous_);
  ExpectClosedAndClean(work_, "PIC.SCN");
}

// The name was free when it was opened, so the clash can come to light only at the close. The
// folder that took the name must survive.
TEST_F(FailedSaveTest, ATargetThatBecameAFolderIsABadFileNameAndLeavesNoTemporaryFile) {
  Con().OpenBinary("PIC.SCN");
  Con().WriteAt(0, 2, 1);
  fs::create_directory(work_ / "PIC.SCN");
  EXPECT_EQ(ErrorOf([&] { Con().CloseAll(); }), 64);
  ExpectClosedAndClean(work_, "PIC.SCN");
  EXPECT_TRUE(fs::is_directory(work_ / "PIC.SCN"));
}

// --- Entries that are not regular files -------------------------------------------------

enum class EntryKind { kFolder, kPipe, kSocket, kDevice, kLinkToPipe, kLinkToDevice };

// One kind of directory entry and the error number that deleting it must give, 0 meaning that the
// delete succeeds.
struct EntryCase {
  const char* what;
  EntryKind kind;
  int deleteError;  // a link is deleted itself; anything else is refused
};

void PrintTo(const EntryCase& c, std::ostream* out) {
  *out << c.what;
}

class NonRegularFileTest : public ConsoleFilesTest,
                           public ::testing::WithParamInterface<EntryCase> {
 protected:
  // A character device like /dev/null, made in the test's own folder so that a fault
  // can never harm a device of the system.
  void MakeDevice(const fs::path& path) {
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
      // The skip leaves only this helper, not the test. Callers must therefore check IsSkipped()
      // before they go on.
      GTEST_SKIP() << "cannot make a device here";
    }
  }
  // Puts the entry at work_ / name.
  void Make(const std::string& name) {
    const fs::path path = work_ / name;
    switch (GetParam().kind) {
      case EntryKind::kFolder:
        fs::create_directory(path);
        break;
      case EntryKind::kPipe:
        ASSERT_TRUE(support::MakePipe(path));
        break;
      case EntryKind::kSocket: {
        // Binding creates the entry on disk, and closing the descriptor does not remove it, so the
        // socket file stays behind for the test.
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The length must be strictly smaller, to leave room for the closing zero byte that the
        // zeroed structure supplies.
        ASSERT_LT(path.string().size(), sizeof address.sun_path);
        std::copy_n(path.c_str(), path.string().size(), address.sun_path);
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        close(fd);
        break;
      }
      case EntryKind::kLinkToPipe:
        // The pipe lies in the root folder, outside the working folder, so that the link is the
        // only entry a listing of the working folder shows.
        ASSERT_TRUE(support::MakePipe(root_ / "pipe"));
        fs::create_symlink(root_ / "pipe", path);
        break;
      case EntryKind::kDevice:
        MakeDevice(path);
        break;
      case EntryKind::kLinkToDevice:
        MakeDevice(root_ / "device");
        fs::create_symlink(root_ / "device", path);
        break;
    }
  }
  // Looks at the entry itself and does not follow a link, so a link replaced by a regular file
  // would be noticed.
  fs::file_type TypeOf(const std::string& name) const {
    return fs::symlink_status(work_ / name).type();
  }
};

TEST_P(NonRegularFileTest, IsBadFileNameForEveryReadAndNothingWaits) {
  Make("X.BIN");
  // A failed assertion or a skip inside Make ends only Make, so the test has to stop here by
  // itself.
  if (IsSkipped() || HasFatalFailure()) return;
  const fs::file_type before = TypeOf("X.BIN");
  // Opening a pipe normally waits until someone opens its other end, so a careless open would hang
  // the test. The check on HadToUnblock below makes such a wait a failure.
  PipeWatchdog watchdog(root_);
  EXPECT_EQ(ErrorOf([&] { Con().OpenBinary("X.BIN"); }), 64);
  EXPECT_EQ(ErrorOf([&] { Con().OpenBinary("x.bin", FileOrigin::kResource); }), 64);
  EXPECT_EQ(ErrorOf([&] { Con().OpenText("X.BIN"); }), 64);
  EXPECT_EQ(ErrorOf([&] { Con().LoadTextScreen("X.BIN"); }), 64);
  EXPECT_EQ(ErrorOf([&] { Con().Length(); }), 52);  // nothing was left open
  EXPECT_FALSE(watchdog.HadToUnblock());
  EXPECT_EQ(TypeOf("X.BIN"), before);
  // Comes last because the checks above need the entry to exist.
  EXPECT_EQ(ErrorOf([&] { Con().Delete("X.BIN"); }), GetParam().deleteError);
}

// The name is free at the open and taken before the close, so the save itself has to notice what
// is there. It must not write into the entry, wait on it or replace it.
TEST_P(NonRegularFileTest, ASaveOverItIsBadFileNameAndWritesNothing) {
  Con().OpenBinary("X.BIN");
  Con().WriteAt(0, 8, 0x4142434445464748);
  Make("X.BIN");  // appeared while the file was open
  if (IsSkipped() || HasFatalFailure()) return;
  const fs::file_type before = TypeOf("X.BIN");
  PipeWatchdog watchdog(root_);
  EXPECT_EQ(ErrorOf([&] { Con().CloseAll(); }), 64);
  EXPECT_FALSE(watchdog.HadToUnblock());
  EXPECT_EQ(TypeOf("X.BIN"), before);
  EXPECT_EQ(Entries(work_), std::vector<std::string>{"X.BIN"});  // no temporary file left
  // A folder could also have swallowed the saved file, which the listing of the working folder
  // would not show.
  if (GetParam().kind == EntryKind::kFolder) {
    EXPECT_TRUE(fs::is_empty(work_ / "X.BIN"));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, NonRegularFileTest,
                         ::testing::Values(EntryCase{"folder", EntryKind::kFolder, 64},
                                           EntryCase{"named pipe", EntryKind::kPipe, 64},
                                           EntryCase{"socket", EntryKind::kSocket, 64},
                                           EntryCase{"device", EntryKind::kDevice, 64},
                                           EntryCase{"link to a pipe", EntryKind::kLinkToPipe, 0},
                                           EntryCase{"link to a device", EntryKind::kLinkToDevice,
                                                     0}));

// --- Text files ----------------------------------------------------------------------

TEST_F(ConsoleFilesTest, LinesEndAtCrLfLfOrCrAndTheLastNeedsNoEnd) {
  // CR LF counts as one end; counted as two, it would put an empty line after "one". The only
  // empty line comes from the second CR LF after "four".
  WriteFile(work_ / "MANUAL.DOC", ToBytes("one\r\ntwo\nthree\rfour\r\n\r\nsix"));
  Con().OpenText("manual.doc");
  std::vector<std::string> lines;
  while (!Con().AtEnd()) lines.push_back(Con().ReadLine());
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four", "", "six"}));
  EXPECT_EQ(ErrorOf([&] { Con().ReadLine(); }), 62);
  EXPECT_EQ(ErrorOf([&] { Con().ReadField(); }), 62);
}

// One character over the limit is enough for 14; the line is not silently cut.
TEST_F(ConsoleFilesTest, ALineLongerThanTheStringLimitIsOutOfStringSpace) {
  WriteFile(work_ / "LONG.TXT", ToBytes(std::string(kMaxStringLength + 1, 'x') + "\r\nnext"));
  Con().OpenText("LONG.TXT");
  EXPECT_EQ(ErrorOf([&] { Con().ReadLine(); }), 14);
}

struct CappedLineCase {
  std::size_t length;   // of the first line
  const char* lineEnd;  // after it
  std::size_t cap;
};

void PrintTo(const CappedLineCase& c, std::ostream* out) {
  *out << c.length << " characters capped at " << c.cap;
}

class CappedLineTest : public ConsoleFilesTest,
                       public ::testing::WithParamInterface<CappedLineCase> {};

// The rest of a long line is skipped up to its end, so the next read starts at "second". With a
// cap of 3 the reads give "abc" and "sec", and with 0 two empty strings, yet both lines are used
// up. The plain ReadLine then returns "third" uncut.
TEST_P(CappedLineTest, KeepsTheLinesStartAndSkipsTheRest) {
  const CappedLineCase& c = GetParam();
  std::string line(c.length, 'a');
  for (std::size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>('a' + i % 26);
  WriteFile(work_ / "T.TXT", ToBytes(line + c.lineEnd + "second\r\nthird"));
  Con().OpenText("T.TXT");
  EXPECT_EQ(Con().ReadLineCapped(c.cap), line.substr(0, c.cap));
  EXPECT_EQ(Con().ReadLineCapped(c.cap), std::string("second").substr(0, c.cap));
  EXPECT_EQ(Con().ReadLine(), "third");
  EXPECT_TRUE(Con().AtEnd());
  EXPECT_EQ(ErrorOf([&] { Con().ReadLineCapped(c.cap); }), 62);
}

// 80 and 81 lie on either side of the cap. The line of kMaxStringLength + 1 characters, for which
// ReadLine fails with 14, is accepted here because only its start is kept.
INSTANTIATE_TEST_SUITE_P(
    Lines, CappedLineTest,
    ::testing::Values(CappedLineCase{0, "\r\n", 80}, CappedLineCase{5, "\n", 80},
                      CappedLineCase{80, "\r\n", 80}, CappedLineCase{81, "\r", 80},
                      CappedLineCase{600 * 1024, "\r\n", 80},
                      CappedLineCase{kMaxStringLength + 1, "\n", 80},
                      CappedLineCase{100, "\r\n", 0}, CappedLineCase{100, "\r\n", 3}));

// An existing empty file opens normally, unlike a missing one, which gives 53. The error comes
// only with the first read.
TEST_F(ConsoleFilesTest, AnEmptyTextFileIsAtItsEndAtOnce) {
  WriteFile(work_ / "EMPTY.DOC", {});
  Con().OpenText("EMPTY.DOC");
  EXPECT_TRUE(Con().AtEnd());
  EXPECT_EQ(Con().Length(), 0);
  EXPECT_EQ(ErrorOf([&] { Con().ReadLine(); }), 62);
}

// The byte 0x1A ends the text although more bytes follow it, so AtEnd is already true after the
// first line.
TEST_F(ConsoleFilesTest, CtrlZEndsTheText) {
  WriteFile(work_ / "DOS.DOC", ToBytes("last line\r\n\x1A garbage"));
  Con().OpenText("DOS.DOC");
  EXPECT_EQ(Con().ReadLine(), "last line");
  EXPECT_TRUE(Con().AtEnd());
}

// A field ends at a comma or a line end and loses its leading blanks, but blanks inside it stay.
// "A.SCN   B.SCN" is therefore one field, and an empty line gives an empty field.
TEST_F(ConsoleFilesTest, FieldsOfAWideListing) {
  WriteFile(
      work_ / "LIST.TMP",
      ToBytes(" Directory of .\r\n\r\nA.SCN   B.SCN,PIC1.SCN\r\n  C.SCN\n\r\n        4 File(s)"));
  Con().OpenText("LIST.TMP");
  std::vector<std::string> fields;
  while (!Con().AtEnd()) fields.push_back(Con().ReadField());
  EXPECT_EQ(fields, (std::vector<std::string>{"Directory of .", "", "A.SCN   B.SCN", "PIC1.SCN",
                                              "C.SCN", "", "4 File(s)"}));
}

// Inside quotes, commas and line ends are plain text. What stands between the closing quote and
// the comma is dropped, the comma at the start of the second line yields an empty field, and a
// quote that is never closed runs to the end of the file.
TEST_F(ConsoleFilesTest, AQuotedFieldRunsToItsClosingQuote) {
  WriteFile(work_ / "Q.TXT", ToBytes("  \"a, b\r\nc\" dropped, next\r\n,\"unclosed"));
  Con().OpenText("Q.TXT");
  EXPECT_EQ(Con().ReadField(), "a, b\r\nc");
  EXPECT_EQ(Con().ReadField(), "next");
  EXPECT_EQ(Con().ReadField(), "");
  EXPECT_EQ(Con().ReadField(), "unclosed");
  EXPECT_TRUE(Con().AtEnd());
}

// --- The text screen image -------------------------------------------------------------

Bytes ScreenImage() {
  // Each cell is a character byte followed by an attribute byte. The characters repeat every 26
  // cells and the attributes every 251, so cell 26 is again "A" but with attribute 26, and a
  // shifted or swapped copy shows up.
  Bytes image(kTextMemoryBytes);
  for (std::size_t cell = 0; cell < image.size() / 2; ++cell) {
    image[2 * cell] = static_cast<std::uint8_t>('A' + cell % 26);
    image[2 * cell + 1] = static_cast<std::uint8_t>(cell % 251);
  }
  return image;
}

// Puts the 7-byte BSAVE header in front: the signature 0xFD, then segment 0xB800, offset and
// length as little-endian words. A full image of 4000 bytes gets the length bytes A0 0F.
Bytes Bsave(const Bytes& payload, std::uint16_t offset = 0) {
  const auto length = static_cast<std::uint16_t>(payload.size());
  Bytes file = {0xFD,
                0x00,
                0xB8,
                static_cast<std::uint8_t>(offset),
                static_cast<std::uint8_t>(offset >> 8),
                static_cast<std::uint8_t>(length),
                static_cast<std::uint8_t>(length >> 8)};
  file.insert(file.end(), payload.begin(), payload.end());
  return file;
}

class TextScreenTest : public ConsoleFilesTest {
 protected:
  // The base class must run first, as it creates the folders and the console. The fill value 0x11
  // in both memory and grid then marks every byte a load has not touched.
  void SetUp() override {
    ConsoleFilesTest::SetUp();
    adapter_.textMemory.fill(0x11);
    for (auto& row : adapter_.text.grid) row.fill(0x11);
  }
  // Compares the whole text memory, then checks that the grid agrees with it. The grid holds only
  // the characters, which are the even bytes: row 1, column 0 (counted from zero) is at (1 * 80 +
  // 0) * 2 = 160.
  void ExpectScreen(const Bytes& image) {
    EXPECT_TRUE(std::equal(image.begin(), image.end(), adapter_.textMemory.begin()));
    for (int row = 0; row < kTextRows; ++row) {
      for (int column = 0; column < kTextColumns; ++column) {
        ASSERT_EQ(adapter_.text.grid[row][column],
                  adapter_.textMemory[(row * kTextColumns + column) * 2])
            << "row " << row + 1 << " column " << column + 1;
      }
    }
  }
};

TEST_F(TextScreenTest, ABsaveImageFillsTheTextMemoryAndTheGrid) {
  WriteFile(work_ / "vellamor.end", Bsave(ScreenImage()));
  const auto serial = adapter_.frameSerial;
  Con().LoadTextScreen("VELLAMOR.END");
  ExpectScreen(ScreenImage());
  // A load must also advance the frame counter, not just change the memory.
  EXPECT_GT(adapter_.frameSerial, serial);
}

TEST_F(TextScreenTest, ARawImageAndAGwBasicTrailerAreAccepted) {
  WriteFile(work_ / "raw.end", ScreenImage());
  Con().LoadTextScreen("raw.end");
  ExpectScreen(ScreenImage());

  // Clears what the first load left, so that the second has to fill the text memory itself.
  adapter_.textMemory.fill(0);
  Bytes gw = Bsave(ScreenImage());
  // Eight bytes beyond the length given in the header: the header repeated, then 0x1A. They must
  // be ignored and not make the file count as damaged.
  const Bytes trailer = {0xFD, 0x00, 0xB8, 0, 0, 0xA0, 0x0F, 0x1A};
  gw.insert(gw.end(), trailer.begin(), trailer.end());
  WriteFile(work_ / "gw.end", gw);
  Con().LoadTextScreen("gw.end");
  ExpectScreen(ScreenImage());
}

// The 160 bytes are one row of 80 cells. The header's offset 480 would put them three rows down,
// but they must land at the top, with the rest of the screen still at 0x11.
TEST_F(TextScreenTest, AShortImageReplacesOnlyItsBytesFromOffsetZero) {
  const Bytes image = ScreenImage();
  const Bytes firstRow(image.begin(), image.begin() + 160);
  WriteFile(work_ / "row.end", Bsave(firstRow, 480));  // the load names offset 0 itself
  Con().LoadTextScreen("row.end");
  Bytes expected(kTextMemoryBytes, 0x11);
  std::copy(firstRow.begin(), firstRow.end(), expected.begin());
  ExpectScreen(expected);
}

TEST_F(TextScreenTest, TheInstalledCopyIsUsedWhenTheWorkingFolderHasNone) {
  WriteFile(data_ / "vellamor.end", Bsave(ScreenImage()));
  Con().LoadTextScreen("vellamor.end");
  ExpectScreen(ScreenImage());
  // Asked for as a user file, the same name is looked up in the working folder only, so the
  // installed copy does not count.
  EXPECT_EQ(ErrorOf([&] { Con().LoadTextScreen("vellamor.end", FileOrigin::kUser); }), 53);
}

TEST_F(TextScreenTest, DamagedMissingOrMisplacedLoadsChangeNothing) {
  Bytes truncated = Bsave(ScreenImage());
  // The header still promises 4000 bytes, but only 3000 - 7 = 2993 follow it.
  truncated.resize(3000);
  Bytes wrongSignature = Bsave(ScreenImage());
  wrongSignature[0] = 0xFE;
  const struct {
    const char* what;
    Bytes file;
  } damaged[] = {
      {"raw image one byte short", Bytes(3999, 0x20)},
      {"raw image one byte long", Bytes(4001, 0x20)},
      {"length past the file end", truncated},
      {"bad signature", wrongSignature},
      {"header cut short", Bytes{0xFD, 0, 0xB8, 0, 0}},
      {"empty file", Bytes{}},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.what);
    WriteFile(work_ / "bad.end", c.file);
    EXPECT_EQ(ErrorOf([&] { Con().LoadTextScreen("bad.end"); }), 54);
    // Checked after every case, because a refused file must not have been copied even in part.
    ExpectScreen(Bytes(kTextMemoryBytes, 0x11));
  }
  EXPECT_EQ(ErrorOf([&] { Con().LoadTextScreen("missing.end"); }), 53);

  WriteFile(work_ / "good.end", ScreenImage());
  // The file is a valid image, so the error 5 can come only from the adapter not being in text
  // mode.
  adapter_.mode = 1;
  EXPECT_EQ(ErrorOf([&] { Con().LoadTextScreen("good.end"); }), 5);
  ExpectScreen(Bytes(kTextMemoryBytes, 0x11));
}

}  // namespace
}  // namespace vellamor
