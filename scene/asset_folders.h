#pragma once

#include <filesystem>
#include <string>

namespace budaya {

// A scenes folder as one path, however it was written: "assets/scenes/", "assets/scenes" and
// "." name a folder the same way.
std::filesystem::path scenesFolder(const std::filesystem::path& given);
// The assets folder of a scenes folder: its parent, where every path of a scene file starts.
std::filesystem::path assetsFolderOf(const std::filesystem::path& scenes);
// Where a recorded voice replaces the generated voice of the spoken clip `name`.
std::filesystem::path recordedVoiceFile(const std::filesystem::path& assets,
                                        const std::string& name);

}  // namespace budaya
