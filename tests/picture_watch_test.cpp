// The unsaved mark against the truth. A backend in front of the title keeper looks,
// at every frame the program presents, at what the picture is (the screen less the
// cursor at the poll, the menu's store, the picture a tool began with) and at what it
// was at the last save or load, and requires the mark exactly when they differ; it
// also requires the watch's copy of the picture to be the screen's. Every kind of
// change must show the mark, and a key that changes nothing must cost no hashing.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/session.h"
#include "app/window_title.h"
#include "files/colour_file_layout.h"
#include "platform/errors.h"
#include "tests/editor_fixture.h"
#include "tests/random_key_script.h"

namespace vellamor {
namespace {

using support::TempFolder;

// The picture as the user sees it, and the colour tables it is shown with.
struct Truth {
  bool hasPicture = false;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> tables;
  bool operator==(const Truth&) const = default;
};

std::vector<std::uint8_t> TablesOf(const EditorState& state) {
  std::vector<std::uint8_t> bytes;
  const auto add = [&](const auto& values) {
    const auto* at = reinterpret_cast<const std::uint8_t*>(values.data());
    bytes.assign(at, at + values.size() * sizeof(values[0]));
  };
  if (state.Mode().HasColourTables()) {
    add(state.rgbValues);
  } else {
    add(state.paletteValues);
  }
  return bytes;
}

class TruthBackend final : public Backend {
 public:
  TruthBackend(TitledBackend& titled, const EditorState& state, PictureWatch& watch)
      : titled_(titled), state_(state), watch_(watch) {}

  void Present(const AdapterState& adapter) override {
    titled_.Present(adapter);
    Check(adapter);
  }
  std::string PollKey() override { return titled_.PollKey(); }
  std::string WaitKey() override { return titled_.WaitKey(); }
  void Attend() override { titled_.Attend(); }
  bool ShiftHeld() override { return titled_.ShiftHeld(); }
  void Tone(double frequencyHz, double durationTicks) override {
    titled_.Tone(frequencyHz, durationTicks);
  }
  void Bell() override { titled_.Bell(); }
  void SetTitle(const std::string& title) override { titled_.SetTitle(title); }
  bool CloseRequested() const override { return titled_.CloseRequested(); }

  int frames = 0;
  std::vector<std::string> faults;  // what went wrong, at which frame

 private:
  Truth OnScreen(const AdapterState& screen) {
    Truth truth;
    truth.tables = TablesOf(state_);
    if (screen.mode != state_.ScreenMode()) return truth;
    AdapterState picture = screen;
    try {
      GraphicsServices(picture).Put(state_.cursorX, state_.cursorY, state_.cursorImage,
                                    PutAction::kXor);
    } catch (const BasicError&) {
      return truth;
    }
    truth.hasPicture = true;
    truth.pixels = picture.pixels;
    // The watch's copy is the same picture.
    BlockImage block(static_cast<std::size_t>(state_.Mode().imageCells) + 1);
    GraphicsServices(picture).Capture(0, 0, state_.MaxX(), state_.MaxY(), block);
    const std::optional<HeldPicture> held = watch_.Take(state_, screen);
    if (!held || held->imageBlock != block.bytes) Fault("the watch's copy is not the screen's");
    return truth;
  }

  Truth InStore() {
    Truth truth;
    truth.tables = TablesOf(state_);
    AdapterState picture;
    try {
      GraphicsServices gfx(picture);
      gfx.SetMode(state_.ScreenMode());
      gfx.Put(0, 0, state_.screenStore, PutAction::kReplace);
    } catch (const BasicError&) {
      return truth;
    }
    truth.hasPicture = true;
    truth.pixels = picture.pixels;
    return truth;
  }

  void Check(const AdapterState& screen) {
    ++frames;
    if (!state_.HasMode() || watch_.Held() == PictureHeld::kNone) return;
    Truth now;
    switch (watch_.Held()) {
      case PictureHeld::kNone:
        return;
      case PictureHeld::kOnScreen:
        now = lastShown_ = OnScreen(screen);
        break;
      case PictureHeld::kAsLastShown:
        now = lastShown_;
        now.tables = TablesOf(state_);
        break;
      case PictureHeld::kInStore:
        now = InStore();
        break;
    }
    if (!baseline_ || state_.pictureFile.savesAndLoads != savesAndLoads_) {
      baseline_ = now;
      savesAndLoads_ = state_.pictureFile.savesAndLoads;
    }
    const bool marked = titled_.Title().ends_with(" *");
    if (marked != (now != *baseline_)) {
      Fault(marked ? "marked, but the picture is the saved one" : "changed, but not marked");
    }
  }

  void Fault(const std::string& what) {
    if (faults.size() < 5) faults.push_back("frame " + std::to_string(frames) + ": " + what);
  }

  TitledBackend& titled_;
  const EditorState& state_;
  PictureWatch& watch_;
  Truth lastShown_;
  std::optional<Truth> baseline_;
  std::uint64_t savesAndLoads_ = 0;
};

struct CheckedRun {
  std::string title;
  std::vector<std::string> faults;
  std::uint64_t wordsHashed = 0;
  int frames = 0;
};

// Runs the program from the mode menu as the runner does, the truth in front.
CheckedRun RunChecked(const std::string& keys, const std::filesystem::path& dir) {
  HeadlessBackend backend(ParseKeyScript(keys));
  AdapterState adapter;
  EditorState state;
  PictureWatch watch;
  TitledBackend titled(backend, state, watch, std::chrono::milliseconds(0));
  TruthBackend truth(titled, state, watch);
  CheckedRun run;
  {
    Session session(adapter, state, truth, ConsoleConfig{dir, VELLAMOR_STAGED_DATA});
    RunToEnd(session.editor, watch, StartRequest{}, truth, dir);
  }
  titled.Refresh();
  run.title = titled.Title();
  run.faults = truth.faults;
  run.wordsHashed = watch.WordsHashed();
  run.frames = truth.frames;
  return run;
}

std::string Faults(const CheckedRun& run) {
  std::string text;
  for (const std::string& fault : run.faults) text += fault + "\n";
  return text;
}

// --- Every kind of change ---------------------------------------------------------

// A picture made by setUp and saved, then the change alone.
struct ChangeCase {
  const char* what;
  const char* setUp;
  const char* change;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
  *out << c.what << ": " << c.setUp << " | " << c.change;
}

const ChangeCase kChanges[] = {
    {"dot", "1", "D"},
    {"line", "3", "L{Right*5}{Down*2}{Enter}"},
    {"box", "5", "B{Right*4}{Down*3}{Enter}"},
    {"ellipse", "3", "C{Right*4}{Enter}"},
    {"fill", "1{F1}{Up}{Enter}{Left*2}{Up*2}B{Right*4}{Down*4}{Enter}{F1}{Up}{Enter}{Left*2}{Up*2}",
     "F{Down}{Enter}"},
    {"cut", "3B{Right*2}{Down*2}{Enter}{Left*3}{Up*3}", "G{Right*2}{Down*2}{Shift+Enter}"},
    {"paste", "3B{Right*2}{Down*2}{Enter}{Left*3}{Up*3}G{Right*2}{Down*2}{Enter}",
     "{Down*8}P{Enter}"},
    {"undo", "3L{Right*3}{Enter}", "U"},
    {"magnifier", "3", "Z{Enter}{Space}{Esc}"},
    {"mirror", "3{Left*6}-D{Right*3}{Down}D{Right*6}{Down*3}D{Left*9}{Up*4}",
     "M{Right*9}{Down*4}{Enter}{Right}"},
    {"rotate", "6L{Right*3}{Enter}", "R{Space}{Left*4}{Up}{Space}{Down}{Enter}180{Enter}"},
    {"scale", "6L{Right*3}{Enter}", "S{Space}{Left*4}{Space}{Enter}1{Enter}2{Enter}"},
    {"replace colour", "3D{Right}{Down}D+{Right}D-{Left*12}{Up*2}",
     "T{Right*2}{Down*2}{Enter}{Up*3}{Enter}"},
    {"trim", "3-D{Down}D{Down}D{Down}{F1}{Down*5}{Enter}D{F1}{Up*5}{Enter}",
     "{Up*5}{Left*2}{F6}{Right*4}{Down*5}{Enter}"},
    {"spray", "6", "{F3}{Space}+{Up}{Left}{Space}{Down}{Right}{Enter}"},
    {"intensity", "6L{Right*3}{Enter}", "{F5}{Right*4}{Down}{Enter}30{Enter}"},
    {"palette tools", "6L{Right*3}{Enter}", "{F4}F100{Enter}{Esc}"},
    {"text", "3", "WROMAN{Enter}Hi{Enter}4{Enter}"},
    {"palette", "1", "{F1}{Down}{Right}{Enter}"},
    {"colour tables", "6", "{F1}{Right}{Space}{Up*3}{Right}{Up}{Enter}"},
    {"palette file", "6{Esc}DPAL{Enter}{Esc}{F1}{Right}{Space}{Up*3}{Right}{Up}{Enter}",
     "{Esc}EPAL{Enter}{Esc}"},
    {"cleared from the menu", "1D", "{Esc}A"},
};

class MarkAfter : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(MarkAfter, TheChange) {
  TempFolder dir;
  const std::string saved = std::string(GetParam().setUp) + "{Esc}BPIC{Enter}{Esc}";
  const CheckedRun clean = RunChecked(saved, dir.Path());
  EXPECT_TRUE(clean.faults.empty()) << Faults(clean);
  EXPECT_FALSE(clean.title.ends_with(" *")) << clean.title;
  const CheckedRun run = RunChecked(saved + GetParam().change, dir.Path());
  EXPECT_TRUE(run.faults.empty()) << Faults(run);
  EXPECT_TRUE(run.title.ends_with(" *")) << run.title;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, MarkAfter, ::testing::ValuesIn(kChanges));

TEST(MarkAfter, SavingOrLoadingTheChangedPictureClearsIt) {
  TempFolder dir;
  for (const char* keys : {"1D{Esc}BPIC{Enter}{Esc}", "3C{Right*4}{Enter}{Esc}BPIC{Enter}",
                           "6{F1}{Right}{Space}{Up*3}{Right}{Up}{Enter}{Esc}BPIC{Enter}{Esc}",
                           "1D{Esc}BPIC{Enter}{Esc}{Right}D{Esc}CPIC{Enter}{Esc}"}) {
    const CheckedRun run = RunChecked(keys, dir.Path());
    EXPECT_TRUE(run.faults.empty()) << keys << "\n" << Faults(run);
    EXPECT_FALSE(run.title.ends_with(" *")) << keys << ": " << run.title;
  }
}

// --- Keys that change nothing -----------------------------------------------------

TEST(MarkAfter, KeysThatChangeNothingCostNoHashing) {
  TempFolder dir;
  for (const char* start : {"1", "5D", "6L{Right*3}{Enter}"}) {
    const CheckedRun before = RunChecked(start, dir.Path());
    const std::string idle = std::string(start) + "{Right*30}{Down*12}+{Up*2}-{Left}{F2}Z{Esc}";
    const CheckedRun after = RunChecked(idle, dir.Path());
    EXPECT_TRUE(after.faults.empty()) << idle << "\n" << Faults(after);
    EXPECT_EQ(after.title, before.title) << idle;
    EXPECT_GT(after.frames, before.frames + 40) << idle;
    EXPECT_EQ(after.wordsHashed, before.wordsHashed) << idle;
  }
}

// --- The watch on its own ---------------------------------------------------------

// An editor set up for a mode (the cursor shown), and a watch at the poll.
struct Watched {
  explicit Watched(int digit) : m(digit) {
    watch.AtMainLoop();
    watch.TakeBaseline(m.state, m.adapter);
  }
  bool Differs() { return watch.Differs(m.state, m.adapter); }
  // The screen less the cursor, as a screen file holds it.
  std::vector<std::uint8_t> Picture() {
    AdapterState picture = m.adapter;
    GraphicsServices gfx(picture);
    gfx.Put(m.state.cursorX, m.state.cursorY, m.state.cursorImage, PutAction::kXor);
    BlockImage block(static_cast<std::size_t>(m.state.Mode().imageCells) + 1);
    gfx.Capture(0, 0, m.state.MaxX(), m.state.MaxY(), block);
    return block.bytes;
  }
  support::EditorMachine m;
  PictureWatch watch;
};

TEST(PictureWatch, AChangeUndoneIsNoChangeHoweverTheHashWasMade) {
  for (const int digit : {1, 5, 6}) {
    Watched w(digit);
    const int before = w.m.gfx.ReadPixel(3, 7);
    w.m.gfx.SetPixel(3, 7, 1 + before % 2);
    w.m.gfx.Line(0, 100, 300, 120, 2);
    EXPECT_TRUE(w.Differs()) << digit;
    // The menu's picture is hashed whole, and so is the screen after it.
    w.m.gfx.Capture(0, 0, w.m.state.MaxX(), w.m.state.MaxY(), w.m.state.screenStore);
    w.watch.BeforeCommand(w.m.state, w.m.adapter, true);
    EXPECT_TRUE(w.Differs()) << digit;
    w.watch.AtMainLoop();
    EXPECT_TRUE(w.Differs()) << digit;
    w.m.gfx.Line(0, 100, 300, 120, 0);
    w.m.gfx.SetPixel(3, 7, before);
    EXPECT_FALSE(w.Differs()) << digit;
  }
}

TEST(PictureWatch, TheCopyFollowsACursorMovedWithoutBeingShown) {
  Watched w(3);
  w.m.state.cursorX += 5;  // the cursor as the state has it, not as the screen shows it
  w.m.state.cursorY += 3;
  const std::optional<HeldPicture> held = w.watch.Take(w.m.state, w.m.adapter);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->imageBlock, w.Picture());
  EXPECT_TRUE(w.Differs());  // two pixels inverted: the picture is not the one it was
  w.m.state.cursorX -= 5;
  w.m.state.cursorY -= 3;
  EXPECT_FALSE(w.Differs());
}

TEST(PictureWatch, AToolKeepsThePictureTheCommandBeganWith) {
  Watched w(6);
  w.watch.BeforeCommand(w.m.state, w.m.adapter, false);
  const std::vector<std::uint8_t> shown = w.Picture();
  w.m.gfx.Line(0, 0, 319, 199, 9, LineKind::kFilledBox);  // the tool's own screen
  const std::optional<HeldPicture> held = w.watch.Take(w.m.state, w.m.adapter);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->imageBlock, shown);
  EXPECT_FALSE(w.Differs());
}

// --- Random keys in every mode ----------------------------------------------------

class MarkUnderRandomKeys : public ::testing::TestWithParam<int> {};

TEST_P(MarkUnderRandomKeys, IsExactlyWhetherThePictureDiffers) {
  const int digit = GetParam();
  for (unsigned seed = 1; seed <= 4; ++seed) {
    TempFolder dir;
    const std::string keys =
        std::to_string(digit) +
        support::RandomKeyScript(seed * 131 + static_cast<unsigned>(digit), 300);
    const CheckedRun run = RunChecked(keys, dir.Path());
    EXPECT_TRUE(run.faults.empty()) << "seed " << seed << ": " << keys << "\n" << Faults(run);
    EXPECT_GT(run.frames, 300) << "seed " << seed << ": " << keys;
  }
}

INSTANTIATE_TEST_SUITE_P(AllModes, MarkUnderRandomKeys, ::testing::Range(1, 7));

}  // namespace
}  // namespace vellamor
