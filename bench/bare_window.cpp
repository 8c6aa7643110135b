// The floor of the start-up benchmark: a bare SDL window whose first frame is a clear and a
// present, with nothing of the game in it.
#include <SDL.h>

#include <cstdio>

#include "platform/sdl/first_frame_report.h"
#include "platform/sdl/sdl_handles.h"

int main(int, char**) {
  budaya::sdl::SubsystemGuard video(SDL_INIT_VIDEO);
  if (!video.ok()) return 1;
  budaya::sdl::WindowPtr window(
      SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720, 0));
  if (!window) return 1;
  budaya::sdl::RendererPtr renderer(SDL_CreateRenderer(window.get(), -1, 0));
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer.get(), 0xff, 0xf4, 0xdc, 0xff);
  SDL_RenderClear(renderer.get());
  SDL_RenderPresent(renderer.get());
  budaya::sdl::reportFirstFrame(stdout);
  return 0;
}
