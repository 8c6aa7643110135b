#pragma once

// The part of an upright copy that shows on the screen, for SDL's software renderer: a stretched
// copy that reaches past the screen's edge is scaled there through a surface the size of the whole
// copy, however little of it shows (a dim drawn at four screens across costs a surface of 80 MB
// a frame). Cut down to the whole texels that show, each landing on the pixels it covered in the
// whole copy, it looks the same and costs what shows.
#include <SDL2/SDL.h>

namespace budaya::sdl {

// One axis of an upright copy: `texels` texels from `firstTexel` stretched over `pixels` pixels
// from `firstPixel`.
struct CopySpan {
  int firstTexel, texels;
  int firstPixel, pixels;
};

// The part of a copy along one axis that covers the screen's pixels [0, screen): the whole texels
// that show there and `margin` more on each side cut (so that a smooth texture blends across the
// cut as it did), over the pixels they covered in the whole copy. On a side where the whole copy
// reached past the screen the part does too, so that SDL draws it the same way. Mirrored, the
// texels run from the far end. A copy within the screen comes back as it is; one wholly beside
// it, with no pixels. So does one that no whole texel near the cut begins on a whole pixel of,
// unless it reaches well past the screen: it would blend a fraction of a pixel off.
CopySpan visibleSpan(const CopySpan& whole, int screen, bool mirrored, int margin);

// Cuts a copy of `source` over `dest` down to what shows on a screen `width` x `height`, where SDL
// would scale it through a surface of its whole size: a stretched or mirrored copy reaching past
// the screen. `dest` is taken as SDL's software renderer places it, its corner and size each cut
// to whole pixels, and comes back in whole pixels. False where nothing of it shows.
bool narrowToScreen(SDL_Rect& source, SDL_FRect& dest, int width, int height, bool mirrorX,
                    bool mirrorY, int margin);

}  // namespace budaya::sdl
