// The floor for the window's start-up: the least SDL2 program that opens a window as
// vellamor does (the same hints, the same first size, the software renderer) and
// presents one frame, all the mode menu's blue (0, 0, 170), which vellamor-x-tool
// launch-to-menu watches for. It then waits for events until SIGTERM ends it.
//
// scripts/measure_startup.sh builds it with the system compiler beside
// platform/window_geometry.cpp:
//   c++ -std=c++20 -O2 -I. scripts/minimal_window.cpp platform/window_geometry.cpp \
//       $(pkg-config --cflags --libs sdl2)
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>

#include "platform/window_geometry.h"

int main() {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Rect usable{};
  const vellamor::PixelSize size = vellamor::InitialWindowSize(
      SDL_GetDisplayUsableBounds(0, &usable) == 0 ? vellamor::PixelSize{usable.w, usable.h}
                                                  : vellamor::PixelSize{});
  SDL_Window* window =
      SDL_CreateWindow("Vellamor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                       size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 170, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_Event event;
  while (SDL_WaitEvent(&event) != 0) {
    if (event.type == SDL_QUIT) break;
  }
  return 0;
}
