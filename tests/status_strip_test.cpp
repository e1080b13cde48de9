// The status strip and the key overlay's text: made from the state, and what the
// real program shows there in the main loop and in every tool and prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/session.h"
#include "app/startup.h"
#include "app/status_strip.h"
#include "app/window_title.h"
#include "platform/render_rgb.h"
#include "region/select_region.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::RunKeys;
using support::TempFolder;

// --- The view made from a state -----------------------------------------------------

struct StateCase {
  // Printed by PrintTo when a case fails, so it should tell the cases apart.
  const char* name;
  EditorState state;
  // Given in braces, so the order counts: a true first flag adds "F12: keys", a true second one
  // adds " *" to the file name, and the last value is the colour expected in the swatch.
  StripFacts facts;
  std::string text;  // StatusText of the view
};

// GoogleTest finds this by the parameter's type, so it has to stay in the same namespace as
// StateCase; without it a failing case would be shown as raw bytes.
void PrintTo(const StateCase& c, std::ostream* out) {
  *out << c.name;
}

// Builds a main-loop state by hand, without starting the program. moment.line stays empty, and
// that is what makes the view show position, step and colour; a case turns the state into a tool
// or prompt by setting that line afterwards.
EditorState InMode(int digit, int x, int y, int step, int colour) {
  EditorState s;
  s.mode = &ModeOfDigit(digit);
  s.cursorX = x;
  s.cursorY = y;
  s.stepSize = step;
  s.drawColour = colour;
  // One zero entry for each colour from 0 to MaxColour(), so that a case can write a single entry
  // by index, as the 16-colour case does with paletteValues[15].
  s.paletteValues.assign(static_cast<std::size_t>(s.MaxColour()) + 1, 0);
  // Only a mode with colour tables gets the 256 entries. The case for digit 6 writes
  // rgbValues[200] and would index past the end of an empty vector without this.
  if (s.Mode().HasColourTables()) s.rgbValues.assign(256, Rgb6{0, 0, 0});
  return s;
}

// The cases fix both the wording and the order of the parts: mode, position, step, swatch and
// colour, file name, waiting rescue, key hint. Two spaces stand between parts, and a part with
// nothing to tell leaves no gap.
std::vector<StateCase> StateCases() {
  std::vector<StateCase> cases;
  {
    EditorState s = InMode(1, 5, 7, 1, 2);
    // Entry 2 is 13, which gives "colour 2 = 13" for drawing colour 2. The swatch colour is a
    // separate fact and is not worked out from this value here.
    s.paletteValues = {0, 11, 13, 15};
    cases.push_back({"four colours, untitled",
                     s,
                     {false, false, 0x55FF55},
                     "320 x 200, 4 colours  x 5, y 7  step 1  \u25A0 colour 2 = 13  untitled"});
  }
  {
    // In this mode the value shown is the three components from rgbValues, not the entry of
    // paletteValues, which InMode left at 0.
    EditorState s = InMode(6, 319, 0, 100, 200);
    s.rgbValues[200] = {63, 0, 12};
    // Only the last part of the path reaches the strip: "pics/CASTLE.scn" becomes "CASTLE.scn".
    // The asterisk after it comes from the second flag of the facts.
    s.pictureFile = {"pics/CASTLE.scn", 1, false};
    cases.push_back({"256 colours, a changed file",
                     s,
                     {false, true, 0xFF0030},
                     "320 x 200, 256 colours  x 319, y 0  step 100  \u25A0 colour 200 = 63, 0, 12  "
                     "CASTLE.scn *"});
  }
  {
    // paletteValues holds zeros here too, yet the strip must end the colour at "colour 1" with no
    // "= 0" after it.
    EditorState s = InMode(2, 0, 199, 10, 1);
    cases.push_back({"two colours name no value",
                     s,
                     {false, false, 0xFFFFFF},
                     "640 x 200, 2 colours  x 0, y 199  step 10  \u25A0 colour 1  untitled"});
  }
  {
    EditorState s = InMode(5, 1, 2, 10, 15);
    s.paletteValues[15] = 63;
    // With no moment line set, the rescue note follows the file name, and the key hint comes last
    // of all.
    s.waitingRescue = "A rescued picture is waiting";
    cases.push_back({"main loop, a rescue waits, first start",
                     s,
                     {true, false, 0xFFFFFF},
                     "640 x 350, 16 of 64 colours  x 1, y 2  step 10  \u25A0 colour 15 = 63  "
                     "untitled  A rescued picture is waiting  F12: keys"});
  }
  {
    // Once a mode is set, a moment line replaces every main-loop part. The changed flag and the
    // waiting rescue are both set here to show that neither gets through. The "colour 4 = 4" at
    // the end belongs to the line itself; the drawing colour is 15.
    EditorState s = InMode(3, 1, 2, 10, 15);
    s.moment.line = "Fill: choose the border colour, Enter takes it   colour 4 = 4";
    s.waitingRescue = "A rescued picture is waiting";
    cases.push_back({"a tool: its line alone",
                     s,
                     {false, true, 0},
                     "Fill: choose the border colour, Enter takes it   colour 4 = 4"});
  }
  {
    // The key hint is the one addition that a tool or prompt line still takes when a mode is set.
    EditorState s = InMode(3, 1, 2, 10, 15);
    s.moment.line = "Rotate: type the angle";
    cases.push_back(
        {"a prompt on the first start", s, {true, false, 0}, "Rotate: type the angle  F12: keys"});
  }
  {
    // No mode is set here, and then the rescue note does follow the line, unlike in the tool case
    // above, where a mode is set and the note is dropped.
    EditorState s;
    s.moment.line = "Choose the screen mode: press a digit 1 to 6";
    s.waitingRescue = "A rescued picture is waiting: RESCUE.scn";
    cases.push_back({"the mode menu with a rescue waiting",
                     s,
                     {false, false, 0},
                     "Choose the screen mode: press a digit 1 to 6  A rescued picture is "
                     "waiting: RESCUE.scn"});
  }
  // With neither a mode nor a line there is nothing to describe, so the hint stands alone, without
  // leading spaces; the next case drops the hint as well and expects an empty text.
  cases.push_back(
      {"before the mode menu, first start", EditorState{}, {true, false, 0}, "F12: keys"});
  cases.push_back({"before the mode menu", EditorState{}, {false, false, 0}, ""});
  return cases;
}

class StatusOfState : public ::testing::TestWithParam<StateCase> {};

TEST_P(StatusOfState, Text) {
  const StatusView view = MakeStatusView(GetParam().state, GetParam().facts);
  EXPECT_EQ(StatusText(view), GetParam().text);
  // The swatch, in the main loop only, has the colour the window shows.
  std::vector<std::uint32_t> swatches;
  // Gathering the swatches of all parts in a vector checks their number along with their colour: a
  // second swatch, or one shown in a tool, fails the comparison just as a wrong colour does.
  for (const StatusPart& part : view.parts) {
    if (part.swatchRgb) swatches.push_back(*part.swatchRgb);
  }
  // The main loop is recognised by two things together: a mode is set and no moment line is. The
  // mode menu fails the first, a tool or prompt the second.
  const bool mainLoop = GetParam().state.HasMode() && GetParam().state.moment.line.empty();
  EXPECT_EQ(swatches, mainLoop ? std::vector<std::uint32_t>{GetParam().facts.drawRgb}
                               : std::vector<std::uint32_t>{});
}

INSTANTIATE_TEST_SUITE_P(States, StatusOfState, ::testing::ValuesIn(StateCases()));

// Each overlay line is the key, two spaces and what it does. A tool's own keys replace the
// main-loop list completely and are not added to it.
TEST(StatusOverlay, MainLoopKeysInTheMainLoopAndTheMomentsKeysInATool) {
  EditorState s = InMode(1, 0, 0, 10, 3);
  const std::vector<std::string> main = MakeStatusView(s, {}).overlay;
  // Stops the test on a wrong count, because front() on an empty vector would be undefined.
  ASSERT_EQ(main.size(), MainLoopKeys().size());
  EXPECT_EQ(main.front(), "arrows  move the cursor by the step size");
  // Searched for rather than indexed, so the key may move within the list without breaking the
  // test.
  EXPECT_NE(
      std::find(main.begin(), main.end(), "Ctrl+S  save again to the screen file in the title"),
      main.end());

  // A moment is a line for the strip plus pairs of key and meaning for the overlay. Setting it is
  // enough to switch the view; the mode stays the same.
  s.moment = {"Mirror: press the arrow",
              {{"arrows", "mirror beside that side"}, {"Esc", "give up"}}};
  EXPECT_EQ(MakeStatusView(s, {}).overlay,
            (std::vector<std::string>{"arrows  mirror beside that side", "Esc  give up"}));
}

// --- The program's strip -----------------------------------------------------------

struct RunCase {
  // The keys typed from the program's start. A name in braces is a special key and "*3" repeats
  // it. The first digit answers the mode menu, so a script without one stays there.
  const char* keys;
  std::string status;  // the strip's text, or the start of it when prefix
  // Set for rows that give only the start of the text; left out, the whole strip has to match.
  bool prefix = false;
};

// An empty script would print as nothing, so it gets words of its own.
void PrintTo(const RunCase& c, std::ostream* out) {
  *out << (*c.keys == '\0' ? "no keys" : c.keys);
}

// The tests of one instantiation share a folder, so whatever one case saves is still there for
// those after it. A case that needs a file to be missing must use a name that no other case saves,
// as the load of NONE does.
class StatusAfterKeys : public ::testing::TestWithParam<RunCase> {
 protected:
  // Runs once for each instantiation, since GoogleTest treats MainLoop and Tools as separate
  // suites. Each therefore gets a fresh folder, and the teardown deletes it before the pointer is
  // used again.
  static void SetUpTestSuite() { folder_ = new TempFolder; }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static TempFolder* folder_;  // no screen files: a load finds none
};

TempFolder* StatusAfterKeys::folder_ = nullptr;

// Runs the real program on the keys and reads the strip as it stands after the last one. For
// "1{Right*3}{Up}-" the cursor starts at 160, 100 with step 10, so it ends at 190, 90, and "-"
// then brings the step to 1. Undo does not move the cursor: after
// "1{Left}{Down*2}D{Right}D{Ctrl+Z}" it is still at 160, 120, with one step back and one forward.
TEST_P(StatusAfterKeys, Strip) {
  const RunResult run = RunKeys(GetParam().keys, folder_->Path());
  if (GetParam().prefix) {
    // substr cuts a shorter strip without throwing, so a strip that is too short simply fails to
    // match. The full text is printed because the comparison shows only the part cut off.
    EXPECT_EQ(run.status.substr(0, GetParam().status.size()), GetParam().status) << run.status;
  } else {
    EXPECT_EQ(run.status, GetParam().status);
  }
}

// The rectangle follows in the rows that use this. Its size counts both corners: 160, 90 to 170,
// 100 is 11 x 11, not 10 x 10.
const std::string kSelect = std::string(kSelectionLine) + "   ";
const std::string kChooser =
    "Colour chooser: the drawing colour and its palette, Enter takes it   ";

// The main loop: the cursor as it moves, the step, the colour as the chooser leaves
// it (palette value in the 16-colour modes, the components in the 256-colour mode).
INSTANTIATE_TEST_SUITE_P(
    MainLoop, StatusAfterKeys,
    ::testing::Values(
        RunCase{"1", "320 x 200, 4 colours  x 160, y 100  step 10  \u25A0 colour 3 = 15  untitled"},
        RunCase{"1{Right*3}{Up}-",
                "320 x 200, 4 colours  x 190, y 90  step 1  \u25A0 colour 3 = 15"
                "  untitled",
                true},
        // The history tells its steps back and forward once it has any.
        RunCase{"1{Left}{Down*2}D",
                "320 x 200, 4 colours  x 150, y 120  step 10  \u25A0 colour 3 = "
                "15  history 1 back, 0 forward  untitled *"},
        RunCase{"1{Left}{Down*2}D{Right}D{Ctrl+Z}",
                "320 x 200, 4 colours  x 160, y 120  step 10  \u25A0 colour 3 = "
                "15  history 1 back, 1 forward  untitled *"},
        RunCase{"3{F1}{Up}{Up}{Enter}",
                "320 x 200, 16 colours  x 160, y 100  step 10  \u25A0 "
                "colour 13 = 13  untitled"},
        // The palette column: colour 14's value goes from 14 to 12.
        RunCase{"3{F1}{Up}{Right}{Up}{Up}{Enter}",
                "320 x 200, 16 colours  x 160, y 100  step 10  "
                "\u25A0 colour 14 = 12  history 1 back, 0 forward  untitled *"},
        RunCase{"6{F1}{Right}{Down}{Enter}",
                "320 x 200, 256 colours  x 160, y 100  step 10  "
                "\u25A0 colour 32 = 0, 0, 63  untitled"},
        RunCase{"2{F1}x{Enter}{Right}",
                "640 x 200, 2 colours  x 330, y 100  step 10  \u25A0 "
                "colour 0  untitled"},
        RunCase{"1D{Esc}BPIC{Enter}{Esc}{Right}",
                "320 x 200, 4 colours  x 170, y 100  step 10  "
                "\u25A0 colour 3 = 15  history 1 back, 0 forward  PIC.scn"},
        RunCase{"1D{Esc}BPIC{Enter}{Esc}{Right}D",
                "320 x 200, 4 colours  x 170, y 100  step 10  "
                "\u25A0 colour 3 = 15  history 2 back, 0 forward  PIC.scn *"}));

// Every tool and prompt shows its own line, and the positions and colours it is at.
INSTANTIATE_TEST_SUITE_P(
    Tools, StatusAfterKeys,
    ::testing::Values(
        RunCase{"", "Choose the screen mode: press a digit 1 to 6"},
        RunCase{"1{Esc}", "Menu: a letter A to H, Q quits, Esc goes back to the picture"},
        RunCase{"1{Esc}B", "Save: type the file name", true},
        RunCase{"1{Esc}C", "Load: type the file name", true},
        RunCase{"1{Esc}CNONE{Enter}", "File not found. Press a key to go on."},
        RunCase{"1{Esc}D", "Save the palette: type the file name", true},
        RunCase{"1{Esc}E", "Load a palette: type the file name", true},
        RunCase{"1{Esc}F", "Merge a palette: type the file name", true},
        RunCase{"1{Esc}G", "File list: Up and Down scroll", true},
        RunCase{"1{Esc}H", "Manual: PgUp and PgDn turn the pages", true},
        RunCase{"1{Esc}Q", "Quit: save the picture first? Y saves it, N does not, C goes back"},
        RunCase{"1{Esc}Bnowhere/PIC{Enter}",
                "Path not found. Press a key to go back to the picture."},
        RunCase{"1G", kSelect + "160, 100 to 160, 100 (1 x 1)"},
        RunCase{"1G{Right}{Space}{Up}", kSelect + "160, 90 to 170, 100 (11 x 11)"},
        RunCase{"1{F3}{Down}", kSelect + "160, 100 to 160, 110 (1 x 11)"},
        RunCase{"1M{Enter}", "Mirror: press the arrow of the side", true},
        RunCase{"1R{Enter}", "Rotate: type the angle in degrees", true},
        RunCase{"1S{Enter}", "Scale: type the factor across", true},
        RunCase{"1S{Enter}2{Enter}", "Scale: type the factor down", true},
        RunCase{"1T{Enter}",
                "Replace: choose the colour for the drawing colour's pixels, Enter "
                "takes it   colour 3 = 15"},
        RunCase{"1F", "Fill: choose the border colour, Enter takes it   colour 3 = 15"},
        RunCase{"1F{Up}", "Fill: choose the border colour, Enter takes it   colour 2 = 13"},
        RunCase{"1{F1}", kChooser + "colour 3 = 15"},
        RunCase{"1{F1}{Up}{Right}", kChooser + "colour 2 = 14"},
        RunCase{"5{F1}{Down}", kChooser + "colour 0 = 0"},
        RunCase{"6{F1}{Right}", kChooser + "colour 16 = 0, 0, 0"},
        RunCase{"1C{Right}", "Ellipse around 160, 100, half-axes 11 across, 1 down", true},
        RunCase{"1G{Enter}P{Left}", "Paste at 150, 100: arrows move it", true},
        RunCase{"1Z", "Magnifier: place the 50 x 50 area at 160, 100", true},
        RunCase{"1Z{Right}{Up}", "Magnifier: place the 50 x 50 area at 170, 90", true},
        RunCase{"1Z{Enter}", "Magnifier: 185, 125 is colour 0; drawing colour 3 = 15", true},
        RunCase{"1Z{Enter}{Right}{Space}", "Magnifier: 186, 125 is colour 3; drawing colour 3 = 15",
                true},
        RunCase{"1Z{Enter}{F2}{Esc}",
                "320 x 200, 4 colours  x 160, y 100  step 10  \u25A0 colour 0", true},
        RunCase{"1WROMAN{Enter}", "Text: type the text to draw", true},
        RunCase{"1WROMAN{Enter}AB{Enter}", "Scale: type the size of the letters", true},
        RunCase{"6{F4}", "Palette tools: a letter A to G", true},
        RunCase{"6{F5}{Enter}", "Intensity: type the factor", true}));

// Follows the font list from an empty working folder to one with a usable font and an empty file,
// then types a listed name.
TEST(FontPrompt, ListsTheFontsFoundTheWorkingFoldersFirst) {
  TempFolder dir;
  EXPECT_EQ(RunKeys("1W", dir.Path()).status,
            "Font name: ROMAN SCRIPT GOTHIC SERIF ITALIC FUTURA SMALL SYSTEM");
  // A shipped font under a new name, with a lower-case extension: the list must still find it,
  // drop the extension and keep the letters as the file name has them.
  std::filesystem::copy_file(std::filesystem::path(VELLAMOR_STAGED_DATA) / "SCRIPT.FNT",
                             dir / "Castle.fnt");
  support::WriteBytes(dir / "EMPTY.FNT", {});  // nothing in it: no font
  EXPECT_EQ(RunKeys("1W", dir.Path()).status,
            "Font name: Castle ROMAN SCRIPT GOTHIC SERIF ITALIC FUTURA SMALL SYSTEM");
  // The one it names is the one that loads.
  const RunResult typed = RunKeys("1WCastle{Enter}", dir.Path());
  // Eleven characters are exactly "Text: type ". Reaching the text prompt proves that the font was
  // found and loaded, since a missing font would stop the tool before it.
  EXPECT_EQ(typed.status.substr(0, 11), "Text: type ");
}

TEST(StatusStrip, TellsOfTheKeysOnTheFirstStartOnly) {
  // firstStart is left at its default here, and the check below shows that the default gives no
  // hint. The same options are then changed and run again.
  RunOptions options{".", VELLAMOR_STAGED_DATA, "1"};
  EXPECT_EQ(RunHeadless(options).status.find("F12"), std::string::npos);
  options.firstStart = true;
  const RunResult first = RunHeadless(options);
  // Eleven is the length of "  F12: keys", both spaces included. The strip must be at least that
  // long, or the subtraction wraps round and substr throws.
  EXPECT_EQ(first.status.substr(first.status.size() - 11), "  F12: keys") << first.status;
  options.keys = "1{Esc}";
  EXPECT_EQ(RunHeadless(options).status,
            "Menu: a letter A to H, Q quits, Esc goes back to the picture  F12: keys");
}

TEST(StatusStrip, SwatchIsTheColourTheWindowShows) {
  // One script for each kind of palette: 4 colours, 16 colours with a changed palette value, 16 of
  // 64, 256, and 2.
  for (const char* keys : {"1", "3{F1}{Up}{Right}{Up}{Enter}", "5{F1}{Down*3}{Enter}",
                           "6{F1}{Right*7}{Down*2}{Enter}", "2"}) {
    const RunResult run = RunKeys(keys);
    std::vector<std::uint32_t> swatches;
    for (const StatusPart& part : run.statusView.parts) {
      if (part.swatchRgb) swatches.push_back(*part.swatchRgb);
    }
    // The expected colour is worked out from the adapter the run ended with, at the entry of the
    // drawing colour, so the strip is held against the screen's own state. Comparing vectors also
    // demands exactly one swatch.
    EXPECT_EQ(swatches, std::vector<std::uint32_t>{AttributeColours(
                            run.adapter)[static_cast<std::size_t>(run.state.drawColour)]})
        << keys;
  }
}

// --- The title keeper hands the view on ---------------------------------------------

// Counts the views it is given.
class StatusCounter final : public HeadlessBackend {
 public:
  // Starts with an empty key script, as the test calls Present itself and types nothing.
  StatusCounter() : HeadlessBackend(std::vector<ScriptedKey>{}) {}
  // Passes the view to the base class after counting it, so that Status() returns the latest one
  // for the test to compare.
  void SetStatus(const StatusView& status) override {
    ++set;
    HeadlessBackend::SetStatus(status);
  }
  int set = 0;
};

TEST(TitledBackend, GivesTheViewOnOnlyWhenItChanges) {
  // Declared before the backend that wraps it, and so destroyed after it. The state is likewise
  // shared: the test changes it directly, and the next Present must pick that up.
  StatusCounter inner;
  AdapterState adapter;
  EditorState state;
  PictureWatch watch;
  TitledBackend titled(inner, state, watch, std::chrono::milliseconds(0));
  Session session(adapter, state, titled, ConsoleConfig{".", VELLAMOR_STAGED_DATA});
  // The mode has to be set before the baseline is taken, because a fresh EditorState has none and
  // the strip would have no main-loop parts to show.
  SetUpMode(session.editor, ModeOfDigit(1));
  watch.AtMainLoop();
  watch.TakeBaseline(state, adapter);
  titled.Present(adapter);
  // Kept as the starting count instead of expecting a fixed number, so the checks below do not
  // depend on how many views the setup handed on.
  const int set = inner.set;
  for (int i = 0; i < 5; ++i) titled.Present(adapter);
  EXPECT_EQ(inner.set, set);
  // One step to the right of the starting 160, made without a key. The five calls after it must
  // hand on one view between them: the first sees the change, the other four find it already
  // given.
  state.cursorX += 10;
  for (int i = 0; i < 5; ++i) titled.Present(adapter);
  EXPECT_EQ(inner.set, set + 1);
  EXPECT_EQ(StatusText(inner.Status()), StatusText(titled.Status()));
  EXPECT_NE(StatusText(inner.Status()).find("x 170, y 100"), std::string::npos);
  // A change that the strip does not show gives nothing new.
  state.anchorX = 3;
  titled.Present(adapter);
  // What decides is the view made from the state, not the state itself, so a field that the strip
  // leaves out costs no update.
  EXPECT_EQ(inner.set, set + 1);
}

}  // namespace
}  // namespace vellamor
