// The SDL2 backend: the window, keyboard and speaker of the emulated machine.
//
// Window. It opens at the largest 4:3 size that fits comfortably on the desktop
// (about 80 % of its usable height; a whole multiple of 640 x 480 when one comes
// close). With no display to open it on, the backend says why and the program ends.
// The renderer is SDL's software renderer drawing into the window's own frame
// buffer unless SDL_RENDER_DRIVER asks for another: it starts in a few milliseconds
// where a GPU context takes a tenth of a second or more, and the frames are small.
//
// Frames. Present turns the adapter's attributes into RGB (RenderRgb) only when
// frameSerial has changed, and at most about 60 times a second, into a streaming
// texture of the mode's own size. That texture is scaled by a whole factor in each
// direction with nearest sampling into a render-target texture, which is then drawn
// with linear filtering into the largest 4:3 rectangle of the window, black bars
// beside it ("sharp" scaling): every pixel of the picture has the same size and only
// its edges are soft, and 320 x 200 pixels are 1.2 times as tall as wide, as on the
// monitors of the day. A change held back by the rate limit is
// shown by the next poll or wait once it is due; an exposed or resized window shows
// the last frame again. Alt+Enter switches full screen on and off.
//
// Keys. Printable characters come from text input, so the user's layout and Shift
// apply; they are mapped to code page 437. Control keys, Ctrl+letter and the
// extended keys come from key presses. Both arrive in one queue in the order typed.
// A poll that finds no key sleeps in the event wait, 1 ms while keys come, up to
// 50 ms once none has come for a while; any event ends the sleep, so a key is taken
// at once. Key waits sleep in slices of 50 ms. Between sleeps the backend looks at
// the end-signal flag, and ends the program as a closed window does.
//
// Screenshots. Ctrl+F5 never reaches the program: it writes the frame the window
// shows, at the adapter's own resolution, as vellamor-NNNN.png (the next free number
// from 0001) into the working folder, and the title names the file for two seconds.
//
// Sound. Tones are queued for the audio callback, which plays them in order as
// square waves. The audio device opens once the first frame is on the screen, at
// the first idle moment (or at the first tone, if that comes sooner), so it does not
// hold up the window. The sound libraries' own complaints are kept off the terminal
// while it opens; without a device one line says so and the program runs silent.
#define SDL_MAIN_HANDLED
#include "platform/sdl_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/end_signals.h"
#include "platform/errors.h"
#include "platform/file_access.h"
#include "platform/keys.h"
#include "platform/palette_tables.h"
#include "platform/png_file.h"
#include "platform/render_rgb.h"

namespace vellamor {
namespace {

constexpr int kFallbackWindowWidth = 960;
constexpr int kFallbackWindowHeight = 720;
constexpr int kMinimumWindowHeight = 240;
constexpr Uint64 kFrameIntervalMs = 16;  // about 60 frames a second
constexpr Uint64 kIdleAfterMs = 250;     // no key for this long: polls sleep longer
constexpr int kBusyPollWaitMs = 1;
constexpr int kIdlePollWaitMs = 50;
constexpr int kKeyWaitSliceMs = 50;
constexpr std::size_t kMaxQueuedKeys = 1024;
constexpr Uint64 kNoticeMs = 2000;  // how long the title names a screenshot
constexpr int kMostScreenshots = 9999;

constexpr double kTicksPerSecond = 18.2;
constexpr double kBellHz = 800.0;
constexpr double kBellSeconds = 0.25;
constexpr int kSampleRate = 44100;
constexpr int kAudioBufferSamples = 1024;
constexpr std::int16_t kToneAmplitude = 3000;
constexpr std::size_t kMaxQueuedTones = 4096;

// The key string of a key press, or "" for keys that arrive as text input (or
// mean nothing to the program).
std::string KeyFromKeyDown(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  const bool numLock = (key.mod & KMOD_NUM) != 0;
  const SDL_Keycode sym = key.sym;
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return FunctionKey(1 + (sym - SDLK_F1));
  if (ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z) {
    return std::string(1, static_cast<char>(sym - SDLK_a + 1));
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyString(Key::kEnter);
    case SDLK_ESCAPE:
      return KeyString(Key::kEscape);
    case SDLK_BACKSPACE:
      return KeyString(Key::kBackspace);
    case SDLK_TAB:
      return KeyString(Key::kTab);
    case SDLK_UP:
      return KeyString(Key::kUp);
    case SDLK_DOWN:
      return KeyString(Key::kDown);
    case SDLK_LEFT:
      return KeyString(Key::kLeft);
    case SDLK_RIGHT:
      return KeyString(Key::kRight);
    case SDLK_PAGEUP:
      return KeyString(Key::kPageUp);
    case SDLK_PAGEDOWN:
      return KeyString(Key::kPageDown);
    case SDLK_HOME:
      return KeyString(Key::kHome);
    case SDLK_END:
      return KeyString(Key::kEnd);
    case SDLK_INSERT:
      return KeyString(Key::kInsert);
    case SDLK_DELETE:
      return KeyString(Key::kDelete);
    case SDLK_F11:
      return KeyString(Key::kF11);
    case SDLK_F12:
      return KeyString(Key::kF12);
    default:
      break;
  }
  // Without Num Lock the keypad is a second set of cursor keys; with it, its digits
  // arrive as text.
  if (!numLock) {
    switch (sym) {
      case SDLK_KP_8:
        return KeyString(Key::kUp);
      case SDLK_KP_2:
        return KeyString(Key::kDown);
      case SDLK_KP_4:
        return KeyString(Key::kLeft);
      case SDLK_KP_6:
        return KeyString(Key::kRight);
      case SDLK_KP_9:
        return KeyString(Key::kPageUp);
      case SDLK_KP_3:
        return KeyString(Key::kPageDown);
      case SDLK_KP_7:
        return KeyString(Key::kHome);
      case SDLK_KP_1:
        return KeyString(Key::kEnd);
      case SDLK_KP_0:
        return KeyString(Key::kInsert);
      case SDLK_KP_PERIOD:
        return KeyString(Key::kDelete);
      default:
        break;
    }
  }
  return "";
}

// The largest 4:3 rectangle centred in an output of the given size.
SDL_Rect LetterboxRect(int outputWidth, int outputHeight) {
  int width = outputWidth;
  int height = outputHeight;
  if (static_cast<long>(width) * 3 > static_cast<long>(height) * 4) {
    width = height * 4 / 3;
  } else {
    height = width * 3 / 4;
  }
  return SDL_Rect{(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

// The window's first size: the largest 4:3 rectangle within about 80 % of the
// desktop's usable height (and 90 % of its width), a whole multiple of 640 x 480
// when one is at least 85 % of that.
void InitialWindowSize(int& width, int& height) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    width = kFallbackWindowWidth;
    height = kFallbackWindowHeight;
    return;
  }
  int h = std::min(usable.h * 8 / 10, usable.w * 9 / 10 * 3 / 4);
  h -= h % 3;  // so that the width, h * 4 / 3, is whole
  const int whole = h / 480;
  if (whole >= 1 && whole * 480 * 100 >= h * 85) h = whole * 480;
  height = std::max(h, kMinimumWindowHeight);
  width = height * 4 / 3;
}

// Why no window could be opened, in a few words.
std::string NoWindowReason(const char* sdlError) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool hasDisplay = display != nullptr && *display != 0;
  const bool hasWayland = wayland != nullptr && *wayland != 0;
  if (!hasDisplay && !hasWayland) {
    return "no display to open it on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  }
  if (sdlError != nullptr && *sdlError != 0) return sdlError;
  return std::string("cannot reach the display ") + (hasDisplay ? display : wayland);
}

// Runs open with standard error sent to /dev/null: the ALSA and PulseAudio client
// libraries print their failures there themselves.
template <typename Open>
void WithoutStandardError(Open open) {
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
  open();
  std::fflush(stderr);
  if (saved >= 0 && null >= 0) ::dup2(saved, STDERR_FILENO);
  if (null >= 0) ::close(null);
  if (saved >= 0) ::close(saved);
}

// Square-wave tones played one after another by the audio callback. Guarded by the
// audio device lock.
struct ToneQueue {
  struct Note {
    double frequencyHz = 0;
    std::int64_t samplesLeft = 0;
  };
  std::deque<Note> notes;
  double phase = 0;  // fraction of the current wave period
  int sampleRate = kSampleRate;

  void Fill(std::int16_t* out, int count) {
    for (int i = 0; i < count; ++i) {
      while (!notes.empty() && notes.front().samplesLeft <= 0) notes.pop_front();
      if (notes.empty()) {
        std::fill(out + i, out + count, std::int16_t{0});
        phase = 0;
        return;
      }
      Note& note = notes.front();
      --note.samplesLeft;
      // Frequencies outside hearing (a "silent" tone) are rests.
      if (!(note.frequencyHz >= 20.0 && note.frequencyHz <= 20000.0)) {
        out[i] = 0;
        continue;
      }
      phase += note.frequencyHz / sampleRate;
      phase -= std::floor(phase);
      out[i] = phase < 0.5 ? kToneAmplitude : static_cast<std::int16_t>(-kToneAmplitude);
    }
  }
};

void FillAudio(void* userdata, Uint8* stream, int length) {
  static_cast<ToneQueue*>(userdata)->Fill(reinterpret_cast<std::int16_t*>(stream),
                                          length / static_cast<int>(sizeof(std::int16_t)));
}

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(std::filesystem::path folder);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void Present(const AdapterState& adapter) override;
  std::string PollKey() override;
  std::string WaitKey() override;
  bool ShiftHeld() override;
  void Tone(double frequencyHz, double durationTicks) override;
  void Bell() override;
  void SetTitle(const std::string& title) override;
  bool CloseRequested() const override;

 private:
  bool Ending() const { return quitRequested_ || ReceivedEndSignal() != 0; }
  void OpenAudio();
  // Opens the audio device once the first frame shows and no key is waiting.
  void OpenAudioWhenIdle();
  void TakeScreenshot();
  void ShowNotice(const std::string& notice);
  void EndNoticeWhenDue();
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);
  void QueueKey(std::string key);
  void QueueText(const char* text);
  void ToggleFullscreen();
  std::string TakeKey();
  // Shows a held-back frame once it is due, and redraws after an expose.
  void ShowDueFrame();
  int MsUntilFrameDue() const;
  void UploadFrame(const AdapterState& adapter);
  void UploadTexture();
  // The frame scaled by whole factors for the target rectangle, or null when the
  // renderer cannot draw into textures.
  SDL_Texture* SharpTexture(const SDL_Rect& target);
  void Draw();

  std::filesystem::path folder_;  // where screenshots go
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool targetTextures_ = false;
  SDL_Texture* texture_ = nullptr;  // the frame at its own size
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  SDL_Texture* scaled_ = nullptr;  // the frame scaled by whole factors
  int scaledWidth_ = 0;
  int scaledHeight_ = 0;
  bool scaledStale_ = true;

  std::vector<std::uint32_t> frame_;  // the last presented screen, 0xRRGGBB
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  bool frameShown_ = false;
  std::uint64_t shownSerial_ = 0;
  // A changed adapter not yet shown because of the rate limit. It is the adapter
  // of the Present just before, which lives on across the following key calls.
  const AdapterState* heldBack_ = nullptr;
  bool redrawNeeded_ = false;
  Uint64 lastDrawMs_ = 0;

  std::deque<std::string> keys_;
  Uint64 lastKeyMs_ = 0;
  bool quitRequested_ = false;

  std::string title_ = "Vellamor";
  Uint64 noticeUntilMs_ = 0;  // 0: the title shows title_

  bool audioTried_ = false;
  SDL_AudioDeviceID audioDevice_ = 0;
  ToneQueue tones_;
};

SdlBackend::SdlBackend(std::filesystem::path folder) : folder_(std::move(folder)) {
  // Hints at normal priority: the environment's SDL_* variables still win.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // end_signals.h handles them
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The display libraries print their own complaints when they find no display.
  int started = -1;
  WithoutStandardError([&] { started = SDL_Init(SDL_INIT_VIDEO); });
  if (started != 0) {
    throw std::runtime_error("cannot open the window: " + NoWindowReason(SDL_GetError()));
  }
  // The drivers that draw nowhere are for those who ask for them by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
    SDL_Quit();
    throw std::runtime_error("cannot open the window: " + NoWindowReason(nullptr));
  }
  int width = 0;
  int height = 0;
  InitialWindowSize(width, height);
  window_ = SDL_CreateWindow("Vellamor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ != nullptr) {
    SDL_SetWindowMinimumSize(window_, kMinimumWindowHeight * 4 / 3, kMinimumWindowHeight);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    const std::string message = "cannot open the window: " + NoWindowReason(SDL_GetError());
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
    throw std::runtime_error(message);
  }
  SDL_RendererInfo info{};
  targetTextures_ =
      SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  SDL_StartTextInput();
  Draw();  // black until the program's first frame
}

// The backend lives until the program ends. The sound stops here; the window goes with
// the process, which the X server cleans up after. Destroying it here would race the
// wake-up messages that SDL sends to it on a second X connection while it waits for
// events: the server could take the destruction first, and the error that the wake-up
// then earns, read when SDL closes that connection, ends the program with status 1.
SdlBackend::~SdlBackend() {
  if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlBackend::OpenAudio() {
  if (audioTried_) return;
  audioTried_ = true;
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kAudioBufferSamples;
  wanted.callback = FillAudio;
  wanted.userdata = &tones_;
  SDL_AudioSpec obtained{};
  WithoutStandardError([&] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    audioDevice_ =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audioDevice_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  });
  if (audioDevice_ == 0) {
    std::fputs("vellamor: no sound device; running silent\n", stderr);
    return;
  }
  tones_.sampleRate = obtained.freq > 0 ? obtained.freq : kSampleRate;
  SDL_PauseAudioDevice(audioDevice_, 0);
}

void SdlBackend::OpenAudioWhenIdle() {
  if (!audioTried_ && frameShown_ && heldBack_ == nullptr && keys_.empty()) OpenAudio();
}

void SdlBackend::Present(const AdapterState& adapter) {
  const bool changed = !frameShown_ || adapter.frameSerial != shownSerial_ ||
                       adapter.geometry.width != frameWidth_ ||
                       adapter.geometry.height != frameHeight_;
  heldBack_ = changed ? &adapter : nullptr;
  ShowDueFrame();
}

std::string SdlBackend::PollKey() {
  PumpEvents();
  if (keys_.empty() && !Ending()) {
    const bool idle = SDL_GetTicks64() - lastKeyMs_ >= kIdleAfterMs;
    const int waitMs = std::min(idle ? kIdlePollWaitMs : kBusyPollWaitMs, MsUntilFrameDue());
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, waitMs) != 0) {
      HandleEvent(event);
      PumpEvents();
    }
  }
  ShowDueFrame();
  EndNoticeWhenDue();
  OpenAudioWhenIdle();
  return TakeKey();
}

std::string SdlBackend::WaitKey() {
  for (;;) {
    PumpEvents();
    ShowDueFrame();
    EndNoticeWhenDue();
    if (Ending() || !keys_.empty()) return TakeKey();
    OpenAudioWhenIdle();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, std::min(kKeyWaitSliceMs, MsUntilFrameDue())) != 0) {
      HandleEvent(event);
    }
  }
}

bool SdlBackend::ShiftHeld() {
  PumpEvents();
  return (SDL_GetModState() & KMOD_SHIFT) != 0;
}

void SdlBackend::Tone(double frequencyHz, double durationTicks) {
  OpenAudio();
  if (audioDevice_ == 0 || !(durationTicks > 0)) return;
  const double samples = durationTicks / kTicksPerSecond * tones_.sampleRate;
  if (!(samples >= 1)) return;
  const auto count = static_cast<std::int64_t>(std::min(samples, 3600.0 * tones_.sampleRate));
  SDL_LockAudioDevice(audioDevice_);
  if (tones_.notes.size() < kMaxQueuedTones) tones_.notes.push_back({frequencyHz, count});
  SDL_UnlockAudioDevice(audioDevice_);
}

void SdlBackend::Bell() {
  Tone(kBellHz, kBellSeconds * kTicksPerSecond);
}

void SdlBackend::SetTitle(const std::string& title) {
  title_ = title;
  if (noticeUntilMs_ == 0) SDL_SetWindowTitle(window_, title_.c_str());
}

bool SdlBackend::CloseRequested() const {
  return Ending();
}

void SdlBackend::ShowNotice(const std::string& notice) {
  SDL_SetWindowTitle(window_, notice.c_str());
  noticeUntilMs_ = std::max<Uint64>(SDL_GetTicks64() + kNoticeMs, 1);
}

void SdlBackend::EndNoticeWhenDue() {
  if (noticeUntilMs_ == 0 || SDL_GetTicks64() < noticeUntilMs_) return;
  noticeUntilMs_ = 0;
  SDL_SetWindowTitle(window_, title_.c_str());
}

void SdlBackend::TakeScreenshot() {
  // A frame held back by the rate limit is what the program shows: take it.
  if (heldBack_ != nullptr) {
    UploadFrame(*heldBack_);
    heldBack_ = nullptr;
    redrawNeeded_ = true;
  }
  if (frame_.empty()) return;
  std::string name;
  for (int number = 1; number <= kMostScreenshots && name.empty(); ++number) {
    char candidate[32];
    std::snprintf(candidate, sizeof candidate, "vellamor-%04d.png", number);
    if (!EntryExists(folder_ / candidate)) name = candidate;
  }
  if (name.empty()) {
    std::fputs("vellamor: no screenshot: vellamor-0001.png to vellamor-9999.png all exist\n",
               stderr);
    ShowNotice("Vellamor - no free screenshot name");
    return;
  }
  try {
    WriteRgbPng(folder_ / name, frameWidth_, frameHeight_, frame_);
  } catch (const BasicError& error) {
    std::fprintf(stderr, "vellamor: cannot write the screenshot %s (error %d)\n",
                 (folder_ / name).string().c_str(), error.code);
    ShowNotice("Vellamor - cannot write " + name);
    return;
  }
  ShowNotice("Vellamor - screenshot " + name);
}

void SdlBackend::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
}

void SdlBackend::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quitRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          redrawNeeded_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      scaledStale_ = true;
      redrawNeeded_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The texture's contents are gone with the device: make it again from the frame.
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
      texture_ = scaled_ = nullptr;
      textureWidth_ = textureHeight_ = scaledWidth_ = scaledHeight_ = 0;
      if (frameShown_) UploadTexture();
      redrawNeeded_ = true;
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0) {
        if (event.key.repeat == 0) ToggleFullscreen();
        break;
      }
      if (key.sym == SDLK_F5 && (key.mod & KMOD_CTRL) != 0) {
        if (event.key.repeat == 0) TakeScreenshot();
        break;
      }
      QueueKey(KeyFromKeyDown(key));
      break;
    }
    case SDL_TEXTINPUT:
      QueueText(event.text.text);
      break;
    default:
      break;
  }
}

void SdlBackend::QueueKey(std::string key) {
  if (key.empty() || keys_.size() >= kMaxQueuedKeys) return;
  keys_.push_back(std::move(key));
  lastKeyMs_ = SDL_GetTicks64();
}

// Typed characters as code page 437 keys; one that code page 437 lacks is no key.
void SdlBackend::QueueText(const char* text) {
  for (const char32_t c : DecodeUtf8(text)) {
    const std::uint8_t code = Cp437ByteOf(c);
    if (code != 0) QueueKey(std::string(1, static_cast<char>(code)));
  }
}

void SdlBackend::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redrawNeeded_ = true;
}

std::string SdlBackend::TakeKey() {
  if (Ending()) throw ProgramEnd{false};
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void SdlBackend::ShowDueFrame() {
  const Uint64 now = SDL_GetTicks64();
  if (heldBack_ != nullptr && (!frameShown_ || now - lastDrawMs_ >= kFrameIntervalMs)) {
    UploadFrame(*heldBack_);
    heldBack_ = nullptr;
    redrawNeeded_ = true;
  }
  if (redrawNeeded_) {
    Draw();
    redrawNeeded_ = false;
    lastDrawMs_ = now;
  }
}

int SdlBackend::MsUntilFrameDue() const {
  if (heldBack_ == nullptr) return kKeyWaitSliceMs;
  const Uint64 elapsed = SDL_GetTicks64() - lastDrawMs_;
  return elapsed >= kFrameIntervalMs ? 0 : static_cast<int>(kFrameIntervalMs - elapsed);
}

void SdlBackend::UploadFrame(const AdapterState& adapter) {
  const int width = adapter.geometry.width;
  const int height = adapter.geometry.height;
  frameShown_ = true;
  shownSerial_ = adapter.frameSerial;
  frameWidth_ = width;
  frameHeight_ = height;
  if (width <= 0 || height <= 0) {
    frame_.clear();
    return;
  }
  frame_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  RenderRgb(adapter, frame_.data());
  UploadTexture();
}

void SdlBackend::UploadTexture() {
  if (frameWidth_ <= 0 || frameHeight_ <= 0) return;
  if (texture_ == nullptr || textureWidth_ != frameWidth_ || textureHeight_ != frameHeight_) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 frameWidth_, frameHeight_);
    if (texture_ == nullptr) {
      textureWidth_ = textureHeight_ = 0;
      return;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    textureWidth_ = frameWidth_;
    textureHeight_ = frameHeight_;
  }
  SDL_UpdateTexture(texture_, nullptr, frame_.data(),
                    frameWidth_ * static_cast<int>(sizeof(std::uint32_t)));
  scaledStale_ = true;
}

SDL_Texture* SdlBackend::SharpTexture(const SDL_Rect& target) {
  if (!targetTextures_) return nullptr;
  // The smallest whole factor that reaches the target: the linear step then only
  // shrinks, by less than half, so a pixel's edge is soft over one screen pixel at
  // most and every pixel comes out the same size.
  const auto factor = [](int to, int from) { return std::max(1, (to + from - 1) / from); };
  const int width = frameWidth_ * factor(target.w, frameWidth_);
  const int height = frameHeight_ * factor(target.h, frameHeight_);
  if (scaled_ == nullptr || scaledWidth_ != width || scaledHeight_ != height) {
    if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width,
                                height);
    scaledWidth_ = scaledHeight_ = 0;
    if (scaled_ == nullptr) return nullptr;
    SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    scaledWidth_ = width;
    scaledHeight_ = height;
    scaledStale_ = true;
  }
  if (scaledStale_) {
    if (SDL_SetRenderTarget(renderer_, scaled_) != 0) return nullptr;
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    scaledStale_ = false;
  }
  return scaled_;
}

void SdlBackend::Draw() {
  SDL_Texture* source = nullptr;
  SDL_Rect target{};
  if (texture_ != nullptr && frameWidth_ > 0 && frameHeight_ > 0) {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    target = LetterboxRect(outputWidth, outputHeight);
    source = SharpTexture(target);
    if (source == nullptr) source = texture_;  // nearest scaling straight to the window
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (source != nullptr) SDL_RenderCopy(renderer_, source, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const std::filesystem::path& workingFolder) {
  return std::make_unique<SdlBackend>(workingFolder);
}

}  // namespace vellamor
