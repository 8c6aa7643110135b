#pragma once

#include <cstdio>

namespace budaya::sdl {

// One line for the start-up benchmark, printed right after the first frame is presented:
// "first-frame NANOSECONDS PEAK_KB": the monotonic clock's time, and the process's peak
// resident memory so far.
void reportFirstFrame(std::FILE* out);

}  // namespace budaya::sdl
