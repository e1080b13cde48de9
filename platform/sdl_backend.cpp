// The SDL2 host of the window backend (window_backend.h): only what talks to SDL.
//
// The window opens at InitialWindowSize of the desktop's usable bounds
// (window_geometry.h); with no display it says why (device_opening.h). The renderer is
// SDL's software renderer drawing into the window's own frame buffer unless
// SDL_RENDER_DRIVER asks for another: it starts in a few milliseconds where a GPU
// context takes a tenth of a second or more, and the frames are small. A frame is a
// streaming texture of its own size, scaled by whole factors (nearest) into a render
// target of SharpTextureSize and drawn from there with linear filtering into the
// letterbox. Key presses become KeyPress descriptions (key_translation.h); SDL's text
// input gives the typed characters, so the user's layout and Shift apply. The audio
// callback plays a ToneQueue (tone_queue.h) under the device lock.
#define SDL_MAIN_HANDLED
#include "platform/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/code_page.h"
#include "platform/device_opening.h"
#include "platform/tone_queue.h"
#include "platform/window_backend.h"
#include "platform/window_geometry.h"

namespace vellamor {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kAudioBufferSamples = 1024;

struct NamedKey {
  SDL_Keycode sym;
  const char* name;
  KeyLocation location = KeyLocation::kStandard;
};
constexpr KeyLocation kPad = KeyLocation::kNumpad;
constexpr NamedKey kNamedKeys[] = {
    {SDLK_RETURN, "Enter"},      {SDLK_ESCAPE, "Escape"},     {SDLK_BACKSPACE, "Backspace"},
    {SDLK_TAB, "Tab"},           {SDLK_UP, "ArrowUp"},        {SDLK_DOWN, "ArrowDown"},
    {SDLK_LEFT, "ArrowLeft"},    {SDLK_RIGHT, "ArrowRight"},  {SDLK_PAGEUP, "PageUp"},
    {SDLK_PAGEDOWN, "PageDown"}, {SDLK_HOME, "Home"},         {SDLK_END, "End"},
    {SDLK_INSERT, "Insert"},     {SDLK_DELETE, "Delete"},     {SDLK_KP_ENTER, "Enter", kPad},
    {SDLK_KP_0, "0", kPad},      {SDLK_KP_1, "1", kPad},      {SDLK_KP_2, "2", kPad},
    {SDLK_KP_3, "3", kPad},      {SDLK_KP_4, "4", kPad},      {SDLK_KP_5, "5", kPad},
    {SDLK_KP_6, "6", kPad},      {SDLK_KP_7, "7", kPad},      {SDLK_KP_8, "8", kPad},
    {SDLK_KP_9, "9", kPad},      {SDLK_KP_PERIOD, ".", kPad},
};
constexpr Uint8 kRedrawEvents[] = {SDL_WINDOWEVENT_EXPOSED,   SDL_WINDOWEVENT_SHOWN,
                                   SDL_WINDOWEVENT_RESIZED,   SDL_WINDOWEVENT_SIZE_CHANGED,
                                   SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED};

KeyPress PressOf(const SDL_Keysym& key) {
  KeyPress press;
  press.ctrl = (key.mod & KMOD_CTRL) != 0;
  press.alt = (key.mod & KMOD_ALT) != 0;
  press.shift = (key.mod & KMOD_SHIFT) != 0;
  press.numLock = (key.mod & KMOD_NUM) != 0;
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12) {
    press.name = "F" + std::to_string(1 + (key.sym - SDLK_F1));
    return press;
  }
  for (const NamedKey& named : kNamedKeys) {
    if (named.sym != key.sym) continue;
    press.name = named.name;
    press.location = named.location;
  }
  // A key that types a character has that character as its keycode.
  if (press.name.empty() && key.sym >= ' ' && key.sym < 0x10000) AppendUtf8(press.name, key.sym);
  return press;
}

class SdlHost final : public WindowHost {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  std::uint64_t NowMs() override { return SDL_GetTicks64(); }
  bool NextEvent(WindowEvent& event, int timeoutMs) override {
    SDL_Event sdlEvent;  // a timeout of 0 is SDL_PollEvent
    if (SDL_WaitEventTimeout(&sdlEvent, timeoutMs) == 0) return false;
    event = Translate(sdlEvent);
    return true;
  }
  void UploadFrame(std::span<const std::uint32_t> rgb, int width, int height) override;
  void Draw() override;
  void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }
  void ToggleFullscreen() override {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  bool ShiftHeld() override { return (SDL_GetModState() & KMOD_SHIFT) != 0; }
  bool OpenAudio() override;
  void QueueTone(double frequencyHz, double durationTicks) override {
    SDL_LockAudioDevice(audioDevice_);
    tones_.Add(frequencyHz, durationTicks);
    SDL_UnlockAudioDevice(audioDevice_);
  }

 private:
  WindowEvent Translate(const SDL_Event& event);
  // The frame scaled by whole factors for the target rectangle, or null when the
  // renderer cannot draw into textures.
  SDL_Texture* SharpTexture(const SDL_Rect& target);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool targetTextures_ = false;
  PixelSize frame_;                 // nothing to draw while a side is not positive
  SDL_Texture* texture_ = nullptr;  // the frame at its own size
  PixelSize textureSize_;
  SDL_Texture* scaled_ = nullptr;  // the frame scaled by whole factors
  PixelSize scaledSize_;
  bool scaledStale_ = true;
  SDL_AudioDeviceID audioDevice_ = 0;
  ToneQueue tones_{kSampleRate};  // the audio callback's, under the device lock
};

SdlHost::SdlHost() {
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
  if (UnaskedDriverDrawingNowhere(SDL_GetCurrentVideoDriver(), std::getenv("SDL_VIDEODRIVER"))) {
    SDL_Quit();
    throw std::runtime_error("cannot open the window: " + NoWindowReason(nullptr));
  }
  SDL_Rect usable{};
  const PixelSize size = InitialWindowSize(
      SDL_GetDisplayUsableBounds(0, &usable) == 0 ? PixelSize{usable.w, usable.h} : PixelSize{});
  window_ = SDL_CreateWindow("Vellamor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ != nullptr) {
    SDL_SetWindowMinimumSize(window_, kMinimumWindowSize.width, kMinimumWindowSize.height);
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

// The host lives until the program ends. The sound stops here; the window goes with
// the process, which the X server cleans up after. Destroying it here would race the
// wake-up messages that SDL sends to it on a second X connection while it waits for
// events: the server could take the destruction first, and the error that the wake-up
// then earns, read when SDL closes that connection, ends the program with status 1.
SdlHost::~SdlHost() {
  if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlHost::OpenAudio() {
  constexpr SDL_AudioCallback PlayTones = [](void* queue, Uint8* stream, int bytes) {
    static_cast<ToneQueue*>(queue)->Fill(
        {reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 2});
  };
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kAudioBufferSamples;
  wanted.callback = PlayTones;
  wanted.userdata = &tones_;
  SDL_AudioSpec obtained{};
  WithoutStandardError([&] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    audioDevice_ =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audioDevice_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  });
  if (audioDevice_ == 0) return false;
  tones_.SetSampleRate(obtained.freq > 0 ? obtained.freq : kSampleRate);
  SDL_PauseAudioDevice(audioDevice_, 0);
  return true;
}

WindowEvent SdlHost::Translate(const SDL_Event& event) {
  using Kind = WindowEvent::Kind;
  WindowEvent out;
  switch (event.type) {
    case SDL_QUIT:
      out.kind = Kind::kClose;
      break;
    case SDL_WINDOWEVENT:
      if (std::ranges::count(kRedrawEvents, event.window.event) != 0) out.kind = Kind::kRedraw;
      break;
    case SDL_RENDER_TARGETS_RESET:
      scaledStale_ = true;
      out.kind = Kind::kRedraw;
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The textures' contents are gone with the device; the frame comes again.
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
      texture_ = scaled_ = nullptr;
      textureSize_ = scaledSize_ = {};
      out.kind = Kind::kFrameLost;
      break;
    case SDL_KEYDOWN:
      out.kind = Kind::kKeyDown;
      out.key = PressOf(event.key.keysym);
      out.repeat = event.key.repeat != 0;
      break;
    case SDL_TEXTINPUT:
      out.kind = Kind::kText;
      out.text = event.text.text;
      break;
    default:
      break;
  }
  return out;
}

void SdlHost::UploadFrame(std::span<const std::uint32_t> rgb, int width, int height) {
  frame_ = {width, height};
  if (width <= 0 || height <= 0) return;
  if (texture_ == nullptr || textureSize_ != frame_) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    textureSize_ = {};
    if (texture_ == nullptr) return;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    textureSize_ = frame_;
  }
  SDL_UpdateTexture(texture_, nullptr, rgb.data(), width * static_cast<int>(sizeof(std::uint32_t)));
  scaledStale_ = true;
}

SDL_Texture* SdlHost::SharpTexture(const SDL_Rect& target) {
  if (!targetTextures_) return nullptr;
  const PixelSize size = SharpTextureSize(frame_, {target.w, target.h});
  if (scaled_ == nullptr || scaledSize_ != size) {
    if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
    scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                size.width, size.height);
    scaledSize_ = {};
    if (scaled_ == nullptr) return nullptr;
    SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
    scaledSize_ = size;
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

void SdlHost::Draw() {
  SDL_Texture* source = nullptr;
  SDL_Rect target{};
  if (texture_ != nullptr && frame_.width > 0 && frame_.height > 0) {
    PixelSize output;
    SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
    const PixelRect box = LetterboxRect(output);
    target = SDL_Rect{box.x, box.y, box.width, box.height};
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
  return MakeWindowBackend(std::make_unique<SdlHost>(), workingFolder);
}

}  // namespace vellamor
