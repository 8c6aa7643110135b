#pragma once

#include <cmath>

namespace budaya::sdl {

// Rounds a positive size up to the next step of a geometric ladder with `stepsPerOctave` steps
// per doubling that passes through 1, 2, 4... A node that scales smoothly (a tween, an endless
// pulse) then meets a handful of sizes, not a new one every frame.
inline float bucketUp(float value, int stepsPerOctave) {
  const float steps = std::ceil(std::log2(value) * stepsPerOctave - 1e-4f);
  return std::exp2(steps / stepsPerOctave);
}

}  // namespace budaya::sdl
