#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace budaya {

// A `say` clip of a scene file, as the build needs it.
struct SpokenClip {
  std::string name;
  std::string text;
  std::filesystem::path scene;     // the scene file that defines it
  std::filesystem::path recorded;  // where a recorded voice would replace it
};

// Every spoken clip of the scene files that a scenes folder's scenes.json lists. Whatever cannot
// be read (a missing or malformed file, a clip with no usable name or text) is left out and
// noted in `skipped`: the game's loader refuses it, with a better message.
std::vector<SpokenClip> spokenClips(const std::filesystem::path& scenesDir,
                                    std::vector<std::string>& skipped);

}  // namespace budaya
