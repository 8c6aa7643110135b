#pragma once

#include <cstdint>

namespace budaya {

// Frame times are sums of steps: a moment that should fall on a frame (the end of a wait or a
// tween) must not miss it by a rounding error.
constexpr double kTimeTolerance = 1e-6;

// Game time. It advances by the frame's delta at the start of every frame.
struct Clock {
  double time = 0;   // seconds of game time since launch
  double delta = 0;  // seconds since the previous frame
  std::uint64_t frame = 0;
};

}  // namespace budaya
