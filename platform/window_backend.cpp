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
constexpr std::uint64_t kIdleAfterMs = 250;     // no key for this long: polls sleep longer
constexpr int kBusyPollWaitMs = 1;
constexpr int kIdlePollWaitMs = 50;
constexpr int kKeyWaitSliceMs = 50;
constexpr std::size_t kMaxQueuedKeys = 1024;
constexpr std::uint64_t kNoticeMs = 2000;  // how long the title names a screenshot

class WindowBackend final : public Backend {
 public:
  WindowBackend(std::unique_ptr<WindowHost> host, std::filesystem::path folder)
      : host_(std::move(host)), folder_(std::move(folder)) {}

  void Present(const AdapterState& adapter) override;
  std::string PollKey() override;
  std::string WaitKey() override;
  bool ShiftHeld() override;
  void Tone(double frequencyHz, double durationTicks) override;
  void Bell() override { Tone(kBellHz, kBellTicks); }
  void SetTitle(const std::string& title) override;
  bool CloseRequested() const override { return Ending(); }

 private:
  bool Ending() const { return quitRequested_ || ReceivedEndSignal() != 0; }
  void OpenAudio();
  // Opens the speaker once the first frame shows and no key is waiting.
  void OpenAudioWhenIdle();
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
  int MsUntilFrameDue() const;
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
  bool quitRequested_ = false;

  std::string title_ = "Vellamor";
  std::uint64_t noticeUntilMs_ = 0;  // 0: the title shows title_

  bool audioTried_ = false;
  bool audioOpen_ = false;
};

void WindowBackend::OpenAudio() {
  if (audioTried_) return;
  audioTried_ = true;
  audioOpen_ = host_->OpenAudio();
  if (!audioOpen_) std::fputs("vellamor: no sound device; running silent\n", stderr);
}

void WindowBackend::OpenAudioWhenIdle() {
  if (!audioTried_ && frameShown_ && heldBack_ == nullptr && keys_.empty()) OpenAudio();
}

void WindowBackend::Present(const AdapterState& adapter) {
  const bool changed = !frameShown_ || adapter.frameSerial != shownSerial_ ||
                       adapter.geometry.width != frameWidth_ ||
                       adapter.geometry.height != frameHeight_;
  heldBack_ = changed ? &adapter : nullptr;
  ShowDueFrame();
}

std::string WindowBackend::PollKey() {
  PumpEvents();
  if (keys_.empty() && !Ending()) {
    const bool idle = host_->NowMs() - lastKeyMs_ >= kIdleAfterMs;
    const int waitMs = std::min(idle ? kIdlePollWaitMs : kBusyPollWaitMs, MsUntilFrameDue());
    WindowEvent event;
    if (host_->NextEvent(event, waitMs)) {
      HandleEvent(event);
      PumpEvents();
    }
  }
  ShowDueFrame();
  EndNoticeWhenDue();
  OpenAudioWhenIdle();
  return TakeKey();
}

std::string WindowBackend::WaitKey() {
  for (;;) {
    PumpEvents();
    ShowDueFrame();
    EndNoticeWhenDue();
    if (Ending() || !keys_.empty()) return TakeKey();
    OpenAudioWhenIdle();
    WindowEvent event;
    if (host_->NextEvent(event, std::min(kKeyWaitSliceMs, MsUntilFrameDue()))) HandleEvent(event);
  }
}

bool WindowBackend::ShiftHeld() {
  PumpEvents();
  return host_->ShiftHeld();
}

void WindowBackend::Tone(double frequencyHz, double durationTicks) {
  OpenAudio();
  if (audioOpen_ && durationTicks > 0) host_->QueueTone(frequencyHz, durationTicks);
}

void WindowBackend::SetTitle(const std::string& title) {
  title_ = title;
  if (noticeUntilMs_ == 0) host_->SetTitle(title_);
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
    case WindowEvent::Kind::kFrameLost:
      if (frameShown_) host_->UploadFrame(frame_, frameWidth_, frameHeight_);
      redrawNeeded_ = true;
      break;
    case WindowEvent::Kind::kKeyDown:
      HandleKeyDown(event.key, event.repeat);
      break;
    case WindowEvent::Kind::kText:
      for (std::string& key : KeysFromText(event.text)) QueueKey(std::move(key));
      break;
  }
}

void WindowBackend::HandleKeyDown(const KeyPress& press, bool repeat) {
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
    case WindowKey::kNone:
      QueueKey(KeyFromPress(press));
      break;
  }
}

void WindowBackend::QueueKey(std::string key) {
  if (key.empty() || keys_.size() >= kMaxQueuedKeys) return;
  keys_.push_back(std::move(key));
  lastKeyMs_ = host_->NowMs();
}

std::string WindowBackend::TakeKey() {
  if (Ending()) throw ProgramEnd{false};
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void WindowBackend::ShowDueFrame() {
  const std::uint64_t now = host_->NowMs();
  if (heldBack_ != nullptr && (!frameShown_ || now - lastDrawMs_ >= kFrameIntervalMs)) {
    UploadFrame(*heldBack_);
    heldBack_ = nullptr;
    redrawNeeded_ = true;
  }
  if (redrawNeeded_) {
    host_->Draw();
    redrawNeeded_ = false;
    lastDrawMs_ = now;
  }
}

int WindowBackend::MsUntilFrameDue() const {
  if (heldBack_ == nullptr) return kKeyWaitSliceMs;
  const std::uint64_t elapsed = host_->NowMs() - lastDrawMs_;
  return elapsed >= kFrameIntervalMs ? 0 : static_cast<int>(kFrameIntervalMs - elapsed);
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
    frame_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    RenderRgb(adapter, frame_.data());
  }
  host_->UploadFrame(frame_, width, height);
}

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend(std::unique_ptr<WindowHost> host,
                                           std::filesystem::path folder) {
  return std::make_unique<WindowBackend>(std::move(host), std::move(folder));
}

}  // namespace vellamor
