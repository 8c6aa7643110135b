#pragma once

#include <SDL.h>

#include <vector>

namespace budaya::bench {

// What the engine asked SDL to draw in one frame, kept so that a bare loop can draw the same
// frame again at the least it can cost: every textured quad upright (a turned one as the
// upright rectangle of its size about its centre) and only the part of it on the screen, from
// the textures the engine made, with their opacity, tint and blending, the clears and the clip
// rectangles in between.
//
// The recorder stands in for SDL's drawing calls in the benchmark's own program (it defines
// them, and passes each on to SDL), so it sees exactly what the engine draws whichever way the
// engine takes, with no hook in the renderer. While it records, textures the engine frees stay
// alive until the frame has been drawn again.
class QuadRecorder {
 public:
  QuadRecorder();
  ~QuadRecorder();
  QuadRecorder(const QuadRecorder&) = delete;
  QuadRecorder& operator=(const QuadRecorder&) = delete;

  // Records what is drawn from here until `replay`.
  void record();
  // Draws the recorded frame again, the bare way, on `renderer`, and stops recording; the textures
  // the engine freed meanwhile are freed now.
  void replay(SDL_Renderer* renderer);
  std::size_t recordedQuads() const;
};

}  // namespace budaya::bench
