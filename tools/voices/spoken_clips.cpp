#include "tools/voices/spoken_clips.h"

#include <fstream>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "scene/asset_folders.h"
#include "scene/voice_file.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace budaya {

namespace {

std::optional<json> readJson(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file);
  try {
    return json::parse(in);
  } catch (const json::exception&) {
    return std::nullopt;
  }
}

// The scene files of the list: names of files in the folder itself, each once.
std::vector<std::string> listedFiles(const json& list) {
  std::vector<const json*> entries;
  if (auto s = list.find("scenes"); s != list.end() && s->is_array())
    for (const json& f : *s) entries.push_back(&f);
  if (auto n = list.find("named"); n != list.end() && n->is_object())
    for (const json& f : *n) entries.push_back(&f);
  std::vector<std::string> files;
  std::set<std::string> seen;
  for (const json* f : entries) {
    if (!f->is_string()) continue;
    const std::string name = f->get<std::string>();
    if (name.empty() || name.find('/') != std::string::npos) continue;
    if (seen.insert(name).second) files.push_back(name);
  }
  return files;
}

}  // namespace

std::vector<SpokenClip> spokenClips(const fs::path& folder, std::vector<std::string>& skipped) {
  std::vector<SpokenClip> clips;
  const fs::path scenesDir = scenesFolder(folder);
  const fs::path listFile = scenesDir / "scenes.json";
  const auto list = readJson(listFile);
  if (!list || !list->is_object()) {
    skipped.push_back(listFile.string() + ": no readable scene list");
    return clips;
  }
  const fs::path assets = assetsFolderOf(scenesDir);
  for (const std::string& name : listedFiles(*list)) {
    const fs::path file = scenesDir / name;
    const auto doc = readJson(file);
    if (!doc || !doc->is_object()) {
      skipped.push_back(file.string() + ": not a readable scene file");
      continue;
    }
    const auto section = doc->find("clips");
    if (section == doc->end() || !section->is_object()) continue;
    for (auto it = section->begin(); it != section->end(); ++it) {
      if (!it->is_object() || !it->contains("say")) continue;
      const json& say = (*it)["say"];
      if (!isFileSafeName(it.key()) || !say.is_string() || say.get<std::string>().empty()) {
        skipped.push_back(file.string() + ": clip \"" + it.key() + "\" cannot be spoken");
        continue;
      }
      clips.push_back(
          {it.key(), say.get<std::string>(), file, recordedVoiceFile(assets, it.key())});
    }
  }
  return clips;
}

}  // namespace budaya
