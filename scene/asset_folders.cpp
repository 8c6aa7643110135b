/*
 * Derives asset locations from a scenes path, without checking that they exist.
 */
#include "scene/asset_folders.h"

namespace budaya {

namespace fs = std::filesystem;

fs::path scenesFolder(const fs::path& given) {
  std::error_code ec;
  fs::path f = fs::absolute(given, ec).lexically_normal();
  // A trailing slash leaves no filename; the parent of "a/b/" is "a/b".
  return f.has_filename() ? f : f.parent_path();
}

fs::path assetsFolderOf(const fs::path& scenes) {
  return scenesFolder(scenes).parent_path();
}

fs::path recordedVoiceFile(const fs::path& assets, const std::string& name) {
  return assets / "voice" / "recorded" / (name + ".wav");
}

}  // namespace budaya
