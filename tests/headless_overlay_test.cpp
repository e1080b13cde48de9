// The window's own keys in a key script: {F11} hides and shows the strip, {F12} shows
// the key overlay until the next key, and neither they nor that key reach the program.
// The dump tells of both, and {Ctrl+letter} types the control code the window gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/status_strip.h"
#include "platform/key_translation.h"
#include "tests/editor_fixture.h"
#include "tests/json_check.h"

namespace vellamor {
namespace {

using support::RunKeys;
using support::TempFolder;

TEST(KeyScript, WindowKeysAreMarkedAsTheWindows) {
  const std::vector<ScriptedKey> keys = ParseKeyScript("{F11}{F12}{Shift+F12}{F10}{Ext:134}");
  ASSERT_EQ(keys.size(), 5u);
  EXPECT_EQ(keys[0].window, WindowKeyUse::kStrip);
  EXPECT_EQ(keys[1].window, WindowKeyUse::kOverlay);
  EXPECT_EQ(keys[2].window, WindowKeyUse::kOverlay);
  EXPECT_TRUE(keys[2].shift);
  EXPECT_EQ(keys[3].window, WindowKeyUse::kNone);
  EXPECT_EQ(keys[4].window, WindowKeyUse::kNone);  // the code itself still reaches the program
}

// The bytes of {Ctrl+X} are those the window sends for the press.
TEST(KeyScript, CtrlLettersAreTheWindowsControlCodes) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    for (const char typed : {letter, static_cast<char>(letter - 'A' + 'a')}) {
      const std::string script = std::string("{Ctrl+") + typed + "}";
      const std::vector<ScriptedKey> keys = ParseKeyScript(script);
      ASSERT_EQ(keys.size(), 1u) << script;
      KeyPress press;
      press.name = std::string(1, static_cast<char>(letter - 'A' + 'a'));
      press.ctrl = true;
      EXPECT_EQ(keys[0].key, KeyFromPress(press)) << script;
      EXPECT_EQ(keys[0].key, std::string(1, static_cast<char>(letter - 'A' + 1))) << script;
    }
  }
  EXPECT_EQ(ParseKeyScript("{Ctrl+S*3}").size(), 3u);
  for (const char* bad : {"{Ctrl+}", "{Ctrl+1}", "{Ctrl+SS}", "{Ctrl+Enter}"}) {
    EXPECT_THROW(ParseKeyScript(bad), std::invalid_argument) << bad;
  }
}

std::vector<std::string> MainLoopLines() {
  return OverlayLines(MainLoopKeys());
}

TEST(Overlay, ShowsTheMomentsKeysUntilTheNextKey) {
  EXPECT_EQ(RunKeys("1").overlay, std::vector<std::string>{});
  EXPECT_EQ(RunKeys("1{F12}").overlay, MainLoopLines());
  EXPECT_EQ(RunKeys("1{Right}{F12}x").overlay, std::vector<std::string>{});
  const std::vector<std::string> menu = RunKeys("1{Esc}{F12}").overlay;
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu.front(), "A  clear the screen and go back to it");
  EXPECT_EQ(RunKeys("1G{F12}").overlay.front(),
            "arrows  move the corner at the end of the line from the centre");
  EXPECT_EQ(RunKeys("{F12}").overlay.front(), "1  320 x 200, 4 colours");
  // The strip is there under the overlay.
  EXPECT_EQ(RunKeys("1{Esc}{F12}").status,
            "Menu: a letter A to H, Q quits, Esc goes back to the picture");
}

// The program never sees F12 nor the key that takes the overlay away: a run with them
// leaves everything as the run without them.
TEST(Overlay, NeitherItsKeyNorTheOneThatEndsItReachesTheProgram) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1{F12}D{Right}D", "1{Right}D"},
      {"3{Right}{F12}{Esc}D", "3{Right}D"},
      {"1{Esc}{F12}{Esc}A", "1{Esc}A"},
      {"1{F12}{F12}{Down}", "1{Down}"},
      {"1{F12}{F11}{Down}", "1{Down}"},
      {"1G{Right}{F12}{Enter}{Down}{Enter}P", "1G{Right}{Down}{Enter}P"},
      {"1WROMAN{Enter}{F12}XAB{Enter}", "1WROMAN{Enter}AB{Enter}"},
  };
  for (const auto& [with, without] : cases) {
    TempFolder a;
    TempFolder b;
    const RunResult shown = RunKeys(with, a.Path());
    const RunResult plain = RunKeys(without, b.Path());
    EXPECT_EQ(shown.adapter.pixels, plain.adapter.pixels) << with;
    EXPECT_EQ(shown.adapter.textMemory, plain.adapter.textMemory) << with;
    EXPECT_EQ(shown.bells, plain.bells) << with;
    EXPECT_EQ(shown.tones.size(), plain.tones.size()) << with;
    EXPECT_EQ(shown.state.cursorX, plain.state.cursorX) << with;
    EXPECT_EQ(shown.state.cursorY, plain.state.cursorY) << with;
    EXPECT_EQ(shown.state.drawColour, plain.state.drawColour) << with;
    EXPECT_EQ(shown.status, plain.status) << with;
    EXPECT_EQ(shown.overlay, std::vector<std::string>{}) << with;
  }
}

TEST(Strip, F11HidesAndShowsItWithoutTheProgramSeeingIt) {
  const RunResult plain = RunKeys("1{Right}D");
  ASSERT_FALSE(plain.status.empty());
  const RunResult hidden = RunKeys("1{F11}{Right}D");
  EXPECT_EQ(hidden.status, "");
  EXPECT_EQ(hidden.adapter.pixels, plain.adapter.pixels);
  EXPECT_EQ(hidden.statusView, plain.statusView);  // the program goes on telling it
  EXPECT_EQ(RunKeys("1{F11}{Right}{F11}D").status, plain.status);
  // The overlay still shows over a hidden strip.
  const RunResult over = RunKeys("1{F11}{F12}");
  EXPECT_EQ(over.status, "");
  EXPECT_EQ(over.overlay, MainLoopLines());
}

TEST(Dump, HasTheStripAndTheOverlay) {
  const std::string shown = DumpJson(RunKeys("1{Esc}{F12}"));
  EXPECT_EQ(support::JsonProblem(shown), "") << shown;
  EXPECT_NE(shown.find("  \"status\": \"Menu: a letter A to H, Q quits, Esc goes back to the "
                       "picture\",\n  \"overlay\": [\n    \"A  clear the screen and go back to "
                       "it\",\n"),
            std::string::npos)
      << shown;
  const std::string plain = DumpJson(RunKeys("1{F11}"));
  EXPECT_EQ(support::JsonProblem(plain), "") << plain;
  EXPECT_NE(plain.find("  \"status\": \"\",\n  \"overlay\": [],\n"), std::string::npos) << plain;
  const std::string swatch = DumpJson(RunKeys("1"));
  EXPECT_NE(swatch.find("\"status\": \"320 x 200, 4 colours  x 160, y 100  step 10  \u25A0 colour "
                        "3 = 15  untitled\""),
            std::string::npos)
      << swatch;
}

}  // namespace
}  // namespace vellamor
