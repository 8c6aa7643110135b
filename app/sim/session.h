#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "scene/controller_registry.h"
#include "scene/scene_library.h"

namespace budaya {
class Scene;
}

namespace budaya::sim {

struct Options {
  std::uint32_t seed = 1;
  double fps = 60;
  std::filesystem::path scenes;  // the scenes folder with its scenes.json
  std::string scriptName = "-";  // for messages
  // The screen the layout is fitted to, in pixels; screen positions in probes and drags use it.
  float screenWidth = 1920, screenHeight = 1080;
  // Every voice lasts this long instead of its file's length (see AssetLibrary::fixVoiceLengths).
  std::optional<double> voiceSeconds;
  // Draws the frame for "at T shot NAME"; without it shots are skipped.
  std::function<void(const std::string& name, const Scene& scene)> shoot;
};

// Exit statuses of a session.
constexpr int kOk = 0;
constexpr int kBadScript = 2;
constexpr int kBrokenScene = 3;

// The scene list with every scene checked, and the controllers its scenes name.
struct LoadedScenes {
  explicit LoadedScenes(const Options& options);
  ControllerRegistry registry;
  SceneLibrary library;
};
// Nothing when a scene is broken: its messages have gone to `err`.
std::unique_ptr<LoadedScenes> loadScenes(const Options& options, std::ostream& err);

// Runs the game headless from scene 0, feeds it the script and prints the trace to `out`.
// Messages about the script or the scenes go to `err`.
int runSession(const Options& options, std::istream& script, std::ostream& out, std::ostream& err);

}  // namespace budaya::sim
