#pragma once

#include <SDL.h>

namespace budaya::sdl {

// What a drawn surface holds: whether every pixel is opaque, and the smallest rectangle around
// the pixels that show at all. Drawing only that rectangle spares a renderer the blending of
// the transparent margin of a picture or a line of text.
struct SurfaceInk {
  bool opaque = false;
  SDL_Rect bounds{0, 0, 0, 0};  // empty when nothing shows
};

SurfaceInk inkOf(SDL_Surface* surface);

}  // namespace budaya::sdl
