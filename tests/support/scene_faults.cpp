/*
 * Checks that broken scene files are refused. Each fault changes a fresh copy of the real scene,
 * which is then loaded alone from a temporary folder, and the loader's messages are searched for
 * the expected one. The lookup helpers return references into the JSON, so a change made through
 * them reaches the copy that gets loaded.
 */
#include "tests/support/scene_faults.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "app/lib/controllers.h"
#include "scene/controller_registry.h"
#include "scene/scene_error.h"
#include "scene/scene_library.h"
#include "tests/support/programs.h"

namespace budaya::testkit {

namespace fs = std::filesystem;

fs::path copyGameAssets(const fs::path& dir) {
  const fs::path assets = dir / "assets";
  // fs::copy makes only the last folder of its target, so the parent has to exist first.
  fs::create_directories(assets);
  for (const char* part : {"pictures", "scenes"})
    fs::copy(fs::path(BUDAYA_ASSETS_DIR) / part, assets / part, fs::copy_options::recursive);
  return assets / "scenes";
}

std::string loadingMessages(const std::string& file, const nlohmann::json& scene) {
  ControllerRegistry registry;
  registerGameControllers(registry);
  TempDir dir;
  const fs::path assets = dir.path() / "assets";
  fs::create_directories(assets);
  fs::copy(fs::path(BUDAYA_ASSETS_DIR) / "pictures", assets / "pictures",
           fs::copy_options::recursive);
  writeFile(assets / "scenes" / file, scene.dump());
  // For story.json this writes {"scenes": ["story.json"]}, whatever place the file has in the
  // game's own list.
  writeFile(assets / "scenes" / "scenes.json", R"({"scenes": [")" + file + R"("]})");
  SceneLibrary library(assets / "scenes", registry, BUDAYA_VOICE_DIR, BUDAYA_SOUND_DIR);
  // Stays empty when load() throws nothing; an exception other than SceneError passes on to the
  // test.
  std::string messages;
  try {
    library.load();
  } catch (const SceneError& e) {
    for (const std::string& m : e.messages()) messages += m + "\n";
  }
  return messages;
}

void expectEachRefused(const std::string& file, std::initializer_list<SceneFault> faults) {
  const nlohmann::json real =
      nlohmann::json::parse(readFile(fs::path(BUDAYA_ASSETS_DIR) / "scenes" / file));
  for (const SceneFault& f : faults) {
    nlohmann::json scene = real;
    f.change(scene);
    EXPECT_THAT(loadingMessages(file, scene), ::testing::HasSubstr(file + ": " + f.message))
        << f.what;
  }
}

nlohmann::json& fieldsOf(nlohmann::json& scene) {
  return scene["controller"]["fields"];
}

nlohmann::json& nodeNamed(nlohmann::json& scene, const std::string& name) {
  // Pointers, not copies, so the node returned is the one inside `scene`. They are taken from the
  // back: of siblings sharing a name, the last one is found.
  std::vector<nlohmann::json*> open;
  for (nlohmann::json& n : scene["nodes"]) open.push_back(&n);
  while (!open.empty()) {
    nlohmann::json& n = *open.back();
    open.pop_back();
    if (n["name"] == name) return n;
    if (n.contains("children"))
      for (nlohmann::json& c : n["children"]) open.push_back(&c);
  }
  throw std::runtime_error("the scene has no node " + name);
}

}  // namespace budaya::testkit
