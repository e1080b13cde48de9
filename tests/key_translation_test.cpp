// Key presses and typed text as the program's key strings, and the keys the window
// keeps for itself.
#include "platform/key_translation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace vellamor {
namespace {

// Checks how window input becomes what the program reads: KeyFromPress for named keys and Ctrl
// letters, KeysFromText for typed characters, WindowKeyOf for the presses the window keeps. Press
// and Keypad build a KeyPress from a name and the Mods bits, and the tables pair each one with its
// expected result for the two parameterised tests. An empty key string means that the press gives
// no key, as for plain letters, which come as text.
enum Mods : unsigned { kNoMods = 0, kCtrl = 1, kAlt = 2, kShift = 4, kNumLock = 8 };

KeyPress Press(std::string name, unsigned mods = kNoMods,
               KeyLocation location = KeyLocation::kStandard) {
  // Each flag is read from its own bit, so kCtrl | kAlt, which is 3, sets ctrl and alt and leaves
  // shift and numLock false.
  KeyPress press;
  press.name = std::move(name);
  press.location = location;
  press.ctrl = (mods & kCtrl) != 0;
  press.alt = (mods & kAlt) != 0;
  press.shift = (mods & kShift) != 0;
  press.numLock = (mods & kNumLock) != 0;
  return press;
}

KeyPress Keypad(std::string name, unsigned mods = kNoMods) {
  return Press(std::move(name), mods, KeyLocation::kNumpad);
}

struct PressCase {
  const char* what;
  KeyPress press;
  // A std::string and not a const char*: the strings of the arrow and function keys begin with a
  // NUL, where a C string would end.
  std::string key;
};

void PrintTo(const PressCase& c, std::ostream* out) {
  *out << c.what;
}

class KeyFromPressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(KeyFromPressTest, GivesTheProgramsKeyString) {
  EXPECT_EQ(KeyFromPress(GetParam().press), GetParam().key);
}

// The braces make a string of two characters, a NUL and then the number. The named keys and the
// keypad digits share these constants, so ArrowUp and the keypad's 8 must give the same string.
const std::string kUp{'\0', 72};
const std::string kDown{'\0', 80};
const std::string kLeft{'\0', 75};
const std::string kRight{'\0', 77};
const std::string kPgUp{'\0', 73};
const std::string kPgDn{'\0', 81};
const std::string kHome{'\0', 71};
const std::string kEnd{'\0', 79};
const std::string kIns{'\0', 82};
const std::string kDel{'\0', 83};

// The modifiers tried here alter nothing: Shift+Tab equals Tab, and Ctrl+Alt+Delete equals Delete.
// Names are matched with their case, so "enter" gives no key, just as an empty or unknown name
// does.
INSTANTIATE_TEST_SUITE_P(
    NamedKeys, KeyFromPressTest,
    ::testing::Values(
        PressCase{"Enter", Press("Enter"), "\r"}, PressCase{"keypad Enter", Keypad("Enter"), "\r"},
        PressCase{"Escape", Press("Escape"), "\x1b"},
        PressCase{"Backspace", Press("Backspace"), "\b"}, PressCase{"Tab", Press("Tab"), "\t"},
        PressCase{"Shift+Tab is Tab", Press("Tab", kShift), "\t"},
        PressCase{"Up", Press("ArrowUp"), kUp}, PressCase{"Down", Press("ArrowDown"), kDown},
        PressCase{"Left", Press("ArrowLeft"), kLeft},
        PressCase{"Right", Press("ArrowRight"), kRight},
        PressCase{"PageUp", Press("PageUp"), kPgUp},
        PressCase{"PageDown", Press("PageDown"), kPgDn}, PressCase{"Home", Press("Home"), kHome},
        PressCase{"End", Press("End"), kEnd}, PressCase{"Insert", Press("Insert"), kIns},
        PressCase{"Delete", Press("Delete"), kDel},
        PressCase{"Ctrl+Alt+Delete", Press("Delete", kCtrl | kAlt), kDel},
        PressCase{"no name", Press(""), ""}, PressCase{"unknown name", Press("CapsLock"), ""},
        PressCase{"names are exact", Press("enter"), ""}));

// The second character runs on from 59 for F1, so F5 is 59 + 4 = 63 and F10 is 68; F11 and F12
// break the run with 133 and 134. Those two need the cast, since a braced list refuses a constant
// that a signed char cannot hold. F01 shows that a leading zero is not skipped.
INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, KeyFromPressTest,
    ::testing::Values(PressCase{"F1", Press("F1"), std::string{'\0', 59}},
                      PressCase{"F5", Press("F5"), std::string{'\0', 63}},
                      PressCase{"F10", Press("F10"), std::string{'\0', 68}},
                      PressCase{"F11", Press("F11"), std::string{'\0', static_cast<char>(133)}},
                      PressCase{"F12", Press("F12"), std::string{'\0', static_cast<char>(134)}},
                      PressCase{"Shift+F2", Press("F2", kShift), std::string{'\0', 60}},
                      PressCase{"Alt+F4", Press("F4", kAlt), std::string{'\0', 62}},
                      PressCase{"Ctrl+F1", Press("F1", kCtrl), std::string{'\0', 59}},
                      PressCase{"F13 is none", Press("F13"), ""},
                      PressCase{"F0 is none", Press("F0"), ""},
                      PressCase{"F01 is none", Press("F01"), ""}));

// A letter with Ctrl gives its place in the alphabet as one character: A is 1, C is 3 and Z is 26,
// or \x1a, whichever case the press names. Alt cancels this, even beside Ctrl. A plain letter or
// space must give nothing here, or it would arrive twice, once as a press and once as text.
INSTANTIATE_TEST_SUITE_P(CtrlLetters, KeyFromPressTest,
                         ::testing::Values(PressCase{"Ctrl+A", Press("a", kCtrl), "\x01"},
                                           PressCase{"Ctrl+C", Press("c", kCtrl), "\x03"},
                                           PressCase{"Ctrl+Z", Press("z", kCtrl), "\x1a"},
                                           PressCase{"Ctrl+Shift+A, named in upper case",
                                                     Press("A", kCtrl | kShift), "\x01"},
                                           PressCase{"Ctrl+Shift+A, named in lower case",
                                                     Press("a", kCtrl | kShift), "\x01"},
                                           PressCase{"Ctrl+Alt+A", Press("a", kCtrl | kAlt), ""},
                                           PressCase{"Alt+A", Press("a", kAlt), ""},
                                           PressCase{"a alone comes as text", Press("a"), ""},
                                           PressCase{"Ctrl+1", Press("1", kCtrl), ""},
                                           PressCase{"Ctrl+[", Press("[", kCtrl), ""},
                                           PressCase{"Ctrl+e-acute", Press("\xc3\xa9", kCtrl), ""},
                                           PressCase{"Space comes as text", Press(" "), ""}));

// Location and Num Lock decide together: 8 is Up only on the keypad with Num Lock off. The main
// row's 8 also has numLock false and still gives nothing, so the flag alone is not enough. Enter
// stays the same with Num Lock on.
INSTANTIATE_TEST_SUITE_P(
    Keypad, KeyFromPressTest,
    ::testing::Values(PressCase{"8 without Num Lock", Keypad("8"), kUp},
                      PressCase{"2 without Num Lock", Keypad("2"), kDown},
                      PressCase{"4 without Num Lock", Keypad("4"), kLeft},
                      PressCase{"6 without Num Lock", Keypad("6"), kRight},
                      PressCase{"9 without Num Lock", Keypad("9"), kPgUp},
                      PressCase{"3 without Num Lock", Keypad("3"), kPgDn},
                      PressCase{"7 without Num Lock", Keypad("7"), kHome},
                      PressCase{"1 without Num Lock", Keypad("1"), kEnd},
                      PressCase{"0 without Num Lock", Keypad("0"), kIns},
                      PressCase{". without Num Lock", Keypad("."), kDel},
                      PressCase{"5 without Num Lock", Keypad("5"), ""},
                      PressCase{"8 with Num Lock comes as text", Keypad("8", kNumLock), ""},
                      PressCase{". with Num Lock comes as text", Keypad(".", kNumLock), ""},
                      PressCase{"the main row's 8", Press("8"), ""},
                      PressCase{"a browser's keypad ArrowUp", Keypad("ArrowUp"), kUp},
                      PressCase{"a browser's keypad Delete", Keypad("Delete"), kDel},
                      PressCase{"Enter with Num Lock", Keypad("Enter", kNumLock), "\r"}));

// The tables compare bytes only; here the strings go through DecodeKey, so a change to the strings
// on one side alone shows up.
TEST(KeyFromPress, AgreesWithTheKeyVocabulary) {
  EXPECT_EQ(DecodeKey(KeyFromPress(Press("ArrowUp"))), Key::kUp);
  EXPECT_EQ(DecodeKey(KeyFromPress(Keypad("1"))), Key::kEnd);
  EXPECT_EQ(DecodeKey(KeyFromPress(Press("F12"))), Key::kF12);
  EXPECT_EQ(DecodeKey(KeyFromPress(Press("Escape"))), Key::kEscape);
}

// The second text has 2 + 3 + 2 + 2 = 9 bytes of UTF-8 and must give four strings of one byte
// each.
TEST(KeysFromText, EachCharacterIsOneCodePage437Key) {
  EXPECT_EQ(KeysFromText("aZ 9~"), (std::vector<std::string>{"a", "Z", " ", "9", "~"}));
  // e-acute, box drawing, Greek alpha, no-break space.
  EXPECT_EQ(KeysFromText("\xc3\xa9\xe2\x94\x80\xce\xb1\xc2\xa0"),
            (std::vector<std::string>{"\x82", "\xc4", "\xe0", "\xff"}));
}

// What is dropped must not take its neighbours along, so a, b and c survive. The literal is split
// because a hex escape takes in every hex digit after it: \xac followed directly by b would be
// read as \xacb.
TEST(KeysFromText, CharactersTheCodePageLacksGiveNoKey) {
  // The euro sign, a CJK character, an emoji, a control character, a stray byte.
  EXPECT_EQ(KeysFromText("a\xe2\x82\xac"
                         "b\xe6\x97\xa5\xf0\x9f\x98\x80\x01\x80"
                         "c"),
            (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(KeysFromText("").empty());
}

struct WindowKeyCase {
  const char* what;
  KeyPress press;
  WindowKey key;
};

void PrintTo(const WindowKeyCase& c, std::ostream* out) {
  *out << c.what;
}

class WindowKeyOfTest : public ::testing::TestWithParam<WindowKeyCase> {};

TEST_P(WindowKeyOfTest, KeepsOnlyAltEnterCtrlF5F11AndF12) {
  EXPECT_EQ(WindowKeyOf(GetParam().press), GetParam().key);
}

// Enter needs Alt and F5 needs Ctrl, and a further modifier does not stop them: Ctrl+Alt+Enter and
// Ctrl+Alt+F5 still count. F11 and F12 need no modifier. KeyFromPress gives strings for F11 and
// F12 as well, so a press kept by the window is not necessarily empty there.
INSTANTIATE_TEST_SUITE_P(
    Presses, WindowKeyOfTest,
    ::testing::Values(
        WindowKeyCase{"Alt+Enter", Press("Enter", kAlt), WindowKey::kFullScreen},
        WindowKeyCase{"Alt+keypad Enter", Keypad("Enter", kAlt), WindowKey::kFullScreen},
        WindowKeyCase{"Ctrl+Alt+Enter", Press("Enter", kCtrl | kAlt), WindowKey::kFullScreen},
        WindowKeyCase{"Enter", Press("Enter"), WindowKey::kNone},
        WindowKeyCase{"Ctrl+Enter", Press("Enter", kCtrl), WindowKey::kNone},
        WindowKeyCase{"Shift+Enter", Press("Enter", kShift), WindowKey::kNone},
        WindowKeyCase{"Ctrl+F5", Press("F5", kCtrl), WindowKey::kScreenshot},
        WindowKeyCase{"Ctrl+Shift+F5", Press("F5", kCtrl | kShift), WindowKey::kScreenshot},
        WindowKeyCase{"Ctrl+Alt+F5", Press("F5", kCtrl | kAlt), WindowKey::kScreenshot},
        WindowKeyCase{"F5", Press("F5"), WindowKey::kNone},
        WindowKeyCase{"Alt+F5", Press("F5", kAlt), WindowKey::kNone},
        WindowKeyCase{"Ctrl+F6", Press("F6", kCtrl), WindowKey::kNone},
        WindowKeyCase{"F11", Press("F11"), WindowKey::kStrip},
        WindowKeyCase{"Shift+F11", Press("F11", kShift), WindowKey::kStrip},
        WindowKeyCase{"F12", Press("F12"), WindowKey::kKeyOverlay},
        WindowKeyCase{"Ctrl+F12", Press("F12", kCtrl), WindowKey::kKeyOverlay},
        WindowKeyCase{"F10", Press("F10"), WindowKey::kNone},
        WindowKeyCase{"F1", Press("F1"), WindowKey::kNone},
        WindowKeyCase{"a key named f12", Press("f12"), WindowKey::kNone}));

}  // namespace
}  // namespace vellamor
