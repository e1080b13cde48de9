// The window title: the mode, the screen file last saved or loaded, and a "*" while
// the picture differs from it.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/session.h"
#include "app/start_picture.h"
#include "app/startup.h"
#include "app/window_title.h"
#include "tests/editor_fixture.h"
#include "tests/json_check.h"

namespace vellamor {
namespace {

using support::RunKeys;
using support::TempFolder;

// The keys are those of the second run in TitleAfter, which starts in a folder that already holds
// OLD.scn.
struct TitleCase {
  const char* keys;
  const char* title;
};

// An empty script would leave the failure message blank, so it gets words of its own.
void PrintTo(const TitleCase& c, std::ostream* out) {
  *out << (*c.keys == '\0' ? "no keys" : c.keys);
}

class TitleAfter : public ::testing::TestWithParam<TitleCase> {};

// The first run only leaves a picture on disk. The second is a new run in the same folder, so its
// title starts afresh and owes nothing to the first save.
TEST_P(TitleAfter, Keys) {
  TempFolder dir;
  RunKeys("1" + std::string("D{Right}D") + "{Esc}BOLD{Enter}", dir.Path());  // OLD.scn to load
  const RunResult run = RunKeys(GetParam().keys, dir.Path());
  EXPECT_EQ(run.title, GetParam().title) << GetParam().keys;
}

// Ends where the file's name begins. It is a plain pointer, so the tests wrap it in std::string
// before adding to it.
constexpr const char* kMode1 = "Vellamor - 320 x 200, 4 colours - ";

// Moving about leaves the title without a star, drawing adds one, and going to the menu does not
// remove it. Saving or loading does, and also sets the name. A typed name without an extension
// gets .scn, while PIC.DAT keeps its own. Loading NONE, which does not exist, leaves the picture
// untitled.
INSTANTIATE_TEST_SUITE_P(
    Scripts, TitleAfter,
    ::testing::Values(
        TitleCase{"", "Vellamor"}, TitleCase{"6", "Vellamor - 320 x 200, 256 colours - untitled"},
        TitleCase{"5", "Vellamor - 640 x 350, 16 of 64 colours - untitled"},
        TitleCase{"2{Right*3}{Down}", "Vellamor - 640 x 200, 2 colours - untitled"},
        TitleCase{"1D", "Vellamor - 320 x 200, 4 colours - untitled *"},
        TitleCase{"1D{Esc}", "Vellamor - 320 x 200, 4 colours - untitled *"},
        TitleCase{"1D{Esc}BCASTLE{Enter}", "Vellamor - 320 x 200, 4 colours - CASTLE.scn"},
        TitleCase{"1D{Esc}BCASTLE{Enter}{Esc}", "Vellamor - 320 x 200, 4 colours - CASTLE.scn"},
        TitleCase{"1D{Esc}BCASTLE{Enter}{Esc}{Left}D",
                  "Vellamor - 320 x 200, 4 colours - CASTLE.scn *"},
        TitleCase{"1D{Esc}BCASTLE{Enter}{Esc}{Left}D{Esc}COLD{Enter}",
                  "Vellamor - 320 x 200, 4 colours - OLD.scn"},
        TitleCase{"1{Esc}COLD{Enter}{Esc}", "Vellamor - 320 x 200, 4 colours - OLD.scn"},
        TitleCase{"1{Esc}COLD{Enter}A", "Vellamor - 320 x 200, 4 colours - OLD.scn *"},
        TitleCase{"1{Esc}BPIC.DAT{Enter}", "Vellamor - 320 x 200, 4 colours - PIC.DAT"},
        TitleCase{"1{Esc}CNONE{Enter}{Enter}", "Vellamor - 320 x 200, 4 colours - untitled"}));

// A backend whose title is looked at by hand, around an editor set up for mode 1.
struct TitledMachine {
  // Members are built in the order of their declaration, not of this list: inner, state and watch
  // have to come before titled, which is given them, and titled before session.
  explicit TitledMachine(std::chrono::milliseconds interval)
      : inner(ParseKeyScript("xy")),
        titled(inner, state, watch, interval),
        session(adapter, state, titled, ConsoleConfig{".", VELLAMOR_STAGED_DATA}) {
    SetUpMode(session.editor, ModeOfDigit(1));
    watch.AtMainLoop();
    // Taken after the mode is set up, so the blank picture of mode 1 is what later pictures are
    // compared with.
    watch.TakeBaseline(state, adapter);
  }
  HeadlessBackend inner;
  AdapterState adapter;
  EditorState state;
  PictureWatch watch;
  TitledBackend titled;
  Session session;
};

// With an interval of an hour, the first Present sets the title and the second falls within the
// interval, so the new pixel goes unnoticed. WaitKey has to look regardless of the interval: the
// title could otherwise stay out of date for as long as the user does nothing.
TEST(TitledBackend, HashesAChangingPictureAtMostOnceAnIntervalButAlwaysBeforeAKeyWait) {
  TitledMachine m(std::chrono::hours(1));
  m.titled.Present(m.adapter);
  EXPECT_EQ(m.titled.Title(), std::string(kMode1) + "untitled");
  const std::size_t titlesSet = m.inner.Titles().size();

  m.session.gfx.SetPixel(3, 3, 2);
  m.titled.Present(m.adapter);  // not due for an hour
  EXPECT_EQ(m.titled.Title(), std::string(kMode1) + "untitled");
  EXPECT_EQ(m.inner.Titles().size(), titlesSet);

  m.titled.WaitKey();  // the program is about to wait for the user
  EXPECT_EQ(m.titled.Title(), std::string(kMode1) + "untitled *");
  EXPECT_EQ(m.inner.Titles().back(), m.titled.Title());
}

// With no interval each Present may look at the picture, yet eleven of them leave just four titles
// in the list. Setting the pixel back to 0 removes the star again, so it is the picture's content
// that counts, not whether something was drawn.
TEST(TitledBackend, SetsTheInnerTitleOnlyWhenItChanges) {
  TitledMachine m(std::chrono::milliseconds(0));
  for (int i = 0; i < 5; ++i) m.titled.Present(m.adapter);
  m.session.gfx.SetPixel(3, 3, 2);
  for (int i = 0; i < 5; ++i) m.titled.Present(m.adapter);
  m.session.gfx.SetPixel(3, 3, 0);
  m.titled.Present(m.adapter);
  EXPECT_EQ(m.inner.Titles(),
            (std::vector<std::string>{"Vellamor", std::string(kMode1) + "untitled",
                                      std::string(kMode1) + "untitled *",
                                      std::string(kMode1) + "untitled"}));
}

// Both kinds of slash end a folder's name, whatever the host uses, and the letters keep their
// case. The second argument of WindowTitle decides the star.
TEST(WindowTitleText, NamesOnlyTheFileOfATypedPath) {
  EditorState state;
  state.mode = &ModeOfDigit(4);
  state.pictureFile.name = "..\\PICS\\TOWER.scn";
  EXPECT_EQ(WindowTitle(state, true), "Vellamor - 640 x 200, 16 colours - TOWER.scn *");
  state.pictureFile.name = "sub/dir/tower.scn";
  EXPECT_EQ(WindowTitle(state, false), "Vellamor - 640 x 200, 16 colours - tower.scn");
}

// --- The title in UTF-8 -----------------------------------------------------------

// A name typed in the program is code page 437: the title shows its characters, as
// the file on disk is named.
struct TypedCase {
  const char* keys;
  const char* file;  // the name on disk and in the title, UTF-8
};

void PrintTo(const TypedCase& c, std::ostream* out) {
  *out << c.keys;
}

class TypedName : public ::testing::TestWithParam<TypedCase> {};

// The name has to agree in three places: the file on disk, the title and the dump. The dump is
// searched for the title's own bytes, so it must hold the characters as UTF-8 and not as escapes.
TEST_P(TypedName, ShowsInTheTitleAndTheDumpAsOnDisk) {
  TempFolder dir;
  const RunResult run = RunKeys(GetParam().keys, dir.Path());
  EXPECT_TRUE(std::filesystem::exists(dir / GetParam().file)) << GetParam().file;
  EXPECT_EQ(run.title, std::string(kMode1) + GetParam().file);
  const std::string dump = DumpJson(run);
  EXPECT_EQ(support::JsonProblem(dump), "") << dump;
  EXPECT_NE(dump.find("\"title\": \"" + run.title + "\""), std::string::npos) << dump;
}

// {Chr:n} types the character with that code: in code page 437, 252 is a raised n, 130 an e acute,
// and 176, 219 and 227 a light shade, a full block and pi.
INSTANTIATE_TEST_SUITE_P(CodePage437, TypedName,
                         ::testing::Values(TypedCase{"1D{Esc}B{Chr:252}x{Enter}", "\u207Fx.scn"},
                                           TypedCase{"1{Esc}Bcaf{Chr:130}{Enter}", "caf\u00E9.scn"},
                                           TypedCase{"1{Esc}B{Chr:176}{Chr:219}{Chr:227}{Enter}",
                                                     "\u2591\u2588\u03C0.scn"}));

// Runs with a start picture of the given file name, made in mode 1.
RunResult StartedWith(const std::string& name, const std::string& keys, TempFolder& dir) {
  // The picture is saved under a plain name and then renamed, because a name typed in the program
  // reaches the disk as UTF-8 and could not contain the stray bytes that some cases need.
  RunKeys("1D{Esc}BPIC{Enter}", dir.Path());
  std::filesystem::rename(dir / "PIC.scn", dir / name);
  RunOptions options{dir.Path(), VELLAMOR_STAGED_DATA, keys};
  options.startPicture = OpenStartPicture(dir / name);
  return RunHeadless(options);
}

struct HostCase {
  const char* file;   // as the host names it: any bytes
  const char* shown;  // in the title
};

// Bytes from 0x80 up are written as \x and hex digits, so that a name that is not UTF-8 stays
// readable in the message. The cast to unsigned char matters where char is signed: 0xE9 would be
// negative there and pass for ASCII.
void PrintTo(const HostCase& c, std::ostream* out) {
  for (const char* at = c.file; *at != '\0'; ++at) {
    const auto byte = static_cast<unsigned char>(*at);
    if (byte < 0x80) {
      *out << *at;
    } else {
      *out << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
    }
  }
}

class HostName : public ::testing::TestWithParam<HostCase> {};

// No keys are needed, as the start picture alone sets the mode and the name. A stray byte copied
// into the dump would make it invalid JSON, hence the check of the whole dump as well as the
// title.
TEST_P(HostName, ShowsInUtf8EveryUndecodableByteReplaced) {
  TempFolder dir;
  const RunResult run = StartedWith(GetParam().file, "", dir);
  EXPECT_EQ(run.title, std::string(kMode1) + GetParam().shown);
  const std::string dump = DumpJson(run);
  EXPECT_EQ(support::JsonProblem(dump), "") << dump;
  EXPECT_NE(dump.find("\"title\": \"" + run.title + "\""), std::string::npos) << dump;
}

// Each byte that cannot be decoded gets a replacement character of its own: the cut-off sequence
// E2 82 gives two, not one for the pair. Valid UTF-8 passes unchanged, even beyond 16 bits.
INSTANTIATE_TEST_SUITE_P(Files, HostName,
                         ::testing::Values(HostCase{"caf\xE9.scn", "caf\uFFFD.scn"},
                                           HostCase{"\xFF\xFE\xC3.scn", "\uFFFD\uFFFD\uFFFD.scn"},
                                           HostCase{"\xE2\x82.scn", "\uFFFD\uFFFD.scn"},
                                           HostCase{"caf\u00E9.scn", "caf\u00E9.scn"},
                                           HostCase{"\u65E5\u672C\U0001F3A8.scn",
                                                    "\u65E5\u672C\U0001F3A8.scn"}));

// Byte E9 from the host and typed code 130 both mean an e acute in their own encodings. After the
// save the typed name counts, so the title shows the letter itself and no replacement character.
TEST(HostName, GivesWayToATypedNameAtTheFirstSave) {
  TempFolder dir;
  const RunResult run = StartedWith("caf\xE9.scn", "D{Esc}B{Chr:130}{Enter}{Esc}", dir);
  EXPECT_EQ(run.title, std::string(kMode1) + "\u00E9.scn");
}

// The star must reach the dump too, here for a picture that was drawn on but never saved.
TEST(HeadlessDump, HoldsTheTitle) {
  TempFolder dir;
  const RunResult run = RunKeys("3D", dir.Path());
  EXPECT_NE(DumpJson(run).find("\"title\": \"Vellamor - 320 x 200, 16 colours - untitled *\""),
            std::string::npos);
}

}  // namespace
}  // namespace vellamor
