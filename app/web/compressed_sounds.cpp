#include "app/web/compressed_sounds.h"

#include <filesystem>

namespace budaya::web {

const SoundClip& CompressedSounds::packed(const SoundClip& clip) {
  if (clip.path.empty()) return clip;
  auto it = packed_.find(clip.path);
  if (it == packed_.end()) {
    SoundClip copy = clip;
    std::filesystem::path ogg = clip.path;
    ogg.replace_extension(".ogg");
    std::error_code ec;
    if (ogg.extension() != std::filesystem::path(clip.path).extension() &&
        std::filesystem::is_regular_file(ogg, ec))
      copy.path = ogg.string();
    it = packed_.emplace(clip.path, std::move(copy)).first;
  }
  return it->second;
}

}  // namespace budaya::web
