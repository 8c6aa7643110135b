#pragma once

// Reading the pixels of a frame drawn on an offscreen screen (ARGB8888, top row first), for the
// SDL back end's tests.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/node.h"

namespace budaya::testkit {

// The largest difference of the three colour channels.
inline int distance(Color x, Color y) {
  return std::max({std::abs(x.r - y.r), std::abs(x.g - y.g), std::abs(x.b - y.b)});
}

inline Color pixel(const SDL_Surface& s, int column, int row) {
  const auto* line = static_cast<const Uint8*>(s.pixels) + row * s.pitch;
  const Uint32 v = reinterpret_cast<const Uint32*>(line)[column];
  return {Uint8(v >> 16), Uint8(v >> 8), Uint8(v), Uint8(v >> 24)};
}

}  // namespace budaya::testkit
