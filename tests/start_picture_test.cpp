// Starting with a screen file or in a given mode, as the command line asks; and with a
// picture of another kind converted into a given mode.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "app/command_line.h"
#include "app/start_picture.h"
#include "app/start_picture_conversion.h"
#include "convert/conversions.h"
#include "convert/picture_reading.h"
#include "files/colour_file_layout.h"
#include "platform/png_file.h"
#include "tests/convert_fixture.h"
#include "tests/editor_fixture.h"
#include "tests/picture_files.h"

namespace vellamor {
namespace {

using support::ReadBytes;
using support::RunKeys;
using support::TempFolder;
using support::WriteBytes;

// Runs the editor without a window, with dir as its folder and the staged data files, handing the
// picture over in the options as a start from the command line would.
RunResult RunWith(const StartPicture& picture, const std::string& keys,
                  const std::filesystem::path& dir) {
  RunOptions options{dir, VELLAMOR_STAGED_DATA, keys};
  options.startPicture = picture;
  return RunHeadless(options);
}

// The parameter is the digit that chooses the mode in the start menu, 1 to 6.
class StartWithFile : public ::testing::TestWithParam<int> {};

// Makes a screen file with the editor itself, then compares two ways of getting it back: given at
// the start, and loaded through the menu by keys. Adapter memory, colours, cursor and title must
// agree.
TEST_P(StartWithFile, ShowsThePictureAsAMenuLoadWould) {
  TempFolder dir;
  const std::string digit(1, static_cast<char>('0' + GetParam()));
  // The digit chooses the mode, the keys up to {Esc} work on the picture, and B in the menu saves
  // it under the typed name, to which the program adds .scn.
  RunKeys(digit + "L{Right*5}{Enter}{Down*2}{Enter}{Left}{Esc}BPIC{Enter}", dir.Path());
  const StartPicture picture = OpenStartPicture(dir / "PIC.scn");
  // The addresses are compared, so the picture must point at the very row of the mode table, not
  // at an equal copy.
  EXPECT_EQ(picture.mode, &ModeOfDigit(GetParam()));
  EXPECT_EQ(picture.name, "PIC.scn");
  EXPECT_EQ(picture.folder, dir.Path());

  const RunResult started = RunWith(picture, "", dir.Path());
  const RunResult loaded = RunKeys(digit + "{Esc}CPIC{Enter}{Esc}", dir.Path());
  EXPECT_EQ(started.adapter.pixels, loaded.adapter.pixels);
  EXPECT_EQ(started.adapter.dac, loaded.adapter.dac);
  EXPECT_EQ(started.adapter.paletteRegisters, loaded.adapter.paletteRegisters);
  EXPECT_EQ(started.state.cursorX, loaded.state.cursorX);
  EXPECT_EQ(started.state.paletteValues, loaded.state.paletteValues);
  EXPECT_EQ(started.title, loaded.title);
  EXPECT_TRUE(started.title.ends_with(" - PIC.scn")) << started.title;
}

// Range leaves out its end, so this runs digits 1 to 6.
INSTANTIATE_TEST_SUITE_P(AllModes, StartWithFile, ::testing::Range(1, 7));

TEST(StartWithFile, KeysGoToThePictureAndACloseKeepsOnlyChanges) {
  TempFolder dir;
  RunKeys("1D{Esc}BPIC{Enter}", dir.Path());
  const StartPicture picture = OpenStartPicture(dir / "PIC.scn");
  // Moving the cursor does not count as a change, so closing has nothing to rescue.
  EXPECT_EQ(RunWith(picture, "{Right*3}{Close}", dir.Path()).rescue.outcome,
            RescueResult::Outcome::kNotNeeded);
  // The same moves followed by a D do change the picture, and closing must then write a rescue
  // file. Together the two runs show that a start picture counts as unchanged until it is edited.
  const RunResult changed = RunWith(picture, "{Right*3}D{Close}", dir.Path());
  EXPECT_EQ(changed.rescue.outcome, RescueResult::Outcome::kWritten);
}

// One file that must be refused: what names the case in a failure, and message is a part of the
// expected error text.
struct BadFile {
  const char* what;
  std::vector<std::uint8_t> bytes;
  const char* message;
};

TEST(OpenStartPicture, RefusesWhatCannotBeLoaded) {
  TempFolder dir;
  RunKeys("3D{Esc}BGOOD{Enter}", dir.Path());
  std::vector<std::uint8_t> good = ReadBytes(dir / "GOOD.scn");
  std::vector<std::uint8_t> damaged = good;
  // Flipping a byte leaves the length as it was, so the file gets past a check of its size and
  // must be refused for its contents.
  damaged[ImageBlockStart(ModeOfDigit(3))] ^= 0xFF;  // the capture's width
  // The beginning stays intact, mode included, so the refusal has to come from the length. The
  // saved file must hold at least 200 bytes for this range to be valid.
  std::vector<std::uint8_t> shorter(good.begin(), good.begin() + 200);
  const std::vector<BadFile> cases = {
      {"empty", {}, "empty"},
      {"no mode", {3, 0, 1, 2}, "not a screen file"},
      {"short", shorter, "shorter"},
      {"damaged", damaged, "damaged"},
  };
  for (const BadFile& c : cases) {
    WriteBytes(dir / "BAD.scn", c.bytes);
    try {
      OpenStartPicture(dir / "BAD.scn");
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("BAD.scn: "), std::string::npos) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
      EXPECT_EQ(message.find('\n'), std::string::npos);
    }
  }
  // A missing file and a folder must be refused with the same type of exception as bad contents.
  EXPECT_THROW(OpenStartPicture(dir / "NONE.scn"), std::runtime_error);
  EXPECT_THROW(OpenStartPicture(dir.Path()), std::runtime_error);
}

TEST(StartInMode, SkipsTheModeMenu) {
  TempFolder dir;
  // With the menu skipped, D is the first key the editor itself receives; were the menu still
  // shown, no digit would choose a mode.
  RunOptions options{dir.Path(), VELLAMOR_STAGED_DATA, "D"};
  options.startMode = 5;
  const RunResult run = RunHeadless(options);
  // Digit 5 stands for screen mode 9; the two numberings differ.
  EXPECT_EQ(run.adapter.mode, 9);
  EXPECT_EQ(run.state.cursorX, 320);
  EXPECT_EQ(run.state.cursorY, 174);
  EXPECT_EQ(run.title, "Vellamor - 640 x 350, 16 of 64 colours - untitled *");
  // Choosing 5 in the menu and then pressing the same key must leave the same pixels.
  const RunResult fromMenu = RunKeys("5D", dir.Path());
  EXPECT_EQ(run.adapter.pixels, fromMenu.adapter.pixels);
}

// --- A picture of another kind, converted -------------------------------------

int RunShell(const std::string& command) {
  // system() returns a wait status, not the exit code, so it has to be unpacked. A command ended
  // by a signal gives -1, which no exit code can equal.
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A photograph-like JPEG of 400 x 300, made by ImageMagick; false when there is none.
bool WritePhotoJpeg(const std::filesystem::path& jpeg) {
  // The shell itself exits with 127 when it finds no such program, so running it for its version
  // tells whether it is there.
  if (RunShell("convert -version >/dev/null 2>&1") != 0) return false;
  const RgbImage photo = support::PhotoLikeImage(400, 300);
  const std::filesystem::path png = jpeg.parent_path() / "photo-source.png";
  WriteRgbPng(png, photo.width, photo.height, photo.pixels);
  // The quotes let the paths contain spaces. JPEG loses detail, so the result no longer equals
  // photo; tests must work out what they expect from the JPEG file, as Converted does.
  return RunShell("convert '" + png.string() + "' -quality 90 '" + jpeg.string() + "'") == 0;
}

// The screen's attributes with the cursor's pixel taken as expected has it: what the
// picture put on the screen.
std::vector<std::uint8_t> ScreenUnderCursor(const RunResult& run,
                                            const std::vector<std::uint8_t>& expected) {
  std::vector<std::uint8_t> screen = AttributeBytes(run.adapter);
  // Attributes lie row by row, one byte a pixel: a cursor at 160,100 on a screen 320 wide is byte
  // 100 * 320 + 160 = 32160.
  const std::size_t cursor = static_cast<std::size_t>(run.state.cursorY) * run.state.Mode().width +
                             static_cast<std::size_t>(run.state.cursorX);
  // Only this one pixel is exempt from the comparison. Images of different sizes are not evened
  // out, so the caller's comparison still fails on them.
  if (cursor < screen.size() && cursor < expected.size()) screen[cursor] = expected[cursor];
  return screen;
}

// Works out the expected picture straight from the file with the conversion functions, without
// starting the editor.
ScreenPicture Converted(const std::filesystem::path& path, int digit, Dithering dithering) {
  return ConvertImage(DecodePicture(ReadBytes(path)), ModeOfDigit(digit), dithering, Fitting::kFit);
}

// The program started with a JPEG in mode 6 shows what vellamor-convert makes of it
// (fitted to the screen), untitled; a save asks for a name and writes that picture.
TEST(StartWithPictureInMode, AJpegOpensAsTheConverterConvertsItAndASaveAsksForAName) {
  TempFolder dir;
  // GTEST_SKIP returns from the test, so nothing below runs without the JPEG.
  if (!WritePhotoJpeg(dir / "photo.jpg")) GTEST_SKIP() << "ImageMagick's convert is not installed";
  const StartPicture picture = OpenStartFile(dir / "photo.jpg", 6, false);
  EXPECT_EQ(picture.mode, &ModeOfDigit(6));
  // The empty name is what makes the picture untitled: the title says so, and a save has to ask.
  EXPECT_EQ(picture.name, "");
  EXPECT_EQ(picture.folder, dir.Path());
  const ScreenPicture expected = Converted(dir / "photo.jpg", 6, Dithering::kNone);

  const RunResult started = RunWith(picture, "", dir.Path());
  EXPECT_EQ(started.adapter.mode, 13);
  EXPECT_EQ(ScreenUnderCursor(started, expected.attributes), expected.attributes);
  EXPECT_EQ(started.state.rgbValues, expected.tables.rgbValues);
  EXPECT_EQ(started.title, "Vellamor - 320 x 200, 256 colours - untitled");

  // A fresh run from the same StartPicture. PHOTO answers the question for a name that {Ctrl+S}
  // brings up.
  const RunResult saved = RunWith(picture, "{Ctrl+S}PHOTO{Enter}", dir.Path());
  EXPECT_EQ(saved.title, "Vellamor - saved PHOTO.scn");
  const ScreenPicture back = ReadScreenPicture(ReadBytes(dir / "PHOTO.scn"));
  // Compared without ScreenUnderCursor, unlike the screen above: the cursor's pixel must not get
  // into the saved file.
  EXPECT_EQ(back.attributes, expected.attributes);
  EXPECT_EQ(back.tables.rgbValues, expected.tables.rgbValues);
  // The menu's save asks for a name too, and the working folder is the picture's.
  RunWith(picture, "{Esc}BMENU{Enter}", dir.Path());
  EXPECT_EQ(ReadScreenPicture(ReadBytes(dir / "MENU.scn")).attributes, expected.attributes);
}

// --dither converts with error diffusion, as vellamor-convert --dither does.
TEST(StartWithPictureInMode, DitherConvertsWithErrorDiffusion) {
  TempFolder dir;
  if (!WritePhotoJpeg(dir / "photo.jpg")) GTEST_SKIP() << "ImageMagick's convert is not installed";
  const StartPicture dithered = OpenStartFile(dir / "photo.jpg", 3, true);
  const StartPicture plain = OpenStartFile(dir / "photo.jpg", 3, false);
  // Compares the encoded screen file byte for byte, so the colour tables count as well as the
  // pixels.
  EXPECT_EQ(dithered.bytes,
            EncodePicture(Converted(dir / "photo.jpg", 3, Dithering::kErrorDiffusion)));
  // Without this, the test would also pass for a picture on which dithering has no effect.
  EXPECT_NE(dithered.bytes, plain.bytes);
  const std::vector<std::uint8_t> expected =
      Converted(dir / "photo.jpg", 3, Dithering::kErrorDiffusion).attributes;
  EXPECT_EQ(ScreenUnderCursor(RunWith(dithered, "", dir.Path()), expected), expected);
}

// A 16-colour IFF picture (and a PCX) of the screen's size keeps its indices on the
// screen in the 16-colour modes.
TEST(StartWithPictureInMode, AnIndexedPictureKeepsItsIndicesOnTheScreen) {
  TempFolder dir;
  for (const int digit : {3, 5}) {
    const ModeTableRow& mode = ModeOfDigit(digit);
    // The file gets the colours the mode shows at the start, so each index already stands for its
    // own colour on the screen and no colour needs replacing.
    const std::vector<std::uint32_t> palette = ShownColours(mode, support::StartTables(mode));
    const std::vector<std::uint8_t> indices = support::EveryColourPicture(mode);
    WriteBytes(dir / "CAVE.LBM",
               support::IffFile(mode.width, mode.height, palette, indices, false, true));
    WriteBytes(dir / "cave.pcx", support::PcxFile(mode.width, mode.height, palette, indices));
    for (const char* name : {"CAVE.LBM", "cave.pcx"}) {
      // Dithering is asked for on purpose: an indexed picture that fits must come through with its
      // indices unchanged even so.
      const RunResult run = RunWith(OpenStartFile(dir / name, digit, true), "", dir.Path());
      EXPECT_EQ(ScreenUnderCursor(run, indices), indices) << name << " in mode " << digit;
    }
  }
}

TEST(StartWithPictureInMode, WhatCannotBeOpenedGivesOneLine) {
  TempFolder dir;
  const ModeTableRow& mode = ModeOfDigit(3);
  const std::vector<std::uint32_t> palette = ShownColours(mode, support::StartTables(mode));
  std::vector<std::uint8_t> gif =
      support::GifFile(320, 200, palette, support::EveryColourPicture(mode));
  WriteBytes(dir / "whole.gif", gif);
  // Half the file keeps its header, so it is still recognised as a GIF and fails only while being
  // decoded.
  gif.resize(gif.size() / 2);
  WriteBytes(dir / "cut.gif", gif);
  WriteBytes(dir / "text.jpg", {'n', 'o', 't', '\n'});
  struct Case {
    const char* file;
    int digit;
    const char* words;
  };
  // Digit 0 means that no mode was given. A sound picture is then refused with advice, while the
  // other three have a mode and fail because of the file itself.
  const Case cases[] = {
      {"whole.gif", 0, "a GIF picture, not a screen file: add --mode N"},
      {"cut.gif", 6, "truncated GIF file"},
      {"text.jpg", 6, "not a JPEG file"},
      {"missing.png", 6, "no such file"},
  };
  for (const Case& c : cases) {
    try {
      OpenStartFile(dir / c.file, c.digit, false);
      ADD_FAILURE() << c.file << " was opened";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      // rfind with position 0 can match only at the start, so the message must begin with the full
      // path, not merely contain it.
      EXPECT_EQ(message.rfind((dir / c.file).string() + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(c.words), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos);
    }
  }
  // A screen file opens without a mode as before.
  RunKeys("3D{Esc}BGOOD{Enter}", dir.Path());
  // The screen file keeps its name, where a converted picture starts with none.
  EXPECT_EQ(OpenStartFile(dir / "GOOD.scn", 0, false).name, "GOOD.scn");
}

TEST(StartWithPictureInMode, TheCommandLineTakesAModeWithAPictureButNotWithAScreenFile) {
  // The views point at string literals, which outlive the call, so the parsed result may be
  // examined after arguments is gone.
  const auto parse = [](std::vector<std::string_view> arguments) {
    return ParseCommandLine(arguments);
  };
  const CommandLine photo = parse({"--mode", "6", "photo.jpg"});
  EXPECT_EQ(photo.action, CommandLine::Action::kRun);
  EXPECT_EQ(photo.modeDigit, 6);
  EXPECT_EQ(photo.file, "photo.jpg");
  EXPECT_FALSE(photo.dither);
  // The options may come in either order, and the mode may be joined on with an equals sign.
  EXPECT_TRUE(parse({"--dither", "--mode=2", "photo.jpg"}).dither);
  // A screen file brings its own mode, so --mode is refused with it, whatever the case of its
  // extension. --dither needs both a mode and a picture to convert, so it is refused when either
  // is missing.
  for (const std::vector<std::string_view>& wrong :
       {std::vector<std::string_view>{"--mode", "1", "A.scn"},
        std::vector<std::string_view>{"--mode", "1", "a.SCN"},
        std::vector<std::string_view>{"--dither", "photo.jpg"},
        std::vector<std::string_view>{"--dither", "--mode", "3"},
        std::vector<std::string_view>{"--dither", "A.scn"}}) {
    EXPECT_EQ(parse(wrong).action, CommandLine::Action::kUsageError) << wrong.back();
  }
}

// The window program, given a picture without a mode, says in one line to add one,
// before any window would open.
TEST(StartWithPictureInMode, TheWindowProgramSaysToAddAMode) {
  TempFolder dir;
  const ModeTableRow& mode = ModeOfDigit(1);
  const std::vector<std::uint32_t> palette = ShownColours(mode, support::StartTables(mode));
  WriteBytes(dir / "pic.bmp",
             support::BmpFile(320, 200, palette, support::EveryColourPicture(mode)));
  // Both display variables are removed, so no window can open even on a desktop, and the program
  // must reach its message without one. Standard error goes to a file because system() does not
  // return output.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " +
                              std::string(VELLAMOR_WINDOW_BINARY) + " '" +
                              (dir / "pic.bmp").string() + "' 2>'" + (dir / "err").string() + "'";
  EXPECT_EQ(RunShell(command), 1);
  const std::vector<std::uint8_t> err = ReadBytes(dir / "err");
  const std::string text(err.begin(), err.end());
  // The whole output is compared, newline included, so an extra line, such as a complaint about
  // the display, would fail the test.
  EXPECT_EQ(text, "vellamor: " + (dir / "pic.bmp").string() +
                      ": a BMP picture, not a screen file: add --mode N (1 to 6) to open it "
                      "converted into mode N\n");
}

}  // namespace
}  // namespace vellamor
