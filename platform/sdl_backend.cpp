// The SDL2 backend: the window, keyboard and speaker of the emulated machine.
//
// Frames. Present turns the adapter's attributes into RGB (RenderRgb) only when
// frameSerial has changed, and at most about 60 times a second, into a streaming
// texture of the mode's own size. The texture is drawn with nearest-neighbour
// scaling into the largest 4:3 rectangle of the window, with black bars beside it,
// so 320 x 200 pixels are 1.2 times as tall as wide, as on the monitors of the day.
// A change held back by the rate limit is shown by the next poll or wait once it is
// due; an exposed or resized window shows the last frame again.
//
// Keys. Printable characters come from text input, so the user's layout and Shift
// apply; they are mapped to code page 437. Control keys, Ctrl+letter and the
// extended keys come from key presses. Both arrive in one queue in the order typed.
// A poll that finds no key sleeps briefly in the event wait (longer once no key has
// come for a while); any event ends the sleep, so keys are taken at once.
//
// Sound. Tones are queued for the audio callback, which plays them in order as
// square waves. When no audio device opens the program runs silent.
#define SDL_MAIN_HANDLED
#include "platform/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "platform/palette_tables.h"
#include "platform/render_rgb.h"

namespace vellamor {
namespace {

constexpr int kInitialWindowWidth = 960;
constexpr int kInitialWindowHeight = 720;
constexpr Uint64 kFrameIntervalMs = 16;  // about 60 frames a second
constexpr Uint64 kIdleAfterMs = 250;     // no key for this long: polls sleep longer
constexpr int kBusyPollWaitMs = 1;
constexpr int kIdlePollWaitMs = 8;
constexpr int kKeyWaitSliceMs = 100;
constexpr std::size_t kMaxQueuedKeys = 1024;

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

// Decodes UTF-8 text into code points; malformed bytes are skipped.
std::vector<char32_t> DecodeUtf8(const char* text) {
  std::vector<char32_t> out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    const unsigned char lead = *p++;
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      cp = lead & 0x1Fu;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      cp = lead & 0x0Fu;
      extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      cp = lead & 0x07u;
      extra = 3;
    } else {
      continue;
    }
    bool valid = true;
    for (int i = 0; i < extra; ++i) {
      if ((*p & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (*p++ & 0x3Fu);
    }
    if (valid) out.push_back(cp);
  }
  return out;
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
  SdlBackend();
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void Present(const AdapterState& adapter) override;
  std::string PollKey() override;
  std::string WaitKey() override;
  bool ShiftHeld() override;
  void Tone(double frequencyHz, double durationTicks) override;
  void Bell() override;

 private:
  void OpenAudio();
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
  void Draw();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;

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

  SDL_AudioDeviceID audioDevice_ = 0;
  ToneQueue tones_;
};

SdlBackend::SdlBackend() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
  }
  window_ = SDL_CreateWindow("Vellamor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kInitialWindowWidth, kInitialWindowHeight, SDL_WINDOW_RESIZABLE);
  if (window_ != nullptr) {
    SDL_SetWindowMinimumSize(window_, 320, 240);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    const std::string message = std::string("cannot open the window: ") + SDL_GetError();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
    throw std::runtime_error(message);
  }
  SDL_StartTextInput();
  OpenAudio();
  Draw();  // black until the program's first frame
}

SdlBackend::~SdlBackend() {
  if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlBackend::OpenAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // silent
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kAudioBufferSamples;
  wanted.callback = FillAudio;
  wanted.userdata = &tones_;
  SDL_AudioSpec obtained{};
  audioDevice_ =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (audioDevice_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  tones_.sampleRate = obtained.freq > 0 ? obtained.freq : kSampleRate;
  SDL_PauseAudioDevice(audioDevice_, 0);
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
  if (keys_.empty() && !quitRequested_) {
    const bool idle = SDL_GetTicks64() - lastKeyMs_ >= kIdleAfterMs;
    const int waitMs = std::min(idle ? kIdlePollWaitMs : kBusyPollWaitMs, MsUntilFrameDue());
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, waitMs) != 0) {
      HandleEvent(event);
      PumpEvents();
    }
  }
  ShowDueFrame();
  return TakeKey();
}

std::string SdlBackend::WaitKey() {
  for (;;) {
    PumpEvents();
    ShowDueFrame();
    if (quitRequested_ || !keys_.empty()) return TakeKey();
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
      redrawNeeded_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The texture's contents are gone with the device: make it again from the frame.
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = nullptr;
      textureWidth_ = textureHeight_ = 0;
      if (frameShown_) UploadTexture();
      redrawNeeded_ = true;
      break;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0) {
        if (event.key.repeat == 0) ToggleFullscreen();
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

void SdlBackend::QueueText(const char* text) {
  for (const char32_t cp : DecodeUtf8(text)) {
    if (cp >= 0x20 && cp < 0x7F) {
      QueueKey(std::string(1, static_cast<char>(cp)));
      continue;
    }
    for (int code = 0x80; code <= 0xFF; ++code) {
      if (Cp437ToUnicode(static_cast<std::uint8_t>(code)) == cp) {
        QueueKey(std::string(1, static_cast<char>(code)));
        break;
      }
    }
  }
}

void SdlBackend::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redrawNeeded_ = true;
}

std::string SdlBackend::TakeKey() {
  if (quitRequested_) throw ProgramEnd{false};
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
    textureWidth_ = frameWidth_;
    textureHeight_ = frameHeight_;
  }
  SDL_UpdateTexture(texture_, nullptr, frame_.data(),
                    frameWidth_ * static_cast<int>(sizeof(std::uint32_t)));
}

void SdlBackend::Draw() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_ != nullptr && frameWidth_ > 0 && frameHeight_ > 0) {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    const SDL_Rect target = LetterboxRect(outputWidth, outputHeight);
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
  return std::make_unique<SdlBackend>();
}

}  // namespace vellamor
