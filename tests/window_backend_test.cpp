// The window backend on a pretend host: keys in the order typed, the keys the window
// keeps, frames at most every 16 ms, the poll's sleeps, screenshots with their title
// notice, when the speaker opens, and the ways the program is ended.
#include "platform/window_backend.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/end_signals.h"
#include "platform/errors.h"
#include "platform/graphics_services.h"
#include "platform/png_file.h"
#include "platform/render_rgb.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::ReadBytes;
using support::TempFolder;

// What the pretend host was asked to do, and the events it will give, each at its
// time. A wait that finds no event lets its whole timeout pass.
struct HostLog {
  std::uint64_t nowMs = 100000;
  std::deque<std::pair<std::uint64_t, WindowEvent>> events;
  std::vector<int> waits;  // the timeouts of the waits (calls with a timeout above 0)
  int uploads = 0;
  std::vector<std::uint32_t> frame;
  int frameWidth = 0;
  int frameHeight = 0;
  int draws = 0;
  std::vector<std::string> titles;
  int fullscreenToggles = 0;
  bool shift = false;
  bool speaker = true;
  int speakerOpens = 0;
  std::vector<std::pair<double, double>> tones;

  void At(std::uint64_t ms, WindowEvent event) { events.emplace_back(ms, std::move(event)); }
  void Now(WindowEvent event) { At(nowMs, std::move(event)); }
};

class PretendHost final : public WindowHost {
 public:
  explicit PretendHost(HostLog& log) : log_(log) {}

  std::uint64_t NowMs() override { return log_.nowMs; }
  bool NextEvent(WindowEvent& event, int timeoutMs) override {
    if (timeoutMs > 0) log_.waits.push_back(timeoutMs);
    if (log_.waits.size() > 100000) throw std::runtime_error("waiting for ever");
    const std::uint64_t until = log_.nowMs + static_cast<std::uint64_t>(timeoutMs);
    if (log_.events.empty() || log_.events.front().first > until) {
      log_.nowMs = until;
      return false;
    }
    log_.nowMs = std::max(log_.nowMs, log_.events.front().first);
    event = std::move(log_.events.front().second);
    log_.events.pop_front();
    return true;
  }
  void UploadFrame(std::span<const std::uint32_t> rgb, int width, int height) override {
    ++log_.uploads;
    log_.frame.assign(rgb.begin(), rgb.end());
    log_.frameWidth = width;
    log_.frameHeight = height;
  }
  void Draw() override { ++log_.draws; }
  void SetTitle(const std::string& title) override { log_.titles.push_back(title); }
  void ToggleFullscreen() override { ++log_.fullscreenToggles; }
  bool ShiftHeld() override { return log_.shift; }
  bool OpenAudio() override {
    ++log_.speakerOpens;
    return log_.speaker;
  }
  void QueueTone(double frequencyHz, double durationTicks) override {
    log_.tones.emplace_back(frequencyHz, durationTicks);
  }

 private:
  HostLog& log_;
};

WindowEvent Event(WindowEvent::Kind kind) {
  WindowEvent event;
  event.kind = kind;
  return event;
}

WindowEvent Press(std::string name, bool ctrl = false, bool alt = false, bool repeat = false) {
  WindowEvent event = Event(WindowEvent::Kind::kKeyDown);
  event.key.name = std::move(name);
  event.key.ctrl = ctrl;
  event.key.alt = alt;
  event.repeat = repeat;
  return event;
}

WindowEvent Text(std::string text) {
  WindowEvent event = Event(WindowEvent::Kind::kText);
  event.text = std::move(text);
  return event;
}

std::vector<std::uint32_t> Rendered(const AdapterState& adapter) {
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(adapter.geometry.width) *
                                 static_cast<std::size_t>(adapter.geometry.height));
  RenderRgb(adapter, rgb.data());
  return rgb;
}

class WindowBackendTest : public ::testing::Test {
 protected:
  WindowBackendTest() {
    gfx.SetMode(1);
    backend = MakeWindowBackend(std::make_unique<PretendHost>(host), folder.Path());
  }

  // A change to the screen that the next Present must show.
  void ChangeScreen(int attribute) {
    gfx.SetPixel(10, 10, attribute);
    gfx.Touch();
  }

  TempFolder folder;
  HostLog host;
  AdapterState adapter;
  GraphicsServices gfx{adapter};
  std::unique_ptr<Backend> backend;
};

TEST_F(WindowBackendTest, PressesAndTextArriveInTheOrderTyped) {
  host.Now(Press("ArrowUp"));
  host.Now(Text("a\xc3\xa9"));
  host.Now(Press("a", /*ctrl=*/true));
  host.Now(Press("b"));  // its character comes as text
  host.Now(Text("b"));
  host.Now(Press("F12"));
  EXPECT_EQ(backend->PollKey(), std::string({'\0', 72}));
  EXPECT_EQ(backend->PollKey(), "a");
  EXPECT_EQ(backend->PollKey(), "\x82");
  EXPECT_EQ(backend->PollKey(), "\x01");
  EXPECT_EQ(backend->PollKey(), "b");
  EXPECT_EQ(backend->PollKey(), std::string({'\0', static_cast<char>(134)}));
  EXPECT_EQ(backend->PollKey(), "");
}

TEST_F(WindowBackendTest, AtMost1024KeysWait) {
  host.Now(Text(std::string(1100, 'x')));
  int keys = 0;
  while (backend->PollKey() == "x") ++keys;
  EXPECT_EQ(keys, 1024);
}

TEST_F(WindowBackendTest, AltEnterSwitchesFullScreenOncePerPressAndIsNoKey) {
  backend->Present(adapter);
  const int draws = host.draws;
  host.Now(Press("Enter", false, /*alt=*/true));
  host.Now(Press("Enter", false, true, /*repeat=*/true));
  host.Now(Text("x"));
  EXPECT_EQ(backend->PollKey(), "x");
  EXPECT_EQ(backend->PollKey(), "");
  EXPECT_EQ(host.fullscreenToggles, 1);
  EXPECT_GT(host.draws, draws);
}

TEST_F(WindowBackendTest, PresentShowsTheFirstFrameAtOnceAndChangesAtMostEvery16Ms) {
  backend->Present(adapter);
  EXPECT_EQ(host.uploads, 1);
  EXPECT_EQ(host.draws, 1);
  EXPECT_EQ(host.frame, Rendered(adapter));
  EXPECT_EQ(host.frameWidth, 320);
  EXPECT_EQ(host.frameHeight, 200);

  backend->Present(adapter);  // unchanged: nothing to do
  EXPECT_EQ(host.uploads, 1);
  EXPECT_EQ(host.draws, 1);

  host.nowMs += 5;
  ChangeScreen(3);
  backend->Present(adapter);
  EXPECT_EQ(host.uploads, 1);  // held back
  EXPECT_EQ(backend->PollKey(), "");
  ASSERT_EQ(host.waits.size(), 1u);
  EXPECT_EQ(host.waits.back(), 11);  // the poll sleeps no longer than until it is due
  EXPECT_EQ(host.uploads, 2);
  EXPECT_EQ(host.draws, 2);
  EXPECT_EQ(host.frame, Rendered(adapter));
}

TEST_F(WindowBackendTest, ANewModeIsShownEvenWithTheSameSerial) {
  backend->Present(adapter);
  const std::uint64_t serial = adapter.frameSerial;
  gfx.SetMode(2);
  adapter.frameSerial = serial;
  host.nowMs += 20;
  backend->Present(adapter);
  EXPECT_EQ(host.uploads, 2);
  EXPECT_EQ(host.frameWidth, 640);
}

TEST_F(WindowBackendTest, AnExposeDrawsAgainAndALostFrameIsUploadedAgain) {
  backend->Present(adapter);
  const std::vector<std::uint32_t> shown = host.frame;
  host.Now(Event(WindowEvent::Kind::kRedraw));
  backend->PollKey();
  EXPECT_EQ(host.uploads, 1);
  EXPECT_EQ(host.draws, 2);
  host.Now(Event(WindowEvent::Kind::kFrameLost));
  backend->PollKey();
  EXPECT_EQ(host.uploads, 2);
  EXPECT_EQ(host.draws, 3);
  EXPECT_EQ(host.frame, shown);
}

TEST_F(WindowBackendTest, ALostFrameBeforeTheFirstIsNoUpload) {
  host.Now(Event(WindowEvent::Kind::kFrameLost));
  backend->PollKey();
  EXPECT_EQ(host.uploads, 0);
}

TEST_F(WindowBackendTest, APollSleeps1MsWhileKeysComeAnd50MsOnceIdle) {
  host.Now(Text("a"));
  EXPECT_EQ(backend->PollKey(), "a");
  EXPECT_TRUE(host.waits.empty());  // a key was waiting: no sleep
  EXPECT_EQ(backend->PollKey(), "");
  EXPECT_EQ(host.waits, (std::vector<int>{1}));
  host.nowMs += 250;
  EXPECT_EQ(backend->PollKey(), "");
  EXPECT_EQ(host.waits, (std::vector<int>{1, 50}));
}

TEST_F(WindowBackendTest, AnEventEndsAPollsSleepAtOnce) {
  host.nowMs += 1000;  // idle
  host.At(host.nowMs + 20, Text("k"));
  EXPECT_EQ(backend->PollKey(), "k");
  EXPECT_EQ(host.waits, (std::vector<int>{50}));
}

TEST_F(WindowBackendTest, AKeyWaitSleepsInSlicesOf50MsUntilAKeyComes) {
  const std::uint64_t start = host.nowMs;
  host.At(start + 120, Text("k"));
  EXPECT_EQ(backend->WaitKey(), "k");
  EXPECT_EQ(host.waits, (std::vector<int>{50, 50, 50}));
  EXPECT_EQ(host.nowMs, start + 120);
}

TEST_F(WindowBackendTest, AKeyWaitShowsAHeldBackFrameWhenItIsDue) {
  backend->Present(adapter);
  host.nowMs += 10;
  ChangeScreen(2);
  backend->Present(adapter);
  host.At(host.nowMs + 100, Text("k"));
  EXPECT_EQ(backend->WaitKey(), "k");
  EXPECT_EQ(host.waits.front(), 6);
  EXPECT_EQ(host.uploads, 2);
  EXPECT_EQ(host.frame, Rendered(adapter));
}

TEST_F(WindowBackendTest, ClosingTheWindowEndsThePollsAndWaits) {
  host.Now(Text("a"));
  host.Now(Event(WindowEvent::Kind::kClose));
  EXPECT_FALSE(backend->CloseRequested());
  EXPECT_THROW(backend->PollKey(), ProgramEnd);
  EXPECT_TRUE(backend->CloseRequested());
  EXPECT_THROW(backend->WaitKey(), ProgramEnd);
}

TEST_F(WindowBackendTest, AnEndSignalEndsTheProgramAsAClosedWindowDoes) {
  InstallEndSignalHandlers();
  ::raise(SIGTERM);
  EXPECT_TRUE(backend->CloseRequested());
  EXPECT_THROW(backend->WaitKey(), ProgramEnd);
  ForgetEndSignal();
  EXPECT_FALSE(backend->CloseRequested());
}

TEST_F(WindowBackendTest, CtrlF5WritesTheFrameShownAndTheTitleNamesItForTwoSeconds) {
  backend->SetTitle("Vellamor - mode 1");
  backend->Present(adapter);
  const std::uint64_t pressed = host.nowMs;
  host.Now(Press("F5", /*ctrl=*/true));
  host.Now(Press("F5", true, false, /*repeat=*/true));
  EXPECT_EQ(backend->PollKey(), "");  // the screenshot key is no key
  EXPECT_EQ(ReadBytes(folder / "vellamor-0001.png"), EncodeRgbPng(320, 200, Rendered(adapter)));
  EXPECT_FALSE(std::filesystem::exists(folder / "vellamor-0002.png"));
  EXPECT_EQ(host.titles, (std::vector<std::string>{"Vellamor - mode 1",
                                                   "Vellamor - screenshot vellamor-0001.png"}));

  backend->SetTitle("Vellamor - mode 1 *");  // kept until the notice ends
  EXPECT_EQ(host.titles.size(), 2u);
  // A waiting key: the poll looks at the title without sleeping first.
  host.nowMs = pressed + 1999;
  host.Now(Text("a"));
  EXPECT_EQ(backend->PollKey(), "a");
  EXPECT_EQ(host.titles.back(), "Vellamor - screenshot vellamor-0001.png");
  host.nowMs = pressed + 2000;
  host.Now(Text("b"));
  EXPECT_EQ(backend->PollKey(), "b");
  EXPECT_EQ(host.titles.back(), "Vellamor - mode 1 *");
  backend->SetTitle("Vellamor - mode 2");
  EXPECT_EQ(host.titles.back(), "Vellamor - mode 2");
}

TEST_F(WindowBackendTest, AScreenshotTakesTheFrameHeldBackByTheRateLimit) {
  backend->Present(adapter);
  ChangeScreen(3);
  backend->Present(adapter);
  EXPECT_EQ(host.uploads, 1);
  host.Now(Press("F5", /*ctrl=*/true));
  backend->PollKey();
  EXPECT_EQ(ReadBytes(folder / "vellamor-0001.png"), EncodeRgbPng(320, 200, Rendered(adapter)));
  EXPECT_EQ(host.uploads, 2);
  EXPECT_EQ(host.frame, Rendered(adapter));
}

TEST_F(WindowBackendTest, NoScreenshotBeforeTheFirstFrame) {
  host.Now(Press("F5", /*ctrl=*/true));
  backend->PollKey();
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  EXPECT_TRUE(host.titles.empty());
}

TEST_F(WindowBackendTest, TheSpeakerOpensAtTheFirstIdleMomentAfterTheFirstFrame) {
  backend->PollKey();
  EXPECT_EQ(host.speakerOpens, 0);  // no frame yet
  backend->Present(adapter);
  host.Now(Text("a"));
  EXPECT_EQ(backend->PollKey(), "a");
  EXPECT_EQ(host.speakerOpens, 0);  // a key was waiting
  backend->PollKey();
  EXPECT_EQ(host.speakerOpens, 1);
  backend->PollKey();
  backend->Tone(440, 18.2);
  EXPECT_EQ(host.speakerOpens, 1);
  EXPECT_EQ(host.tones, (std::vector<std::pair<double, double>>{{440, 18.2}}));
}

TEST_F(WindowBackendTest, AToneBeforeThatOpensTheSpeaker) {
  backend->Tone(440, 9.1);
  backend->Tone(500, 0);  // no length: not queued
  backend->Bell();
  EXPECT_EQ(host.speakerOpens, 1);
  EXPECT_EQ(host.tones, (std::vector<std::pair<double, double>>{{440, 9.1}, {800, 0.25 * 18.2}}));
}

TEST_F(WindowBackendTest, WithoutASpeakerTonesAreDroppedAndItIsTriedOnce) {
  host.speaker = false;
  backend->Tone(440, 9.1);
  backend->Present(adapter);
  backend->PollKey();
  backend->Bell();
  EXPECT_EQ(host.speakerOpens, 1);
  EXPECT_TRUE(host.tones.empty());
}

TEST_F(WindowBackendTest, ShiftHeldAsksTheHostAfterTakingTheEvents) {
  host.Now(Text("a"));
  host.shift = true;
  EXPECT_TRUE(backend->ShiftHeld());
  EXPECT_TRUE(host.events.empty());
  host.shift = false;
  EXPECT_FALSE(backend->ShiftHeld());
  EXPECT_EQ(backend->PollKey(), "a");
}

}  // namespace
}  // namespace vellamor
