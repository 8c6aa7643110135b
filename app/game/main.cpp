// budaya: the game in a window, full screen on a phone, with sound when there is a sound card.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game/options.h"
#include "app/lib/controllers.h"
#include "flags/global_variabel.h"
#include "platform/game.h"
#include "platform/sdl/first_frame_report.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/node_renderer.h"
#include "platform/sdl/sdl_libraries.h"
#include "platform/sdl/sdl_loop.h"
#include "platform/sdl/window.h"
#include "scene/scene_library.h"
#include "tests/fixtures/controller/fixture_controllers.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kBrokenScenes = 3;
constexpr int kNoWindow = 4;

// The desktop game prints only the game's debug log, a line at a time as it happens.
class PrintedLog final : public budaya::GameEvents {
 public:
  void log(const std::string& line) override { std::cout << line << std::endl; }
};

// Whether the scene list is there and names no scene at all: there is no scene 0 to open.
bool listsNoScene(const std::filesystem::path& scenes) {
  std::ifstream in(scenes / "scenes.json");
  const auto list = nlohmann::json::parse(in, nullptr, false);
  if (!list.is_object()) return false;
  const auto it = list.find("scenes");
  return it != list.end() && it->is_array() && it->empty();
}

int play(const budaya::game::Options& options) {
  budaya::ControllerRegistry registry;
  budaya::registerGameControllers(registry);
  budaya::registerFixtureControllers(registry);
  budaya::SceneLibrary scenes(options.scenes, registry, BUDAYA_VOICE_DIR, BUDAYA_SOUND_DIR);
  try {
    scenes.load();
  } catch (const budaya::SceneError& e) {
    if (listsNoScene(options.scenes)) {
      std::cerr << "budaya: " << options.scenes
                << "/scenes.json lists no scene: its first scene is the one the game opens with\n";
      return kBrokenScenes;
    }
    for (const auto& m : e.messages()) std::cerr << m << '\n';
    return kBrokenScenes;
  }

  budaya::sdl::GameWindow::Failure failure{};
  std::string error;
  auto window = budaya::sdl::GameWindow::open({options.width, options.height, options.fullscreen},
                                              failure, error);
  if (!window) {
    if (failure == budaya::sdl::GameWindow::Failure::NoDisplay)
      std::cerr << "budaya: there is no display to open a window on; "
                   "`budaya-sim --render DIR SCRIPT` draws the game into pictures without one\n";
    else
      std::cerr << "budaya: cannot open the game's window (" << error << ")\n";
    return kNoWindow;
  }
  budaya::sdl::ImageLibrary images;
  budaya::sdl::FontLibrary fonts;
  if (!images.ok() || !fonts.ok()) {
    std::cerr << "budaya: cannot start SDL_image or SDL_ttf (" << SDL_GetError() << ")\n";
    return kNoWindow;
  }
  auto audio = budaya::sdl::openAudio(std::cerr);
  budaya::sdl::NodeRenderer renderer(window->renderer(), scenes.assets().root(), BUDAYA_FONT_DIR);

  budaya::GlobalVariabel::launch();
  PrintedLog log;
  budaya::Game game(scenes, *audio, log, options.seed);
  game.launch();
  budaya::sdl::LoopOptions loop;
  loop.maxFrames = options.frames;
  if (options.reportFirstFrame)
    loop.afterPresent = [](std::uint64_t frames) {
      if (frames == 1) budaya::sdl::reportFirstFrame(stdout);
    };
  budaya::sdl::runLoop(game, *window, renderer, *audio, loop);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options =
      budaya::game::parseOptions(std::vector<std::string>(argv + 1, argv + argc),
                                 std::string(BUDAYA_ASSETS_DIR) + "/scenes", error);
  if (!options) {
    std::cerr << "budaya: " << error << '\n' << budaya::game::kUsage;
    return kBadArguments;
  }
  try {
    return play(*options);
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "budaya: the game stopped: " << e.what() << '\n';
    return 1;
  }
}
