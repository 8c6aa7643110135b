#pragma once

#include <cstdint>

namespace budaya {

// Game time. It advances by the frame's delta at the start of every frame.
struct Clock {
  double time = 0;   // seconds of game time since launch
  double delta = 0;  // seconds since the previous frame
  std::uint64_t frame = 0;
};

}  // namespace budaya
