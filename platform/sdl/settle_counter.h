#pragma once

#include <cstdint>
#include <map>

namespace budaya::sdl {

// Tells when something drawn at one exact size has held that size for a few frames in a row, so
// that a cache can give it a texture of exactly that size (copied pixel for pixel) instead of
// the nearest step of its ladder (drawn scaled), without rasterising every frame of a tween.
template <typename Key>
class SettleCounter {
 public:
  static constexpr int kFrames = 8;

  // Counts this frame's ask for `key`; several asks in one frame count once.
  bool settled(const Key& key, std::uint64_t frame) {
    Streak& streak = streaks_[key];
    if (streak.lastFrame + 1 == frame)
      ++streak.frames;
    else if (streak.lastFrame != frame)
      streak.frames = 1;
    streak.lastFrame = frame;
    return streak.frames >= kFrames;
  }
  // A key not asked for in `frame` has lost its streak.
  void endFrame(std::uint64_t frame) {
    std::erase_if(streaks_, [&](const auto& item) { return item.second.lastFrame != frame; });
  }
  void clear() { streaks_.clear(); }

 private:
  struct Streak {
    std::uint64_t lastFrame = 0;
    int frames = 0;
  };
  std::map<Key, Streak> streaks_;
};

}  // namespace budaya::sdl
