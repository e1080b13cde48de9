#include "platform/window_backend.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <utility>
#include <vector>

#include "platform/end_signals.h"
#include "platform/errors.h"
#include "platform/render_rgb.h"
#include "platform/screenshot.h"
#include "platform/tone_queue.h"

namespace vellamor {
namespace {

constexpr std::uint64_t kFrameIntervalMs = 16;  // about 60 frames a second
constexpr std::uint64_t kKeysComingMs = 250;    // a key this recent: polls sleep 1 ms
constexpr std::uint64_t kSettlingMs = 1000;     // activity this recent: polls sleep 50 ms
constexpr int kBusyPollWaitMs = 1;
constexpr int kSettlingPollWaitMs = 50;
constexpr std::uint64_t kAttendIntervalMs = 5;  // Attend takes the events this often
constexpr std::size_t kMaxQueuedKeys = 1024;
constexpr std::uint64_t kNoticeMs = 2000;  // how long the title names a screenshot
// A speaker quiet for this long is closed (an open one keeps the sound system's
// thread waking for every buffer); the next tone opens it again.
constexpr std::uint64_t kQuietSpeakerMs = 5000;
// Settings are saved this long after their last change (a resize comes in many steps).
constexpr std::uint64_t kSettingsDelayMs = 1000;

// The shorter of two timeouts, kWaitForever being the longest.
int Shorter(int a, int b) {
  if (a == kWaitForever) return b;
  if (b == kWaitForever) return a;
  return std::min(a, b);
}

class WindowBackend final : public Backend {
 public:
  WindowBackend(std::unique_ptr<WindowHost> host, std::filesystem::path folder,
                SettingsFile settings)
      : host_(std::move(host)),
        folder_(std::move(folder)),
        settingsFile_(std::move(settings)),
        settings_(settingsFile_.Settings()) {
    decor_.stripShown = settings_.stripShown;
    host_->SetDecor(decor_);
  }
  ~WindowBackend() override;
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  void Present(const AdapterState& adapter) override;
  std::string PollKey() override;
  std::string WaitKey() override;
  void Attend() override;
  bool ShiftHeld() override;
  void Tone(double frequencyHz, double durationTicks) override;
  void Bell() override { Tone(kBellHz, kBellTicks); }
  void SetTitle(const std::string& title) override;
  void SetStatus(const StatusView& status) override;
  void Notify(const std::string& notice) override { ShowNotice("Vellamor - " + notice); }
  bool CloseRequested() const override { return Ending(); }
  bool FirstStart() const override { return !settingsFile_.Remembered(); }

 private:
  bool Ending() const { return quitRequested_ || ReceivedEndSignal() != 0; }
  void OpenAudio();
  // Opens the speaker once the first frame shows and no key is waiting.
  void OpenAudioWhenIdle();
  void CloseAudioWhenQuiet();
  // What is due now, before a sleep and after it: a held-back frame, the notice's
  // end, the settings' saving, the speaker's opening or closing.
  void DoWhatIsDue();
  void SettingsChanged();
  void SaveSettingsWhenDue();
  // Gives the host decor_ and draws it.
  void ShowDecor();
  // The overlay's end: whether press, or its text, is taken by it.
  bool TakenByOverlay(const KeyPress& press, bool repeat);
  void TakeScreenshot();
  void ShowNotice(const std::string& notice);
  void EndNoticeWhenDue();
  void PumpEvents();
  void HandleEvent(const WindowEvent& event);
  void HandleKeyDown(const KeyPress& press, bool repeat);
  void QueueKey(std::string key);
  std::string TakeKey();
  // Shows a held-back frame once it is due, and redraws after an expose.
  void ShowDueFrame();
  // How long a sleep may last: until a held-back frame, a status change, the notice's
  // end, the settings' saving or the speaker's closing is due.
  int MsUntilDue() const;
  int PollWaitMs() const;
  void UploadFrame(const AdapterState& adapter);

  std::unique_ptr<WindowHost> host_;
  std::filesystem::path folder_;  // where screenshots go

  std::vector<std::uint32_t> frame_;  // the last presented screen, 0xRRGGBB
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  bool frameShown_ = false;
  std::uint64_t shownSerial_ = 0;
  // A changed adapter not yet shown because of the rate limit. It is the adapter
  // of the Present just before, which lives on across the following key calls.
  const AdapterState* heldBack_ = nullptr;
  bool redrawNeeded_ = false;
  std::uint64_t lastDrawMs_ = 0;

  std::deque<std::string> keys_;
  std::uint64_t lastKeyMs_ = 0;
  // The last key, change of the screen or Attend: polls keep waking for a while after.
  std::uint64_t lastActivityMs_ = 0;
  std::uint64_t lastAttendMs_ = 0;
  bool quitRequested_ = false;

  std::string title_ = "Vellamor";
  SettingsFile settingsFile_;
  WindowSettings settings_;          // as they are now
  std::uint64_t settingsDueMs_ = 0;  // 0: saved
  WindowDecor decor_;                // what the host shows, or will once decorPending_
  bool decorPending_ = false;        // a status change held back by the rate limit
  // The press that showed the overlay or took it away: its repeats are no keys.
  std::string overlayKey_;
  bool swallowText_ = false;         // the text of the last press is no key
  std::uint64_t noticeUntilMs_ = 0;  // 0: the title shows title_

  bool audioTried_ = false;
  bool audioOpen_ = false;
  bool audioMissing_ = false;      // the host has no speaker: never asked again
  std::uint64_t quietFromMs_ = 0;  // when the speaker will have played every tone
};

void WindowBackend::OpenAudio() {
  if (audioOpen_ || audioMissing_) return;
  audioOpen_ = host_->OpenAudio();
  if (!audioOpen_) {
    audioMissing_ = true;
    if (!audioTried_) std::fputs("vellamor: no sound device; running silent\n", stderr);
  }
  audioTried_ = true;
  quietFromMs_ = host_->NowMs();
}

void WindowBackend::OpenAudioWhenIdle() {
  if (!audioTried_ && frameShown_ && heldBack_ == nullptr && keys_.empty()) OpenAudio();
}

void WindowBackend::CloseAudioWhenQuiet() {
  if (!audioOpen_ || host_->NowMs() < quietFromMs_ + kQuietSpeakerMs) return;
  host_->CloseAudio();
  audioOpen_ = false;
}

WindowBackend::~WindowBackend() {
  try {
    settingsFile_.Save(settings_);
  } catch (...) {
    // Nothing to save with: the settings are not worth a failed end.
  }
}

void WindowBackend::DoWhatIsDue() {
  ShowDueFrame();
  EndNoticeWhenDue();
  SaveSettingsWhenDue();
  OpenAudioWhenIdle();
  CloseAudioWhenQuiet();
}

void WindowBackend::Present(const AdapterState& adapter) {
  const bool changed = !frameShown_ || adapter.frameSerial != shownSerial_ ||
                       adapter.geometry.width != frameWidth_ ||
                       adapter.geometry.height != frameHeight_;
  heldBack_ = changed ? &adapter : nullptr;
  if (changed) lastActivityMs_ = host_->NowMs();
  ShowDueFrame();
}

std::string WindowBackend::PollKey() {
  PumpEvents();
  if (keys_.empty() && !Ending()) {
    // What is due now is done before the sleep, which may last until the next event.
    DoWhatIsDue();
    WindowEvent event;
    if (host_->NextEvent(event, PollWaitMs())) {
      HandleEvent(event);
      PumpEvents();
    }
  }
  DoWhatIsDue();
  return TakeKey();
}

std::string WindowBackend::WaitKey() {
  for (;;) {
    PumpEvents();
    ShowDueFrame();
    EndNoticeWhenDue();
    if (Ending() || !keys_.empty()) return TakeKey();
    SaveSettingsWhenDue();
    OpenAudioWhenIdle();
    CloseAudioWhenQuiet();
    WindowEvent event;
    if (host_->NextEvent(event, MsUntilDue())) HandleEvent(event);
  }
}

void WindowBackend::Attend() {
  const std::uint64_t now = host_->NowMs();
  if (now - lastAttendMs_ < kAttendIntervalMs) return;
  lastAttendMs_ = now;
  lastActivityMs_ = now;
  PumpEvents();
  ShowDueFrame();
  EndNoticeWhenDue();
  if (Ending()) throw ProgramEnd{false};
}

bool WindowBackend::ShiftHeld() {
  PumpEvents();
  return host_->ShiftHeld();
}

void WindowBackend::Tone(double frequencyHz, double durationTicks) {
  OpenAudio();
  if (!audioOpen_ || !(durationTicks > 0)) return;
  host_->QueueTone(frequencyHz, durationTicks);
  // The tones play one after another: this one ends after those before it.
  const double ms = std::min(durationTicks / kTicksPerSecond, 3600.0) * 1000.0;
  quietFromMs_ = std::max(quietFromMs_, host_->NowMs()) + static_cast<std::uint64_t>(ms);
}

void WindowBackend::SetTitle(const std::string& title) {
  title_ = title;
  if (noticeUntilMs_ == 0) host_->SetTitle(title_);
}

void WindowBackend::SetStatus(const StatusView& status) {
  if (!TakeStatus(decor_.status, status)) return;
  if (!frameShown_) {
    host_->SetDecor(decor_);  // drawn with the first frame
    return;
  }
  decorPending_ = true;
}

void WindowBackend::ShowDecor() {
  host_->SetDecor(decor_);
  decorPending_ = false;
  redrawNeeded_ = true;
}

void WindowBackend::SettingsChanged() {
  settingsDueMs_ = std::max<std::uint64_t>(host_->NowMs() + kSettingsDelayMs, 1);
}

void WindowBackend::SaveSettingsWhenDue() {
  if (settingsDueMs_ == 0 || host_->NowMs() < settingsDueMs_) return;
  settingsDueMs_ = 0;
  settingsFile_.Save(settings_);
}

void WindowBackend::ShowNotice(const std::string& notice) {
  host_->SetTitle(notice);
  noticeUntilMs_ = std::max<std::uint64_t>(host_->NowMs() + kNoticeMs, 1);
}

void WindowBackend::EndNoticeWhenDue() {
  if (noticeUntilMs_ == 0 || host_->NowMs() < noticeUntilMs_) return;
  noticeUntilMs_ = 0;
  host_->SetTitle(title_);
}

void WindowBackend::TakeScreenshot() {
  // A frame held back by the rate limit is what the program shows: take it.
  if (heldBack_ != nullptr) {
    UploadFrame(*heldBack_);
    heldBack_ = nullptr;
    redrawNeeded_ = true;
  }
  if (frame_.empty()) return;
  const ScreenshotResult result = WriteScreenshot(folder_, frameWidth_, frameHeight_, frame_);
  if (!result.complaint.empty()) std::fprintf(stderr, "%s\n", result.complaint.c_str());
  ShowNotice(result.notice);
}

void WindowBackend::PumpEvents() {
  WindowEvent event;
  while (host_->NextEvent(event, 0)) HandleEvent(event);
}

void WindowBackend::HandleEvent(const WindowEvent& event) {
  switch (event.kind) {
    case WindowEvent::Kind::kOther:
      break;
    case WindowEvent::Kind::kClose:
      quitRequested_ = true;
      break;
    case WindowEvent::Kind::kRedraw:
      redrawNeeded_ = true;
      break;
    case WindowEvent::Kind::kResized:
      redrawNeeded_ = true;
      // The strip's own resizing keeps the first size's rule unless the user chose one.
      if (!event.askedFor || settings_.windowSize) {
        settings_.windowSize = event.size;
        SettingsChanged();
      }
      break;
    case WindowEvent::Kind::kFrameLost:
      if (frameShown_) host_->UploadFrame(frame_, frameWidth_, frameHeight_);
      redrawNeeded_ = true;
      break;
    case WindowEvent::Kind::kKeyDown:
      HandleKeyDown(event.key, event.repeat);
      break;
    case WindowEvent::Kind::kText:
      if (swallowText_ || decor_.overlayShown) {
        swallowText_ = false;
        break;
      }
      for (std::string& key : KeysFromText(event.text)) QueueKey(std::move(key));
      break;
  }
}

bool WindowBackend::TakenByOverlay(const KeyPress& press, bool repeat) {
  if (repeat && !overlayKey_.empty() && press.name == overlayKey_) {
    swallowText_ = true;
    return true;
  }
  overlayKey_.clear();
  swallowText_ = false;
  // A press without a name (Shift, Ctrl) leaves the overlay: it may begin a key.
  if (!decor_.overlayShown || press.name.empty()) return false;
  decor_.overlayShown = false;
  ShowDecor();
  overlayKey_ = press.name;
  swallowText_ = true;
  return true;
}

void WindowBackend::HandleKeyDown(const KeyPress& press, bool repeat) {
  if (TakenByOverlay(press, repeat)) return;
  switch (WindowKeyOf(press)) {
    case WindowKey::kFullScreen:
      if (!repeat) {
        host_->ToggleFullscreen();
        redrawNeeded_ = true;
      }
      break;
    case WindowKey::kScreenshot:
      if (!repeat) TakeScreenshot();
      break;
    case WindowKey::kStrip:
      if (!repeat) {
        decor_.stripShown = !decor_.stripShown;
        ShowDecor();
        host_->FitStrip(decor_.stripShown);
        settings_.stripShown = decor_.stripShown;
        SettingsChanged();
      }
      break;
    case WindowKey::kKeyOverlay:
      if (!repeat) {
        decor_.overlayShown = true;
        ShowDecor();
        overlayKey_ = press.name;  // held on, it leaves the overlay up
      }
      break;
    case WindowKey::kNone:
      QueueKey(KeyFromPress(press));
      break;
  }
}

void WindowBackend::QueueKey(std::string key) {
  if (key.empty() || keys_.size() >= kMaxQueuedKeys) return;
  keys_.push_back(std::move(key));
  lastKeyMs_ = lastActivityMs_ = host_->NowMs();
}

std::string WindowBackend::TakeKey() {
  if (Ending()) throw ProgramEnd{false};
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  lastActivityMs_ = host_->NowMs();
  return key;
}

void WindowBackend::ShowDueFrame() {
  const std::uint64_t now = host_->NowMs();
  const bool due = !frameShown_ || now - lastDrawMs_ >= kFrameIntervalMs;
  if (heldBack_ != nullptr && due) {
    UploadFrame(*heldBack_);
    heldBack_ = nullptr;
    redrawNeeded_ = true;
  }
  if (decorPending_ && due) {
    host_->SetDecor(decor_);
    decorPending_ = false;
    if (decor_.stripShown || decor_.overlayShown) redrawNeeded_ = true;
  }
  if (redrawNeeded_) {
    host_->Draw();
    redrawNeeded_ = false;
    lastDrawMs_ = now;
  }
}

int WindowBackend::MsUntilDue() const {
  const std::uint64_t now = host_->NowMs();
  const auto until = [now](std::uint64_t due) {
    return due <= now ? 0 : static_cast<int>(std::min<std::uint64_t>(due - now, kNoticeMs));
  };
  int longest = kWaitForever;
  if (heldBack_ != nullptr || decorPending_) {
    longest = frameShown_ ? until(lastDrawMs_ + kFrameIntervalMs) : 0;
  }
  if (noticeUntilMs_ != 0) longest = Shorter(longest, until(noticeUntilMs_));
  if (settingsDueMs_ != 0) longest = Shorter(longest, until(settingsDueMs_));
  if (audioOpen_) longest = Shorter(longest, until(quietFromMs_ + kQuietSpeakerMs));
  return longest;
}

int WindowBackend::PollWaitMs() const {
  const std::uint64_t now = host_->NowMs();
  int longest = kWaitForever;
  if (now - lastKeyMs_ < kKeysComingMs) {
    longest = kBusyPollWaitMs;
  } else if (now - lastActivityMs_ < kSettlingMs) {
    longest = kSettlingPollWaitMs;
  }
  return Shorter(longest, MsUntilDue());
}

void WindowBackend::UploadFrame(const AdapterState& adapter) {
  const int width = adapter.geometry.width;
  const int height = adapter.geometry.height;
  frameShown_ = true;
  shownSerial_ = adapter.frameSerial;
  frameWidth_ = width;
  frameHeight_ = height;
  if (width <= 0 || height <= 0) {
    frame_.clear();
  } else {
    frame_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    RenderRgb(adapter, frame_.data());  // every pixel
  }
  host_->UploadFrame(frame_, width, height);
}

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(std::unique_ptr<WindowHost> host,
                                           std::filesystem::path folder, SettingsFile settings) {
  return std::make_unique<WindowBackend>(std::move(host), std::move(folder), std::move(settings));
}

}  // namespace vellamor
