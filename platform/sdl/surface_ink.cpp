/*
 * Scans a surface's alpha once to learn both whether it is fully opaque and which rectangle holds
 * its visible pixels. Other formats with alpha are first converted to a temporary ARGB copy, freed
 * on return.
 */
#include "platform/sdl/surface_ink.h"

#include <algorithm>
#include <cstddef>

#include "platform/sdl/sdl_handles.h"

namespace budaya::sdl {

SurfaceInk inkOf(SDL_Surface* surface) {
  SurfaceInk ink;
  if (!surface->format->Amask) return {true, {0, 0, surface->w, surface->h}};
  SurfacePtr converted;
  SDL_Surface* argb = surface;
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
    argb = converted.get();
  }
  // Without a copy to read, claim every pixel: drawing it all is slower, never wrong.
  if (!argb) return {false, {0, 0, surface->w, surface->h}};
  // Starts inside out, so the first visible pixel sets all four edges; right stays -1 if there is
  // none.
  int left = argb->w, right = -1, top = argb->h, bottom = -1;
  bool opaque = true;
  for (int y = 0; y < argb->h; ++y) {
    // The pitch counts bytes and may include padding, so rows are stepped in bytes.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      const Uint32 alpha = row[x] >> 24;
      if (alpha != 0xff) opaque = false;
      if (alpha == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ink.opaque = opaque;
  // Both edges are inclusive: columns 3 to 7 make a width of 5.
  if (right >= 0) ink.bounds = {left, top, right - left + 1, bottom - top + 1};
  return ink;
}

}  // namespace budaya::sdl
