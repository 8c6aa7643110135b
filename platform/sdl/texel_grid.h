#pragma once

#include <SDL2/SDL.h>

namespace budaya::sdl {

// SDL's software renderer (2.26) finds the texel under each pixel of a textured triangle in
// 32-bit integers: the product of four times the triangle's doubled area in screen pixels and a
// texel coordinate overflows once it passes 2^31. The triangle then comes out as stray lines,
// another texture's pixels or nothing at all, or the present crashes: a turned quad of 840 px on
// a 840-texel texture is enough, or one of 300 px showing texels 4000 along. Such a quad is drawn
// as a grid of smaller ones, cut at whole texels so that each samples exactly the texels the
// whole would.
struct TexelGrid {
  int columns = 1, rows = 1;

  // The grid that keeps every cell of a quad covering `screenArea` pixels and showing `ink` of
  // its texture safely inside those integers, with room to spare.
  static TexelGrid forQuad(float screenArea, const SDL_Rect& ink);

  // Where cut `i` of `n` falls on a run of texels from `start`, `length` long: a whole texel.
  static int cut(int start, int length, int i, int n) {
    return start + static_cast<int>(static_cast<long long>(length) * i / n);
  }
};

}  // namespace budaya::sdl
