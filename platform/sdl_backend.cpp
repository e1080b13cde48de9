// The SDL2 host of the window backend (window_backend.h): only what talks to SDL.
//
// The window opens at FirstWindowSize for the settings and the desktop's usable
// bounds (window_geometry.h); with no display it says why (device_opening.h). The
// window (window_paint.h) is drawn on the processor straight into its own frame
// buffer, as SDL's software renderer would draw into it, without its textures: the
// first frame then costs about what one clear of the window does. SDL_RENDER_DRIVER
// naming another renderer (or a window without a frame buffer of its own) draws the
// same picture through that renderer instead, as one streaming texture of the
// window's size. The picture is drawn again only when the frame, the window's size or
// what is shown around it changes, the strip alone (and only its rows shown again)
// when only its text does; an expose only shows it again. A change of size that the
// user makes while the window is neither maximised nor full screen is reported for
// the settings. Key presses become KeyPress descriptions
// (key_translation.h); SDL's text input gives the typed characters, so the user's
// layout and Shift apply. The audio callback plays a ToneQueue (tone_queue.h) under
// the device lock.
//
// An event wait without a timeout sleeps in SDL_WaitEvent. An end signal only writes
// into a pipe (end_signals.h); a thread of the host, started at the first such wait,
// watches the pipe and pushes an event, which ends the wait (SDL_PushEvent may be
// called from any thread, though not from a signal handler).
#define SDL_MAIN_HANDLED
#include "platform/sdl_backend.h"

#include <SDL.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/code_page.h"
#include "platform/device_opening.h"
#include "platform/end_signals.h"
#include "platform/settings.h"
#include "platform/sharp_scale.h"
#include "platform/tone_queue.h"
#include "platform/window_backend.h"
#include "platform/window_geometry.h"
#include "platform/window_paint.h"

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
// Of those, the ones after which the window's picture is still what was drawn.
constexpr Uint8 kShowAgainEvents[] = {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN};
// How long a wait lasts at most when no thread watches for end signals.
constexpr int kUnwatchedWaitMs = 50;

// Pushes an event of type wakeType each time an end signal comes, from a thread of
// its own, so that SDL_WaitEvent returns; nothing when there is no end-signal pipe.
class SignalWaker {
 public:
  explicit SignalWaker(Uint32 wakeType);
  ~SignalWaker();
  SignalWaker(const SignalWaker&) = delete;
  SignalWaker& operator=(const SignalWaker&) = delete;

  // Whether the thread watches; false when it could not start or has met an error.
  bool Watching() const { return watching_; }

 private:
  void Watch(Uint32 wakeType);

  int stop_[2] = {-1, -1};  // the destructor writes into it to end the thread
  std::atomic<bool> watching_ = false;
  std::thread thread_;
};

SignalWaker::SignalWaker(Uint32 wakeType) {
  if (EndSignalPipe() < 0 || ::pipe2(stop_, O_CLOEXEC) != 0) return;
  watching_ = true;
  thread_ = std::thread([this, wakeType] { Watch(wakeType); });
}

SignalWaker::~SignalWaker() {
  if (thread_.joinable()) {
    const char byte = 1;
    while (::write(stop_[1], &byte, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  for (int end : stop_) {
    if (end >= 0) ::close(end);
  }
}

void SignalWaker::Watch(Uint32 wakeType) {
  for (;;) {
    pollfd watched[2] = {{EndSignalPipe(), POLLIN, 0}, {stop_[0], POLLIN, 0}};
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (watched[1].revents != 0) return;
    if ((watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) break;
    if (watched[0].revents == 0) continue;
    char bytes[64];
    while (::read(EndSignalPipe(), bytes, sizeof bytes) > 0) {
    }
    SDL_Event wake{};
    wake.type = wakeType;
    SDL_PushEvent(&wake);
  }
  watching_ = false;  // the host's waits go back to having an end
}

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
  explicit SdlHost(const WindowSettings& settings);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  std::uint64_t NowMs() override { return SDL_GetTicks64(); }
  bool NextEvent(WindowEvent& event, int timeoutMs) override {
    if (timeoutMs == kWaitForever) {
      // Started at the first such wait, which comes after the first frame.
      if (waker_ == nullptr) waker_ = std::make_unique<SignalWaker>(wakeType_);
      if (!waker_->Watching()) timeoutMs = kUnwatchedWaitMs;
    }
    SDL_Event sdlEvent;  // a timeout of 0 is SDL_PollEvent, -1 SDL_WaitEvent
    if (SDL_WaitEventTimeout(&sdlEvent, timeoutMs) == 0) return false;
    event = Translate(sdlEvent);
    return true;
  }
  void UploadFrame(std::span<const std::uint32_t> rgb, int width, int height) override;
  void SetDecor(const WindowDecor& decor) override;
  void Draw() override;
  void FitStrip(bool stripShown) override;
  void SetTitle(const std::string& title) override;
  void ToggleFullscreen() override {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  bool ShiftHeld() override { return (SDL_GetModState() & KMOD_SHIFT) != 0; }
  bool OpenAudio() override;
  void CloseAudio() override {
    if (audioDevice_ == 0) return;
    SDL_CloseAudioDevice(audioDevice_);
    audioDevice_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);  // the sound system's threads go with it
  }
  void QueueTone(double frequencyHz, double durationTicks) override {
    SDL_LockAudioDevice(audioDevice_);
    tones_.Add(frequencyHz, durationTicks);
    SDL_UnlockAudioDevice(audioDevice_);
  }

 private:
  WindowEvent Translate(const SDL_Event& event);
  // Paints the parts of the window (window_paint.h) into pixels of the format and size
  // given, rows pitch bytes apart.
  void Paint(void* pixels, int pitch, Uint32 format, PixelSize size, WindowParts parts);
  // Whether the window is maximised or full screen: its size is not the user's.
  bool SizeIsFixed() const;
  void DrawIntoSurface();
  void DrawWithRenderer();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;      // null: the picture goes into the window's surface
  std::span<const std::uint32_t> frame_;  // the backend's, valid until the next upload
  PixelSize frameSize_;                   // nothing to draw while a side is not positive
  WindowDecor decor_;
  // What the window's picture was last drawn into and at what size; pictureStale_
  // when the frame, the window or the layout has changed since, stripStale_ when only
  // the strip's text has.
  const void* pictureTarget_ = nullptr;
  PixelSize pictureSize_;
  bool pictureStale_ = true;
  bool stripStale_ = false;
  PixelSize windowSize_;            // the normal window's size, in the desktop's coordinates
  PixelSize askedSize_;             // the size FitStrip last asked for
  SDL_Texture* texture_ = nullptr;  // with a renderer: the picture at the output size
  PixelSize textureSize_;
  std::vector<std::uint32_t> converted_;  // for a surface whose pixels are not 0xRRGGBB
  Uint32 wakeType_ = SDL_USEREVENT;       // the event the waker pushes
  std::unique_ptr<SignalWaker> waker_;
  SDL_AudioDeviceID audioDevice_ = 0;
  ToneQueue tones_{kSampleRate};  // the audio callback's, under the device lock
};

// Whether SDL_RENDER_DRIVER asks for a renderer other than the software one, which
// draws into the window's surface as the host does itself.
bool OtherRendererAsked() {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return asked != nullptr && *asked != 0 && SDL_strcasecmp(asked, "software") != 0;
}

SdlHost::SdlHost(const WindowSettings& settings) {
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
  const PixelSize size = FirstWindowSize(
      settings.windowSize, settings.stripShown,
      SDL_GetDisplayUsableBounds(0, &usable) == 0 ? PixelSize{usable.w, usable.h} : PixelSize{});
  windowSize_ = size;
  window_ = SDL_CreateWindow("Vellamor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  bool drawable = false;
  if (window_ != nullptr) {
    SDL_SetWindowMinimumSize(window_, kMinimumWindowSize.width, kMinimumWindowSize.height);
    drawable = !OtherRendererAsked() && SDL_GetWindowSurface(window_) != nullptr;
    if (!drawable) {
      renderer_ = SDL_CreateRenderer(window_, -1, 0);
      if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      drawable = renderer_ != nullptr;
    }
  }
  if (!drawable) {
    const std::string message = "cannot open the window: " + NoWindowReason(SDL_GetError());
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
    throw std::runtime_error(message);
  }
  SDL_StartTextInput();
  if (const Uint32 wakeType = SDL_RegisterEvents(1); wakeType != static_cast<Uint32>(-1)) {
    wakeType_ = wakeType;
  }
}

// The host lives until the program ends. The sound stops here; the window goes with
// the process, which the X server cleans up after. Destroying it here would race the
// wake-up messages that SDL sends to it on a second X connection while it waits for
// events: the server could take the destruction first, and the error that the wake-up
// then earns, read when SDL closes that connection, ends the program with status 1.
SdlHost::~SdlHost() {
  waker_.reset();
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
      if (std::ranges::count(kRedrawEvents, event.window.event) != 0) {
        out.kind = Kind::kRedraw;
        if (std::ranges::count(kShowAgainEvents, event.window.event) == 0) pictureStale_ = true;
      }
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !SizeIsFixed()) {
        // Only the size the window has now, and not that of the whole display: one
        // left behind by full screen or a maximise (taken from the queue after the
        // window changed again, or reported as the window's once full screen ends
        // without a window manager) is not the user's.
        const PixelSize size{event.window.data1, event.window.data2};
        PixelSize now;
        SDL_GetWindowSize(window_, &now.width, &now.height);
        SDL_Rect display{};
        const bool wholeDisplay =
            SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) == 0 &&
            size == PixelSize{display.w, display.h};
        if (size != windowSize_ && size == now && !wholeDisplay) {
          windowSize_ = size;
          out.kind = Kind::kResized;
          out.size = size;
          out.askedFor = size == askedSize_;
        }
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      pictureStale_ = true;
      out.kind = Kind::kRedraw;
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The texture's contents are gone with the device; the frame comes again.
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = nullptr;
      textureSize_ = {};
      pictureStale_ = true;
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

// The title is UTF-8. Under X11, SDL hands it to Xlib, which makes the window's UTF-8
// name (_NET_WM_NAME, what title bars show) only under a UTF-8 character type: in the
// program's "C" locale a title with any character beyond ASCII would never reach the
// title bar, which would go on showing the one before. Such a title is set under
// C.UTF-8 for that name, then again as the program runs, which leaves the name but
// gives the older WM_NAME its plain string type, as tools that look windows up by
// name read it.
void SdlHost::SetTitle(const std::string& title) {
  const bool ascii = std::ranges::all_of(title, [](char c) { return (c & 0x80) == 0; });
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string was = current != nullptr ? current : "C";
  if (!ascii && std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) {
    SDL_SetWindowTitle(window_, title.c_str());
    std::setlocale(LC_CTYPE, was.c_str());
  }
  SDL_SetWindowTitle(window_, title.c_str());
}

void SdlHost::UploadFrame(std::span<const std::uint32_t> rgb, int width, int height) {
  frame_ = rgb;
  frameSize_ = {width, height};
  pictureStale_ = true;
}

void SdlHost::SetDecor(const WindowDecor& decor) {
  if (decor.stripShown != decor_.stripShown || decor.overlayShown != decor_.overlayShown ||
      (decor.overlayShown && decor.status != decor_.status)) {
    pictureStale_ = true;
  } else if (decor.stripShown && decor.status.parts != decor_.status.parts) {
    stripStale_ = true;
  }
  decor_ = decor;
}

bool SdlHost::SizeIsFixed() const {
  constexpr Uint32 kFixed =
      SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;
  return (SDL_GetWindowFlags(window_) & kFixed) != 0;
}

void SdlHost::FitStrip(bool stripShown) {
  if (SizeIsFixed()) return;  // the picture takes the room, or gives it back
  PixelSize window;
  PixelSize pixels;
  SDL_GetWindowSize(window_, &window.width, &window.height);
  SDL_GetWindowSizeInPixels(window_, &pixels.width, &pixels.height);
  if (window.height <= 0 || pixels.height <= 0) return;
  const PixelSize wanted = stripShown ? GrownByStrip(pixels) : ShrunkByStrip(pixels);
  // In the desktop's coordinates, which a high-resolution display scales.
  askedSize_ = {window.width, static_cast<int>(static_cast<long long>(wanted.height) *
                                               window.height / pixels.height)};
  SDL_SetWindowSize(window_, askedSize_.width, askedSize_.height);
}

void SdlHost::Paint(void* pixels, int pitch, Uint32 format, PixelSize size, WindowParts parts) {
  if (format == SDL_PIXELFORMAT_RGB888 && pitch % 4 == 0) {
    PaintWindow(frame_, frameSize_, decor_, {static_cast<std::uint32_t*>(pixels), size, pitch / 4},
                parts);
    return;
  }
  const std::size_t count =
      static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
  if (converted_.size() != count) {
    converted_.assign(count, 0);
    parts = {};
  }
  PaintWindow(frame_, frameSize_, decor_, {converted_.data(), size, size.width}, parts);
  SDL_ConvertPixels(size.width, size.height, SDL_PIXELFORMAT_RGB888, converted_.data(),
                    size.width * 4, format, pixels, pitch);
}

void SdlHost::Draw() {
  if (renderer_ != nullptr) {
    DrawWithRenderer();
  } else {
    DrawIntoSurface();
  }
}

void SdlHost::DrawIntoSurface() {
  // The surface is made again when the window's size changes.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  const PixelSize size{surface->w, surface->h};
  const bool whole = pictureStale_ || pictureTarget_ != surface || pictureSize_ != size;
  if (whole || stripStale_) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    Paint(surface->pixels, surface->pitch, surface->format->format, size, {whole, true});
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    pictureTarget_ = surface;
    pictureSize_ = size;
    pictureStale_ = false;
    if (!whole) {
      stripStale_ = false;
      const PixelRect strip = LayOutWindow(size, decor_.stripShown).strip;
      const SDL_Rect rows{strip.x, strip.y, strip.width, strip.height};
      SDL_UpdateWindowSurfaceRects(window_, &rows, 1);
      return;
    }
    stripStale_ = false;
  }
  SDL_UpdateWindowSurface(window_);
}

void SdlHost::DrawWithRenderer() {
  PixelSize output;
  SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
  if (output.width > 0 && output.height > 0 && (texture_ == nullptr || textureSize_ != output)) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 output.width, output.height);
    textureSize_ = texture_ != nullptr ? output : PixelSize{};
    pictureStale_ = true;
  }
  if (texture_ != nullptr && (pictureStale_ || stripStale_)) {
    void* pixels = nullptr;
    int pitch = 0;
    // A locked streaming texture need not hold what was drawn before: all of it again.
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
      Paint(pixels, pitch, SDL_PIXELFORMAT_RGB888, output, {});
      SDL_UnlockTexture(texture_);
      pictureStale_ = false;
      stripStale_ = false;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_ != nullptr) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const std::filesystem::path& workingFolder) {
  SettingsFile settings = SettingsFile::OfEnvironment();
  auto host = std::make_unique<SdlHost>(settings.Settings());
  return MakeWindowBackend(std::move(host), workingFolder, std::move(settings));
}

}  // namespace vellamor
