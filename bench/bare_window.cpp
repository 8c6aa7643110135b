// The floor of the front end's benchmarks: a bare SDL window, with a renderer asked for as the
// game asks for its own, whose frames are a clear and a present and nothing of the game. It
// reports its first frame and ends; with `--seconds N` it goes on drawing for N seconds (or until
// it is closed or sent SIGTERM), paced as the game's loop paces itself: where presenting does not
// wait for the screen's refresh, the rest of a refresh is waited out on the window's events.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/first_frame_report.h"
#include "platform/sdl/sdl_handles.h"

namespace {

double seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// Whether the loop goes on: false once the window is closed or the process told to end.
bool handleEvents(int waitMs) {
  SDL_Event event;
  if (waitMs > 0 ? SDL_WaitEventTimeout(&event, waitMs) : SDL_PollEvent(&event)) {
    do {
      if (event.type == SDL_QUIT) return false;
    } while (SDL_PollEvent(&event));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  double runFor = 0;
  if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0) runFor = std::atof(argv[2]);
  budaya::sdl::SubsystemGuard video(SDL_INIT_VIDEO);
  if (!video.ok()) return 1;
  budaya::sdl::WindowPtr window(SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED,
                                                 SDL_WINDOWPOS_CENTERED, 1280, 720,
                                                 SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE));
  if (!window) return 1;
  budaya::sdl::RendererPtr renderer(
      SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer) return 1;
  SDL_DisplayMode mode;
  const double frame = SDL_GetWindowDisplayMode(window.get(), &mode) == 0 && mode.refresh_rate > 0
                           ? 1.0 / mode.refresh_rate
                           : 1.0 / 60;
  const double end = seconds() + runFor;
  double paced = seconds();
  for (bool first = true;; first = false) {
    SDL_SetRenderDrawColor(renderer.get(), 0xff, 0xf4, 0xdc, 0xff);
    SDL_RenderClear(renderer.get());
    SDL_RenderPresent(renderer.get());
    if (first) budaya::sdl::reportFirstFrame(stdout);
    if (seconds() >= end) break;
    bool open = handleEvents(0);
    for (double left; open && (left = paced + frame - seconds()) >= 0.001;)
      open = handleEvents(static_cast<int>(left * 1000));
    if (!open) break;
    paced = seconds();
  }
  return 0;
}
