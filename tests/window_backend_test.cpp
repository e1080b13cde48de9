// The window backend on a pretend host: keys in the order typed, the keys the window
// keeps, frames at most every 16 ms, the sleeps of polls and waits (none without an
// end when nothing is due), screenshots with their title notice, when the speaker
// opens, Attend during long drawing, and the ways the program is ended; the status
// strip and key overlay (F11, F12), and the settings they and the window's size leave.
#include "platform/window_backend.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/end_signals.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/graphics_services.h"
#include "platform/png_file.h"
#include "platform/render_rgb.h"
#include "tests/editor_fixture.h"

namespace vellamor {
namespace {

using support::ReadBytes;
using support::TempFolder;

// What the pretend host was asked to do, and the events it will give, each at its
// time. A wait that finds no event lets its whole timeout pass; one without an end
// lasts until the next event, and with none to come ends at once.
struct HostLog {
  std::uint64_t nowMs = 100000;
  // Only the front is ever looked at, so a test must queue events in rising order of time: one due
  // later would hold back those behind it.
  std::deque<std::pair<std::uint64_t, WindowEvent>> events;
  // The timeouts of the waits (calls with a timeout other than 0), kWaitForever too.
  std::vector<int> waits;
  std::function<void()> onWait;  // called as each of those begins
  int uploads = 0;
  std::vector<std::uint32_t> frame;
  int frameWidth = 0;
  int frameHeight = 0;
  int draws = 0;
  // Starts with WindowDecor's own defaults; each SetDecor replaces it whole, and a draw copies it
  // into drawn.
  WindowDecor decor;               // as last set
  std::vector<WindowDecor> drawn;  // the decor of each draw
  std::vector<bool> fittedStrips;  // FitStrip's arguments
  std::vector<std::string> titles;
  int fullscreenToggles = 0;
  bool shift = false;
  bool speaker = true;
  // Counts the tries to open, those that fail because speaker is false included.
  int speakerOpens = 0;
  int speakerCloses = 0;
  std::vector<std::pair<double, double>> tones;

  void At(std::uint64_t ms, WindowEvent event) { events.emplace_back(ms, std::move(event)); }
  void Now(WindowEvent event) { At(nowMs, std::move(event)); }
};

// The backend owns the host, but what the host records lies in the test's HostLog, held by
// reference. So a test can change the clock and read the counts while the backend runs, and the
// log must outlive the backend.
class PretendHost final : public WindowHost {
 public:
  explicit PretendHost(HostLog& log) : log_(log) {}

  std::uint64_t NowMs() override { return log_.nowMs; }
  // Time passes here without any real sleep. At 100000 with a timeout of 11 and the front event at
  // 100020, the clock goes to 100011 and the call returns false; a further call with 20 finds the
  // event and sets the clock to 100020. With a timeout of 0 the clock stays put and an event
  // already due is still given.
  bool NextEvent(WindowEvent& event, int timeoutMs) override {
    if (timeoutMs != 0) {
      log_.waits.push_back(timeoutMs);
      // Runs before the queue is looked at, so an event that the callback adds can end this very
      // wait.
      if (log_.onWait) log_.onWait();
    }
    // A wait without an end on an empty queue returns without moving the clock, so a backend that
    // goes on waiting would loop for ever. The bound turns that hang into a failed test.
    if (log_.waits.size() > 100000) throw std::runtime_error("waiting for ever");
    // Must come before the front is read below, since the queue is empty here.
    if (timeoutMs == kWaitForever && log_.events.empty()) return false;  // as a stray wake
    const std::uint64_t until = timeoutMs == kWaitForever
                                    ? log_.events.front().first
                                    : log_.nowMs + static_cast<std::uint64_t>(timeoutMs);
    if (log_.events.empty() || log_.events.front().first > until) {
      log_.nowMs = until;
      return false;
    }
    // An event whose time is already past must not turn the clock back.
    log_.nowMs = std::max(log_.nowMs, log_.events.front().first);
    event = std::move(log_.events.front().second);
    log_.events.pop_front();
    return true;
  }
  void UploadFrame(std::span<const std::uint32_t> rgb, int width, int height) override {
    ++log_.uploads;
    // The span is a view of the caller's pixels, so they are copied for tests that compare them
    // after the call.
    log_.frame.assign(rgb.begin(), rgb.end());
    log_.frameWidth = width;
    log_.frameHeight = height;
  }
  void SetDecor(const WindowDecor& decor) override { log_.decor = decor; }
  void Draw() override {
    ++log_.draws;
    // Copied at each draw: a later SetDecor changes decor but not what an earlier draw showed.
    log_.drawn.push_back(log_.decor);
  }
  void FitStrip(bool stripShown) override { log_.fittedStrips.push_back(stripShown); }
  void SetTitle(const std::string& title) override { log_.titles.push_back(title); }
  void ToggleFullscreen() override { ++log_.fullscreenToggles; }
  bool ShiftHeld() override { return log_.shift; }
  bool OpenAudio() override {
    ++log_.speakerOpens;
    return log_.speaker;
  }
  void CloseAudio() override { ++log_.speakerCloses; }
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

// The name is that of the key, not the character it types; characters come from Text. An empty
// name is a modifier pressed alone.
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

// askedFor marks a resize that the program itself caused, such as by FitStrip, as against one made
// by the user; the settings treat the two differently.
WindowEvent Resized(PixelSize size, bool askedFor = false) {
  WindowEvent event = Event(WindowEvent::Kind::kResized);
  event.size = size;
  event.askedFor = askedFor;
  return event;
}

StatusView Status(std::string text, std::vector<std::string> overlay = {}) {
  StatusView view;
  view.parts.push_back({std::move(text), std::nullopt});
  view.overlay = std::move(overlay);
  return view;
}

// The pixels the adapter's screen gives at the moment of the call. A test must therefore compare
// before it changes the screen again.
std::vector<std::uint32_t> Rendered(const AdapterState& adapter) {
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(adapter.geometry.width) *
                                 static_cast<std::size_t>(adapter.geometry.height));
  RenderRgb(adapter, rgb.data());
  return rgb;
}

// Members are destroyed in the reverse of their order, so backend, declared last, goes first,
// while the log, the adapter and the folder it may still use are there.
class WindowBackendTest : public ::testing::Test {
 protected:
  WindowBackendTest() {
    // The frames the tests expect are 320 by 200 in this mode.
    gfx.SetMode(1);
    backend = MakeWindowBackend(std::make_unique<PretendHost>(host), folder.Path());
  }

  // Polls as the main loop does until a key comes.
  std::string PollUntilAKey() {
    // The bound keeps a lost key from hanging the test: after 1000 empty polls the caller gets an
    // empty string, and its comparison fails. Each poll may move the clock by its sleep.
    for (int poll = 0; poll < 1000; ++poll) {
      if (std::string key = backend->PollKey(); !key.empty()) return key;
    }
    return "";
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

// One text event can hold several keys: the UTF-8 bytes c3 a9 are one character, and it arrives as
// the single byte 82 of code page 437. Ctrl with a gives 01. Keys without a character come as two
// bytes, a zero and a code, such as 72 for ArrowUp.
TEST_F(WindowBackendTest, PressesAndTextArriveInTheOrderTyped) {
  host.Now(Press("ArrowUp"));
  host.Now(Text("a\xc3\xa9"));
  host.Now(Press("a", /*ctrl=*/true));
  host.Now(Press("b"));  // its character comes as text
  host.Now(Text("b"));
  host.Now(Press("F10"));
  // Built from a list of characters, because a literal that begins with a zero byte would make an
  // empty string.
  EXPECT_EQ(backend->PollKey(), std::string({'\0', 72}));
  EXPECT_EQ(backend->PollKey(), "a");
  EXPECT_EQ(backend->PollKey(), "\x82");
  EXPECT_EQ(backend->PollKey(), "\x01");
  EXPECT_EQ(backend->PollKey(), "b");
  EXPECT_EQ(backend->PollKey(), std::string({'\0', 68}));
  EXPECT_EQ(backend->PollKey(), "");
}

// Of 1100 characters the first 1024 are kept and the other 76 are dropped. The loop ends at the
// first poll that gives no key.
TEST_F(WindowBackendTest, AtMost1024KeysWait) {
  host.Now(Text(std::string(1100, 'x')));
  int keys = 0;
  while (backend->PollKey() == "x") ++keys;
  EXPECT_EQ(keys, 1024);
}

// The held key's repeat must not switch back, so the count of toggles stays 1. Neither press takes
// a place in the key queue: x is the first key the poll gives. The switch also has to cause a new
// draw, though the screen's content is the same.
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

  // The last draw was at 100000, so the next is due at 100016. The change comes at 100005, which
  // leaves the 11 ms that the poll sleeps; that same poll then uploads and draws, without another
  // Present.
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
  // Put back so that the serial gives no sign of a change; the new mode alone must cause the
  // upload. The 20 ms below take the 16 ms limit out of play.
  adapter.frameSerial = serial;
  host.nowMs += 20;
  backend->Present(adapter);
  EXPECT_EQ(host.uploads, 2);
  EXPECT_EQ(host.frameWidth, 640);
}

// The two events differ in cost: a redraw raises the draws alone, to 2 with 1 upload, while a lost
// frame raises both, to 3 and 2. No Present runs in between, so the backend must itself be able to
// supply the frame again.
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

// There is nothing to send until a Present has given the backend a frame.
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
  // The 1 ms sleep and these 250 ms put the next poll 251 ms after the key: no longer busy, but
  // less than a second since it, so the sleep is 50 ms and not without an end.
  host.nowMs += 250;
  EXPECT_EQ(backend->PollKey(), "");
  EXPECT_EQ(host.waits, (std::vector<int>{1, 50}));
}

TEST_F(WindowBackendTest, AnEventEndsAPollsSleepAtOnce) {
  // A second with nothing happening since the backend was made is enough for a sleep without an
  // end, and the key that ends it is returned by the same poll. No frame was presented, so no
  // speaker is open to bound the sleep.
  host.nowMs += 1000;  // idle
  host.At(host.nowMs + 20, Text("k"));
  EXPECT_EQ(backend->PollKey(), "k");
  EXPECT_EQ(host.waits, (std::vector<int>{kWaitForever}));
}

TEST_F(WindowBackendTest, APollSleeps50MsForASecondAfterTheLastChangeThenUntilAnEvent) {
  backend->Present(adapter);
  host.nowMs += 2000;
  ChangeScreen(3);
  backend->Present(adapter);  // shown at once: the last frame is long past
  const std::uint64_t changed = host.nowMs;
  host.nowMs = changed + 999;
  EXPECT_EQ(backend->PollKey(), "");
  EXPECT_EQ(host.waits, (std::vector<int>{50}));
  // Sets the clock back from changed + 1049, where the 50 ms sleep left it, to the exact second.
  // The speaker opened at changed + 999 and so closes at changed + 5999: sleeps of 2000, 2000 and
  // 999 from changed + 1000 reach that moment. The last sleep then runs until the key at changed +
  // 9000.
  host.nowMs = changed + 1000;
  host.At(changed + 9000, Text("k"));
  EXPECT_EQ(PollUntilAKey(), "k");
  // The speaker, opened at the first idle moment and quiet, closes five seconds
  // later; then the poll sleeps until the key.
  EXPECT_EQ(host.waits, (std::vector<int>{50, 2000, 2000, 999, kWaitForever}));
  EXPECT_EQ(host.speakerCloses, 1);
}

// An event that gives no key wakes the wait, which must go back to sleep and not return empty.
// Hence two sleeps without an end, the first of them cut short at 120 ms.
TEST_F(WindowBackendTest, AKeyWaitSleepsUntilAKeyComes) {
  const std::uint64_t start = host.nowMs;
  host.At(start + 120, Event(WindowEvent::Kind::kOther));
  host.At(start + 5000, Text("k"));
  EXPECT_EQ(backend->WaitKey(), "k");
  EXPECT_EQ(host.waits, (std::vector<int>{kWaitForever, kWaitForever}));
  EXPECT_EQ(host.nowMs, start + 5000);
}

// What is due while the window is otherwise idle, and how long a poll or a key wait
// may then sleep.
struct DueCase {
  const char* name;
  bool frameHeldBack;  // a change presented 10 ms after the last draw: due in 6 ms
  bool notice;         // a screenshot's notice shown 1500 ms before: it ends in 500 ms
  // The first sleep expected. When both things are due it is the smaller of the two, 6 rather than
  // 500.
  int sleepMs;
};

// GoogleTest calls this to show a case in its messages; without it the struct would be printed as
// raw bytes.
void PrintTo(const DueCase& due, std::ostream* out) {
  *out << due.name;
}

class SleepUntilDueTest : public WindowBackendTest,
                          public ::testing::WithParamInterface<std::tuple<DueCase, bool>> {};

// The notice starts at start and ends at start + 2000, 500 ms after the moment tested. The held
// back frame follows a draw at start + 1490, so it is due at start + 1506, 6 ms after. Times are
// set from start and not added up, because the poll that takes the screenshot may move the clock.
TEST_P(SleepUntilDueTest, TheSleepEndsWhenTheFirstThingIsDue) {
  const auto& [due, poll] = GetParam();
  host.speaker = false;  // an open speaker bounds a sleep too, until it closes (below)
  const std::uint64_t start = host.nowMs;
  backend->Present(adapter);
  if (due.notice) {
    host.Now(Press("F5", /*ctrl=*/true));
    EXPECT_EQ(backend->PollKey(), "");
  }
  if (due.frameHeldBack) {
    host.nowMs = start + 1490;
    ChangeScreen(2);
    backend->Present(adapter);  // shown at once
    host.nowMs = start + 1500;
    ChangeScreen(3);
    backend->Present(adapter);
  }
  host.nowMs = start + 1500;
  host.At(start + 5000, Text("k"));
  // Drops the sleeps of the preparation, so that the first one left is the one under test.
  host.waits.clear();
  // A poll returns empty after its one bounded sleep, while a key wait goes on past it until the
  // key. With nothing due the poll sleeps without an end, so the key at start + 5000 wakes it and
  // it returns that key too.
  EXPECT_EQ(poll ? backend->PollKey() : backend->WaitKey(),
            poll && due.sleepMs != kWaitForever ? "" : "k");
  ASSERT_FALSE(host.waits.empty());
  EXPECT_EQ(host.waits.front(), due.sleepMs);
}

INSTANTIATE_TEST_SUITE_P(
    WindowBackend, SleepUntilDueTest,
    ::testing::Combine(::testing::Values(DueCase{"Nothing", false, false, kWaitForever},
                                         DueCase{"AHeldBackFrame", true, false, 6},
                                         DueCase{"TheNoticesEnd", false, true, 500},
                                         DueCase{"BothTheFrameFirst", true, true, 6}),
                       ::testing::Bool()),
    [](const auto& test) {
      // Joins the case and the flag into a name such as AHeldBackFrameInAPoll. GoogleTest needs
      // these names to be unique and made of letters, digits and underscores.
      return std::string(std::get<0>(test.param).name) +
             (std::get<1>(test.param) ? "InAPoll" : "InAKeyWait");
    });

TEST_F(WindowBackendTest, TheSpeakerOpensBeforeTheFirstLongSleepAndClosesWhenQuiet) {
  backend->Present(adapter);
  host.nowMs += 2000;
  std::vector<int> opensAtTheSleeps;
  // Runs as each sleep begins, so the first 1 shows that the speaker was open before the sleep and
  // not after it. The sleeps of 2000, 2000 and 1000 add up to the five quiet seconds; by the
  // fourth the speaker is closed, and nothing bounds it.
  host.onWait = [&] { opensAtTheSleeps.push_back(host.speakerOpens - host.speakerCloses); };
  host.At(host.nowMs + 8000, Text("k"));
  EXPECT_EQ(PollUntilAKey(), "k");
  EXPECT_EQ(host.waits, (std::vector<int>{2000, 2000, 1000, kWaitForever}));
  EXPECT_EQ(opensAtTheSleeps, (std::vector<int>{1, 1, 1, 0}));
}

// The full screen switch and the redraw event share a single draw, and the screenshot adds none,
// as the frame shown is already current. The key a comes before all of them and still waits in the
// queue for the poll.
TEST_F(WindowBackendTest, AttendTakesTheEventsAndKeepsTheKeysForThePoll) {
  backend->Present(adapter);
  const int draws = host.draws;
  host.nowMs += 100;
  host.Now(Text("a"));
  host.Now(Press("Enter", false, /*alt=*/true));
  host.Now(Event(WindowEvent::Kind::kRedraw));
  host.Now(Press("F5", /*ctrl=*/true));
  backend->Attend();
  EXPECT_TRUE(host.events.empty());
  EXPECT_TRUE(host.waits.empty());  // never sleeps
  EXPECT_EQ(host.fullscreenToggles, 1);
  EXPECT_EQ(host.draws, draws + 1);
  EXPECT_TRUE(std::filesystem::exists(folder / "vellamor-0001.png"));
  EXPECT_EQ(backend->PollKey(), "a");
}

// The first call looks at once; the second, 4 ms later, returns without taking events, and the
// third, at 5 ms, takes them. Code that calls Attend often in a drawing loop thus asks the host
// for events only now and then.
TEST_F(WindowBackendTest, AttendLooksAtMostEvery5Ms) {
  backend->Attend();
  host.nowMs += 4;
  host.Now(Text("a"));
  backend->Attend();
  EXPECT_EQ(host.events.size(), 1u);  // too soon: not taken
  host.nowMs += 1;
  backend->Attend();
  EXPECT_TRUE(host.events.empty());
}

TEST_F(WindowBackendTest, AttendShowsAHeldBackFrameOnceItIsDue) {
  backend->Present(adapter);
  ChangeScreen(3);
  backend->Present(adapter);  // held back
  host.nowMs += 10;
  backend->Attend();
  EXPECT_EQ(host.uploads, 1);
  // No Present follows this change, yet the frame uploaded has it. The backend reads the adapter
  // again when the frame falls due, so an adapter once presented must stay alive while a frame is
  // held back.
  ChangeScreen(2);  // drawing goes on; the frame shows the screen as it is when due
  host.nowMs += 6;
  backend->Attend();
  EXPECT_EQ(host.uploads, 2);
  EXPECT_EQ(host.frame, Rendered(adapter));
}

TEST_F(WindowBackendTest, AttendEndsTheProgramAfterACloseOrAnEndSignal) {
  host.Now(Event(WindowEvent::Kind::kClose));
  try {
    backend->Attend();
    ADD_FAILURE() << "no end after a close";
  } catch (const ProgramEnd& end) {
    EXPECT_FALSE(end.endedByProgram);
  }

  // A second backend with its own log, because the first has seen a close and would end the
  // program whatever the signal did.
  HostLog other;
  std::unique_ptr<Backend> second =
      MakeWindowBackend(std::make_unique<PretendHost>(other), folder.Path());
  // Must come before the raise: without a handler SIGTERM would end the test program itself.
  InstallEndSignalHandlers();
  ::raise(SIGTERM);
  try {
    second->Attend();
    ADD_FAILURE() << "no end after a signal";
  } catch (const ProgramEnd& end) {
    EXPECT_FALSE(end.endedByProgram);
  }
  // The signal is remembered for the whole process, not per backend, so it has to be cleared or it
  // would end the backends of later tests too.
  ForgetEndSignal();
  // Gets past the 5 ms between looks, so the next call does look and finds neither a close nor a
  // signal.
  other.nowMs += 5;
  EXPECT_NO_THROW(second->Attend());
}

// Attend counts as activity. The backend was made 5999 ms before the poll and would by that alone
// sleep without an end, but the Attend 999 ms before keeps the sleep at 50 ms.
TEST_F(WindowBackendTest, APollAfterAttendKeepsWakingForASecond) {
  host.nowMs += 5000;
  backend->Attend();
  host.nowMs += 999;
  EXPECT_EQ(backend->PollKey(), "");
  EXPECT_EQ(host.waits, (std::vector<int>{50}));
}

// The change comes 10 ms after the draw, so the first sleep lasts the 6 ms left of the 16. The
// wait then shows the frame and sleeps on until the key.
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
  // Asking does not take events from the host: the close is still in the queue and is not seen
  // until the poll takes it. That poll ends the program even though the key a came first, and the
  // end lasts, as the later key wait shows.
  EXPECT_FALSE(backend->CloseRequested());
  EXPECT_THROW(backend->PollKey(), ProgramEnd);
  EXPECT_TRUE(backend->CloseRequested());
  EXPECT_THROW(backend->WaitKey(), ProgramEnd);
}

TEST_F(WindowBackendTest, AnEndSignalEndsTheProgramAsAClosedWindowDoes) {
  InstallEndSignalHandlers();
  ::raise(SIGTERM);
  // Unlike a close event, a signal is seen without a poll or wait before it.
  EXPECT_TRUE(backend->CloseRequested());
  EXPECT_THROW(backend->WaitKey(), ProgramEnd);
  ForgetEndSignal();
  EXPECT_FALSE(backend->CloseRequested());
}

// The host's sleep ends when a signal comes (the SDL host's watcher pushes an event);
// the backend then ends the program, and the pipe that woke the watcher has a byte.
TEST_F(WindowBackendTest, AnEndSignalDuringASleepWithoutEndEndsTheProgram) {
  InstallEndSignalHandlers();
  ASSERT_GE(EndSignalPipe(), 0);
  for (const bool poll : {false, true}) {
    SCOPED_TRACE(poll ? "a poll" : "a key wait");
    host.waits.clear();
    // More than a second without activity, so that both the poll and the key wait choose a sleep
    // without an end; a bounded one would wake by itself and prove nothing.
    host.nowMs += 2000;  // settled
    // The signal comes inside the sleep. The event added with it is due at once and ends that
    // sleep, as the callback runs before the host looks at its queue; so a single sleep is
    // recorded.
    host.onWait = [this] {
      host.onWait = nullptr;
      ::raise(SIGTERM);
      host.Now(Event(WindowEvent::Kind::kOther));
    };
    EXPECT_THROW(poll ? backend->PollKey() : backend->WaitKey(), ProgramEnd);
    EXPECT_EQ(host.waits, (std::vector<int>{kWaitForever}));
    char byte = 0;
    EXPECT_EQ(::read(EndSignalPipe(), &byte, 1), 1);
    ForgetEndSignal();
    // A result of -1 means the pipe is empty and does not block. ForgetEndSignal thus clears the
    // byte along with the signal, and the second round starts afresh.
    EXPECT_EQ(::read(EndSignalPipe(), &byte, 1), -1);  // emptied
  }
}

TEST_F(WindowBackendTest, CtrlF5WritesTheFrameShownAndTheTitleNamesItForTwoSeconds) {
  backend->SetTitle("Vellamor - mode 1");
  backend->Present(adapter);
  const std::uint64_t pressed = host.nowMs;
  host.Now(Press("F5", /*ctrl=*/true));
  // Still held down: the repeat writes no second file.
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
  // The notice's end belongs to the normal title: at 1999 ms the notice still shows, at 2000 the
  // title is set back, to the last one given in the meantime and not the one from before the
  // notice.
  host.nowMs = pressed + 2000;
  host.Now(Text("b"));
  EXPECT_EQ(backend->PollKey(), "b");
  EXPECT_EQ(host.titles.back(), "Vellamor - mode 1 *");
  backend->SetTitle("Vellamor - mode 2");
  EXPECT_EQ(host.titles.back(), "Vellamor - mode 2");
}

// Both Presents come in the same millisecond, so the second is held back. The file must have the
// changed screen all the same, and the window gets it too, so the two agree.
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

// The press is still taken, but writes no file and leaves the title alone, as there is no frame to
// save.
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
  // A second idle poll does not open the speaker again, and the tone below goes to the one already
  // open.
  backend->PollKey();
  backend->Tone(440, 18.2);
  EXPECT_EQ(host.speakerOpens, 1);
  EXPECT_EQ(host.tones, (std::vector<std::pair<double, double>>{{440, 18.2}}));
}

// A tone does not wait for a first frame or an idle moment. The bell is 800 Hz for a quarter of a
// second; lengths are in ticks, 18.2 to the second, so it is 4.55 ticks long.
TEST_F(WindowBackendTest, AToneBeforeThatOpensTheSpeaker) {
  backend->Tone(440, 9.1);
  backend->Tone(500, 0);  // no length: not queued
  backend->Bell();
  EXPECT_EQ(host.speakerOpens, 1);
  EXPECT_EQ(host.tones, (std::vector<std::pair<double, double>>{{440, 9.1}, {800, 0.25 * 18.2}}));
}

// The tone, the idle poll after a frame and the bell are three occasions to open the speaker, but
// after the first failure the others do not try again.
TEST_F(WindowBackendTest, WithoutASpeakerTonesAreDroppedAndItIsTriedOnce) {
  host.speaker = false;
  backend->Tone(440, 9.1);
  backend->Present(adapter);
  backend->PollKey();
  backend->Bell();
  EXPECT_EQ(host.speakerOpens, 1);
  EXPECT_TRUE(host.tones.empty());
}

TEST_F(WindowBackendTest, AQuietSpeakerClosesAndTheNextToneOpensItAgain) {
  backend->Present(adapter);
  backend->Tone(440, 18.2);  // one second
  backend->Tone(500, 9.1);   // half a second after it
  // Tones queue one after another, so 18.2 and 9.1 ticks end 1000 + 500 ms from now. The five
  // quiet seconds count from there, not from the calls to Tone.
  const std::uint64_t quiet = host.nowMs + 1500;
  host.At(quiet + 4999, Text("a"));
  EXPECT_EQ(backend->WaitKey(), "a");
  EXPECT_EQ(host.speakerCloses, 0);  // five seconds after the last tone ended: not yet
  host.waits.clear();
  EXPECT_EQ(backend->PollKey(), "");
  // The key came at quiet + 4999, so the poll's sleep of 1 ms reaches the exact end of the five
  // seconds, and the speaker closes.
  EXPECT_EQ(host.speakerCloses, 1);
  EXPECT_EQ(host.nowMs, quiet + 5000);
  // Closed, nothing bounds an idle wait any more.
  host.nowMs += 2000;
  host.waits.clear();
  backend->PollKey();
  EXPECT_EQ(host.waits, (std::vector<int>{kWaitForever}));
  // The idle poll above left the speaker closed; it takes a tone to open it again, which makes
  // this the second open.
  backend->Bell();
  EXPECT_EQ(host.speakerOpens, 2);
  EXPECT_EQ(host.tones.size(), 3u);
}

TEST_F(WindowBackendTest, ShiftHeldAsksTheHostAfterTakingTheEvents) {
  host.Now(Text("a"));
  // The state of Shift is not an event, so it is asked of the host directly. The queue is emptied
  // first, but its key is kept and comes out of the poll below.
  host.shift = true;
  EXPECT_TRUE(backend->ShiftHeld());
  EXPECT_TRUE(host.events.empty());
  host.shift = false;
  EXPECT_FALSE(backend->ShiftHeld());
  EXPECT_EQ(backend->PollKey(), "a");
}

TEST_F(WindowBackendTest, ANoticeShowsInTheTitleForTwoSeconds) {
  backend->SetTitle("Vellamor - mode 1");
  const std::uint64_t notified = host.nowMs;
  backend->Notify("saved CASTLE.scn");
  EXPECT_EQ(host.titles.back(), "Vellamor - saved CASTLE.scn");
  backend->SetTitle("Vellamor - mode 1 - CASTLE.scn");  // kept until the notice ends
  // A waiting key: the poll looks at the title without sleeping first.
  host.nowMs = notified + 1999;
  host.Now(Text("a"));
  EXPECT_EQ(backend->PollKey(), "a");
  EXPECT_EQ(host.titles.back(), "Vellamor - saved CASTLE.scn");
  // No key: the poll sleeps no longer than until the notice's end.
  EXPECT_EQ(backend->PollKey(), "");
  EXPECT_EQ(host.waits.back(), 1);
  EXPECT_EQ(host.titles.back(), "Vellamor - mode 1 - CASTLE.scn");
}

TEST_F(WindowBackendTest, TheStatusComesWithTheFirstFrameAndChangesAtMostEvery16Ms) {
  EXPECT_TRUE(host.decor.stripShown);
  backend->SetStatus(Status("x 160 y 100"));
  // A status alone never makes the window draw before a frame exists; it is kept and goes out with
  // the first one.
  EXPECT_EQ(host.draws, 0);  // nothing before the first frame
  backend->Present(adapter);
  ASSERT_EQ(host.drawn.size(), 1u);
  EXPECT_EQ(host.drawn.back().status, Status("x 160 y 100"));
  EXPECT_TRUE(host.drawn.back().stripShown);

  host.nowMs += 5;
  backend->SetStatus(Status("x 160 y 100"));  // unchanged: nothing to do
  backend->SetStatus(Status("x 161 y 100"));
  // The screen is the same, so the status alone waits for the limit. It changed 5 ms after the
  // draw, which leaves a sleep of 11 ms, and then the window is drawn without a new upload.
  backend->Present(adapter);
  EXPECT_EQ(host.draws, 1);  // held back
  EXPECT_EQ(backend->PollKey(), "");
  EXPECT_EQ(host.waits, (std::vector<int>{11}));  // no longer than until it is due
  EXPECT_EQ(host.draws, 2);
  EXPECT_EQ(host.uploads, 1);  // the strip alone
  EXPECT_EQ(host.drawn.back().status, Status("x 161 y 100"));
}

TEST_F(WindowBackendTest, F11HidesAndShowsTheStripOncePerPressAndIsNoKey) {
  backend->Present(adapter);
  host.Now(Press("F11"));
  host.Now(Press("F11", false, false, /*repeat=*/true));
  host.Now(Text("x"));
  EXPECT_EQ(backend->PollKey(), "x");
  EXPECT_EQ(backend->PollKey(), "");
  // A single entry shows that the held key's repeat was ignored. Each entry is the state after the
  // press: hidden first, then shown again. Ctrl held with F11 makes no difference.
  EXPECT_EQ(host.fittedStrips, (std::vector<bool>{false}));
  EXPECT_FALSE(host.drawn.back().stripShown);
  host.Now(Press("F11", /*ctrl=*/true));
  EXPECT_EQ(backend->PollKey(), "");
  EXPECT_EQ(host.fittedStrips, (std::vector<bool>{false, true}));
  EXPECT_TRUE(host.drawn.back().stripShown);
}

TEST_F(WindowBackendTest, AStatusChangeWhileTheStripIsHiddenIsDrawnWhenItShows) {
  backend->SetStatus(Status("one"));
  backend->Present(adapter);
  host.Now(Press("F11"));
  backend->PollKey();
  const int draws = host.draws;
  // Far beyond the 16 ms limit, so a draw that does not come is due to the hidden strip and not to
  // the rate. The text is kept meanwhile, as the next F11 shows.
  host.nowMs += 100;
  backend->SetStatus(Status("two"));
  backend->PollKey();
  EXPECT_EQ(host.draws, draws);
  host.Now(Press("F11"));
  backend->PollKey();
  EXPECT_TRUE(host.drawn.back().stripShown);
  EXPECT_EQ(host.drawn.back().status, Status("two"));
}

// The press of d takes the overlay away and is used up, and with it go its text, its repeat and
// the repeat's text; else a held key would slip through as typing. ArrowUp and e are new presses
// and arrive as keys.
TEST_F(WindowBackendTest, F12ShowsTheOverlayAndTheNextPressOnlyTakesItAway) {
  backend->SetStatus(Status("main", {"D  a dot"}));
  backend->Present(adapter);
  host.Now(Press("F12"));
  EXPECT_EQ(backend->PollKey(), "");
  ASSERT_TRUE(host.drawn.back().overlayShown);
  EXPECT_EQ(host.drawn.back().status.overlay, (std::vector<std::string>{"D  a dot"}));
  host.Now(Text("q"));  // text without a press (an input method's): no key either
  host.Now(Press("d"));
  host.Now(Text("d"));
  host.Now(Press("d", false, false, /*repeat=*/true));
  host.Now(Text("d"));
  host.Now(Press("ArrowUp"));
  host.Now(Press("e"));
  host.Now(Text("e"));
  EXPECT_EQ(backend->PollKey(), std::string({'\0', 72}));
  EXPECT_EQ(backend->PollKey(), "e");
  EXPECT_EQ(backend->PollKey(), "");
  EXPECT_FALSE(host.drawn.back().overlayShown);
}

// Repeats of the press that opened the overlay do not count as the next press, or holding F12
// would close it at once. The first ArrowLeft is used up in closing it; the second is a key, a
// zero and 75.
TEST_F(WindowBackendTest, F12HeldKeepsTheOverlayUp) {
  backend->Present(adapter);
  host.Now(Press("F12", false, false, /*repeat=*/false));
  host.Now(Press("F12", false, false, /*repeat=*/true));
  host.Now(Press("F12", false, false, /*repeat=*/true));
  EXPECT_EQ(backend->PollKey(), "");
  EXPECT_TRUE(host.decor.overlayShown);
  host.Now(Press("ArrowLeft"));
  host.Now(Press("ArrowLeft"));
  EXPECT_EQ(backend->PollKey(), std::string({'\0', 75}));
  EXPECT_FALSE(host.decor.overlayShown);
}

// A press that takes the overlay away, whatever it would do otherwise.
struct DismissCase {
  const char* name;
  WindowEvent press;
};

void PrintTo(const DismissCase& c, std::ostream* out) {
  *out << c.name;
}

class OverlayDismissTest : public WindowBackendTest,
                           public ::testing::WithParamInterface<DismissCase> {};

// Each check rules out one thing a press could have done: a key, the overlay again, the strip,
// full screen or a screenshot file. F12 itself must close the overlay without opening it anew.
TEST_P(OverlayDismissTest, DoesNothingElse) {
  backend->Present(adapter);
  host.Now(Press("F12"));
  backend->PollKey();
  host.Now(GetParam().press);
  EXPECT_EQ(backend->PollKey(), "");
  EXPECT_FALSE(host.decor.overlayShown);
  EXPECT_TRUE(host.decor.stripShown);
  EXPECT_TRUE(host.fittedStrips.empty());
  EXPECT_EQ(host.fullscreenToggles, 0);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));  // no screenshot
}

INSTANTIATE_TEST_SUITE_P(WindowBackend, OverlayDismissTest,
                         ::testing::Values(DismissCase{"Escape", Press("Escape")},
                                           DismissCase{"Enter", Press("Enter")},
                                           DismissCase{"F1", Press("F1")},
                                           DismissCase{"F12", Press("F12")},
                                           DismissCase{"F11", Press("F11")},
                                           DismissCase{"AltEnter", Press("Enter", false, true)},
                                           DismissCase{"CtrlF5", Press("F5", true)}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(WindowBackendTest, AModifierAloneLeavesTheOverlayAndACloseStillEnds) {
  backend->Present(adapter);
  host.Now(Press("F12"));
  // No key is named, so the overlay stays: a user can hold a modifier while reading it.
  host.Now(Press(""));  // Shift
  EXPECT_EQ(backend->PollKey(), "");
  EXPECT_TRUE(host.decor.overlayShown);
  host.Now(Event(WindowEvent::Kind::kClose));
  EXPECT_THROW(backend->PollKey(), ProgramEnd);
}

// Backends from Open use a log of their own and a settings file; the base class's backend is given
// no such file. Each test's window is a local and ends before the log other does.
class WindowSettingsTest : public WindowBackendTest {
 protected:
  WindowSettingsTest() { other.speaker = false; }  // an open speaker bounds the sleeps too

  std::unique_ptr<Backend> Open() {
    return MakeWindowBackend(std::make_unique<PretendHost>(other), folder.Path(),
                             SettingsFile(file));
  }
  // The damage check makes a test fail when the file is there but did not parse without complaint,
  // even if the settings read from it happen to match.
  WindowSettings Saved() const {
    const std::vector<std::uint8_t> bytes = ReadBytes(file);
    const ParsedSettings parsed = ParseSettings(std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(parsed.damage, "");
    return parsed.settings;
  }

  // The folders above the file do not exist at first, so a save has to make them.
  std::filesystem::path file = folder / "config" / "vellamor" / "settings";
  HostLog other;
};

TEST_F(WindowSettingsTest, TheFirstRunSavesAtItsEndAndTheNextIsNoFirstStart) {
  std::unique_ptr<Backend> first = Open();
  EXPECT_TRUE(first->FirstStart());
  first->Present(adapter);
  // The end of the backend is what saves here. It writes the file even though the settings are
  // still the defaults, and that file makes the next start no first one.
  first.reset();
  EXPECT_EQ(Saved(), WindowSettings{});
  std::unique_ptr<Backend> second = Open();
  EXPECT_FALSE(second->FirstStart());
}

TEST_F(WindowSettingsTest, TheStripsStateIsSavedASecondAfterF11AndThenTheWindowSleeps) {
  std::unique_ptr<Backend> window = Open();
  window->Present(adapter);
  other.nowMs += 2000;
  other.Now(Press("F11"));
  other.At(other.nowMs + 5000, Text("k"));
  EXPECT_EQ(window->WaitKey(), "k");
  // F11 starts a delay of one second before the save, and the first sleep is bounded by it. Once
  // the file is written nothing more is due, so the second sleep has no end.
  EXPECT_EQ(other.waits, (std::vector<int>{1000, kWaitForever}));
  EXPECT_FALSE(Saved().stripShown);
  // The comma makes the old window end, with any save it does then, before the new one reads the
  // file.
  std::unique_ptr<Backend> next = (window.reset(), Open());
  EXPECT_FALSE(other.decor.stripShown);  // the next run starts without it
}

TEST_F(WindowSettingsTest, TheLastSizeTheUserGaveIsSavedOnceTheResizingStops) {
  std::unique_ptr<Backend> window = Open();
  window->Present(adapter);
  other.nowMs += 2000;
  const std::uint64_t start = other.nowMs;
  other.Now(Resized({800, 620}));
  // Comes within a second of the first size and starts the delay again: the save falls at start +
  // 1300, not start + 1000. The first sleep of 1000 is cut short at 300, the second runs its
  // length, and the third lasts until the key.
  other.At(start + 300, Resized({900, 700}));
  other.At(start + 5000, Text("k"));
  EXPECT_EQ(window->WaitKey(), "k");
  EXPECT_EQ(other.waits, (std::vector<int>{1000, 1000, kWaitForever}));
  EXPECT_EQ(Saved().windowSize, (PixelSize{900, 700}));
  EXPECT_GE(other.draws, 3);
}

TEST_F(WindowSettingsTest, TheStripsOwnResizeIsRememberedOnlyWhenTheUserChoseASize) {
  std::unique_ptr<Backend> window = Open();
  other.Now(Press("F11"));
  other.Now(Resized({960, 720}, /*askedFor=*/true));
  window->PollKey();
  window.reset();
  // The window changed size because the strip went away, not by the user's choice, so no size is
  // saved.
  EXPECT_EQ(Saved(), (WindowSettings{false, std::nullopt}));

  // Written after the first window has ended, as a save at its end would replace it. The file
  // gives a size but says nothing of the strip, which is then shown at the start, so F11 hides it.
  ReplaceFile(file, std::vector<std::uint8_t>{'w', 'i', 'n', 'd', 'o', 'w', '=', '8', '0', '0', 'x',
                                              '6', '4', '0', '\n'});
  window = Open();
  other.Now(Press("F11"));
  other.Now(Resized({800, 600}, /*askedFor=*/true));
  window->PollKey();
  window.reset();
  // With a size already chosen, the one the strip's removal brings, 800 by 600, replaces the 800
  // by 640 of the file, so the saved size fits the saved state of the strip.
  EXPECT_EQ(Saved(), (WindowSettings{false, PixelSize{800, 600}}));
}

}  // namespace
}  // namespace vellamor
