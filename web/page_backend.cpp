#include "web/page_backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/settings.h"
#include "platform/tone_queue.h"
#include "platform/window_backend.h"
#include "web/page_functions.h"
#include "web/status_json.h"

namespace vellamor {
namespace {

constexpr std::size_t kMostQueuedEvents = 4096;
// A poll with events waiting lets the browser draw this often.
constexpr double kYieldIntervalMs = 16;

// The number of characters of UTF-8 text.
std::size_t CharacterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// The name of a key from its old key code, for an event that came without a name (a
// script's event that gives only the code).
std::string NameOfKeyCode(unsigned long code) {
  struct Named {
    unsigned long code;
    const char* name;
  };
  static constexpr Named kNames[] = {
      {8, "Backspace"},   {9, "Tab"},        {13, "Enter"},  {27, "Escape"},    {33, "PageUp"},
      {34, "PageDown"},   {35, "End"},       {36, "Home"},   {37, "ArrowLeft"}, {38, "ArrowUp"},
      {39, "ArrowRight"}, {40, "ArrowDown"}, {45, "Insert"}, {46, "Delete"},
  };
  for (const Named& named : kNames) {
    if (named.code == code) return named.name;
  }
  if (code >= 112 && code <= 123) return "F" + std::to_string(code - 111);
  return "";
}

// The UTF-8 of a character code.
std::string Utf8Of(unsigned long code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x110000) {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

class PageHost final : public WindowHost {
 public:
  explicit PageHost(std::function<void()> hidden);
  ~PageHost() override;
  PageHost(const PageHost&) = delete;
  PageHost& operator=(const PageHost&) = delete;

  std::uint64_t NowMs() override { return static_cast<std::uint64_t>(emscripten_get_now()); }
  bool NextEvent(WindowEvent& event, int timeoutMs) override;
  void UploadFrame(std::span<const std::uint32_t> rgb, int width, int height) override;
  void SetDecor(const WindowDecor& decor) override;
  void Draw() override;
  void FitStrip(bool) override {}  // the page lays the strip out itself
  void SetTitle(const std::string& title) override { vellamor_page_title(title.c_str()); }
  void ToggleFullscreen() override { vellamor_page_fullscreen(); }
  bool ShiftHeld() override { return shiftHeld_; }
  bool OpenAudio() override { return vellamor_page_open_audio() != 0; }
  void CloseAudio() override { vellamor_page_close_audio(); }
  void QueueTone(double frequencyHz, double durationTicks) override {
    vellamor_page_tone(frequencyHz, durationTicks / kTicksPerSecond);
  }

  // What the backend was last asked to show: a frame of the adapter and a status.
  void Presented(const AdapterState& adapter) {
    presented_ = {adapter.frameSerial, adapter.geometry.width, adapter.geometry.height, true};
  }
  void StatusAsked(const StatusView& status) { statusAsked_ = status; }
  // The program asks for a key: the next key press may go to the backend, and only
  // until the answer may the host sleep or yield (a long drawing's Attend and
  // ShiftHeld never do).
  void KeyCallBegins() {
    gateClosed_ = false;
    inKeyCall_ = true;
  }
  void KeyCallEnds() { inKeyCall_ = false; }

 private:
  struct FrameMark {
    std::uint64_t serial = 0;
    int width = 0;
    int height = 0;
    bool set = false;
    bool operator==(const FrameMark&) const = default;
  };
  struct QueuedEvent {
    WindowEvent event;
    bool shift = false;      // Shift held when it came
    bool endsPress = false;  // the last event of a key press
  };

  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* key, void* self);
  static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* change, void* self);
  static const char* OnUnload(int type, const void* reserved, void* self);
  bool TakeKey(int type, const EmscriptenKeyboardEvent& key);
  // A character that came only as a keypress (its key down had no name).
  bool TakeCharacter(const EmscriptenKeyboardEvent& key);
  void Queue(WindowEvent event, bool shift, bool endsPress);
  // Whether all the program asked to show is on the page.
  bool AllShown() const;

  std::function<void()> hidden_;
  std::deque<QueuedEvent> events_;
  bool shiftHeld_ = false;
  // A key press has gone to the backend since the program last asked for a key: the
  // events after it wait, so that Shift is as it was with that key (a burst of
  // presses and releases queued during a long drawing is taken a press at a time).
  bool gateClosed_ = false;
  bool inKeyCall_ = false;
  bool downTyped_ = false;  // the last key down gave its character: its keypress is none
  std::span<const std::uint32_t> frame_;
  int width_ = 0;
  int height_ = 0;
  bool frameDrawn_ = true;
  std::vector<std::uint32_t> rgba_;  // the frame in the canvas's byte order
  WindowDecor decor_;
  std::string decorJson_;
  FrameMark presented_;
  FrameMark uploaded_;
  StatusView statusAsked_;
  double lastYieldMs_ = 0;
  bool drawnSinceYield_ = false;
};

PageHost::PageHost(std::function<void()> hidden) : hidden_(std::move(hidden)) {
  const char* page = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
  emscripten_set_keydown_callback(page, this, true, OnKey);
  emscripten_set_keyup_callback(page, this, true, OnKey);
  emscripten_set_keypress_callback(page, this, true, OnKey);
  emscripten_set_visibilitychange_callback(this, true, OnVisibility);
  emscripten_set_beforeunload_callback(this, OnUnload);
  lastYieldMs_ = emscripten_get_now();
}

PageHost::~PageHost() {
  emscripten_html5_remove_all_event_listeners();
}

EM_BOOL PageHost::OnKey(int type, const EmscriptenKeyboardEvent* key, void* self) {
  return static_cast<PageHost*>(self)->TakeKey(type, *key) ? EM_TRUE : EM_FALSE;
}

EM_BOOL PageHost::OnVisibility(int, const EmscriptenVisibilityChangeEvent* change, void* self) {
  if (change->hidden) {
    auto& host = *static_cast<PageHost*>(self);
    if (host.hidden_) host.hidden_();
  }
  return EM_FALSE;
}

const char* PageHost::OnUnload(int, const void*, void* self) {
  auto& host = *static_cast<PageHost*>(self);
  if (host.hidden_) host.hidden_();
  return nullptr;  // no question to the user: the picture is kept
}

// Returns whether the browser is to leave the press alone (preventDefault).
bool PageHost::TakeKey(int type, const EmscriptenKeyboardEvent& key) {
  if (key.metaKey) return false;  // the system's and the browser's
  if (type == EMSCRIPTEN_EVENT_KEYPRESS) return TakeCharacter(key);
  std::string name = key.key;
  if (name.empty() || name == "Unidentified") name = NameOfKeyCode(key.keyCode);
  if (type == EMSCRIPTEN_EVENT_KEYUP) {
    if (name == "Shift") Queue({}, false, false);
    return false;
  }
  downTyped_ = false;
  if (name.empty() || name == "Shift" || name == "Control" || name == "Alt" || name == "AltGraph" ||
      name == "CapsLock" || name == "NumLock" || name == "Meta" || name == "Dead") {
    if (name == "Shift") Queue({}, true, false);
    return false;
  }
  KeyPress press;
  press.name = name;
  press.location =
      key.location == DOM_KEY_LOCATION_NUMPAD ? KeyLocation::kNumpad : KeyLocation::kStandard;
  press.ctrl = key.ctrlKey;
  press.alt = key.altKey;
  press.shift = key.shiftKey;
  // Without Num Lock the browser names the keypad's keys as cursor keys itself.
  press.numLock = press.location == KeyLocation::kNumpad;
  if (!key.repeat && WindowKeyOf(press) == WindowKey::kScreenshot) {
    vellamor_page_screenshot();
    return true;
  }
  // One character typed: text under the user's layout; Ctrl with Alt is AltGr.
  const bool typed = CharacterCount(name) == 1 && press.ctrl == press.alt;
  const bool pressGives = !KeyFromPress(press).empty() || WindowKeyOf(press) != WindowKey::kNone;
  if (!typed && !pressGives) return false;
  // A key press is a user's gesture: the speaker may start now.
  vellamor_page_gesture();
  WindowEvent down;
  down.kind = WindowEvent::Kind::kKeyDown;
  down.key = press;
  down.repeat = key.repeat;
  Queue(std::move(down), key.shiftKey, !typed);
  if (typed) {
    WindowEvent text;
    text.kind = WindowEvent::Kind::kText;
    text.text = name;
    Queue(std::move(text), key.shiftKey, true);
    downTyped_ = true;
  }
  return true;
}

bool PageHost::TakeCharacter(const EmscriptenKeyboardEvent& key) {
  if (downTyped_) {
    downTyped_ = false;
    return true;
  }
  const unsigned long code = key.charCode;
  if (code < 32) {
    const std::string name = NameOfKeyCode(code);
    if (name.empty()) return false;
    vellamor_page_gesture();
    WindowEvent down;
    down.kind = WindowEvent::Kind::kKeyDown;
    down.key.name = name;
    Queue(std::move(down), key.shiftKey, true);
    return true;
  }
  if (key.ctrlKey != key.altKey) return false;
  vellamor_page_gesture();
  WindowEvent text;
  text.kind = WindowEvent::Kind::kText;
  text.text = Utf8Of(code);
  Queue(std::move(text), key.shiftKey, true);
  return true;
}

void PageHost::Queue(WindowEvent event, bool shift, bool endsPress) {
  if (events_.size() < kMostQueuedEvents) events_.push_back({std::move(event), shift, endsPress});
  vellamor_page_wake();
}

bool PageHost::AllShown() const {
  return events_.empty() && uploaded_ == presented_ && frameDrawn_ && statusAsked_ == decor_.status;
}

bool PageHost::NextEvent(WindowEvent& event, int timeoutMs) {
  if (timeoutMs != 0) gateClosed_ = false;  // the backend would sleep: no key is waiting
  if (!inKeyCall_) {
    // Attend or ShiftHeld: only what is queued.
  } else if (events_.empty()) {
    if (timeoutMs != 0) {
      vellamor_page_sleep(timeoutMs, AllShown() ? 1 : 0);
      lastYieldMs_ = emscripten_get_now();
      drawnSinceYield_ = false;
    }
  } else if (drawnSinceYield_ && emscripten_get_now() - lastYieldMs_ >= kYieldIntervalMs) {
    vellamor_page_yield();
    lastYieldMs_ = emscripten_get_now();
    drawnSinceYield_ = false;
  }
  if (events_.empty() || gateClosed_) return false;
  event = std::move(events_.front().event);
  shiftHeld_ = events_.front().shift;
  gateClosed_ = events_.front().endsPress;
  events_.pop_front();
  return true;
}

void PageHost::UploadFrame(std::span<const std::uint32_t> rgb, int width, int height) {
  frame_ = rgb;
  width_ = width;
  height_ = height;
  frameDrawn_ = false;
  uploaded_ = presented_;
}

void PageHost::SetDecor(const WindowDecor& decor) {
  if (decor == decor_ && !decorJson_.empty()) return;
  decor_ = decor;
  decorJson_ = DecorJson(decor);
  vellamor_page_decor(decorJson_.c_str());
}

void PageHost::Draw() {
  if (frameDrawn_) return;
  frameDrawn_ = true;
  drawnSinceYield_ = true;
  if (width_ <= 0 || height_ <= 0) {
    vellamor_page_draw(nullptr, 0, 0);
    return;
  }
  rgba_.resize(frame_.size());
  for (std::size_t i = 0; i < frame_.size(); ++i) {
    const std::uint32_t rgb = frame_[i];
    // Bytes R, G, B, A in memory, little-endian.
    rgba_[i] = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  }
  vellamor_page_draw(rgba_.data(), width_, height_);
}

// The window backend, telling the host what it was asked to show, so that the host
// knows when all of it is on the page.
class PageBackend final : public Backend {
 public:
  PageBackend(PageHost& host, std::unique_ptr<Backend> inner)
      : host_(host), inner_(std::move(inner)) {}

  void Present(const AdapterState& adapter) override {
    host_.Presented(adapter);
    inner_->Present(adapter);
  }
  std::string PollKey() override {
    const KeyCall call(host_);
    return inner_->PollKey();
  }
  std::string WaitKey() override {
    const KeyCall call(host_);
    return inner_->WaitKey();
  }
  // Long drawing goes on to its end: the page has no close to notice during it, and
  // the frame shows at the next poll.
  void Attend() override {}
  // Shift as it was with the last key press taken (the events after it wait).
  bool ShiftHeld() override { return host_.ShiftHeld(); }
  void Tone(double frequencyHz, double durationTicks) override {
    inner_->Tone(frequencyHz, durationTicks);
  }
  void Bell() override { inner_->Bell(); }
  void SetTitle(const std::string& title) override { inner_->SetTitle(title); }
  void SetStatus(const StatusView& status) override {
    host_.StatusAsked(status);
    inner_->SetStatus(status);
  }
  void Notify(const std::string& notice) override { inner_->Notify(notice); }
  bool FirstStart() const override { return inner_->FirstStart(); }
  bool CloseRequested() const override { return inner_->CloseRequested(); }

 private:
  struct KeyCall {
    explicit KeyCall(PageHost& host) : host_(host) { host_.KeyCallBegins(); }
    ~KeyCall() { host_.KeyCallEnds(); }
    KeyCall(const KeyCall&) = delete;
    KeyCall& operator=(const KeyCall&) = delete;
    PageHost& host_;
  };

  PageHost& host_;
  std::unique_ptr<Backend> inner_;
};

}  // namespace

std::unique_ptr<Backend> MakePageBackend(const std::filesystem::path& folder,
                                         std::function<void()> hidden) {
  auto host = std::make_unique<PageHost>(std::move(hidden));
  PageHost& pageHost = *host;
  auto inner = MakeWindowBackend(std::move(host), folder, SettingsFile::OfEnvironment());
  return std::make_unique<PageBackend>(pageHost, std::move(inner));
}

}  // namespace vellamor
