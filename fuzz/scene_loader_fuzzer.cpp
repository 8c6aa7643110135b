// The scene loader on a whole assets folder made from the input: its scene list, scene files,
// pictures, sounds and recorded voices (a bundle, see file_bundle.h). Loading must either refuse
// the folder with its messages (SceneError) or give scenes that play: anything else that escapes,
// a crash, a hang or a sanitizer report is a fault. A folder that loads is played headless for a
// moment, with a tap and a Back, so the scenes the loader let through are built and run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "app/lib/controllers.h"
#include "fuzz/file_bundle.h"
#include "platform/events.h"
#include "platform/headless/headless_game.h"
#include "scene/controller_registry.h"
#include "scene/scene_error.h"
#include "scene/scene_library.h"
#include "tests/fixtures/controller/fixture_controllers.h"

namespace {

const budaya::ControllerRegistry& registry() {
  static const budaya::ControllerRegistry controllers = [] {
    budaya::ControllerRegistry r;
    budaya::registerGameControllers(r);
    budaya::registerFixtureControllers(r);
    return r;
  }();
  return controllers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static budaya::fuzz::ScratchFolder scratch("scenes");
  const auto& root = scratch.fresh();
  budaya::fuzz::writeBundle(
      root, budaya::fuzz::unpackBundle({reinterpret_cast<const char*>(data), size}));

  // The layout the game has: the assets folder with its scenes, the generated voices and the
  // synthesised sounds beside it.
  budaya::SceneLibrary library(root / "assets/scenes", registry(), root / "voice", root / "sounds");
  try {
    library.load();
  } catch (const budaya::SceneError& e) {
    // Running one input by hand with BUDAYA_FUZZ_VERBOSE set shows why it was refused.
    static const bool verbose = std::getenv("BUDAYA_FUZZ_VERBOSE") != nullptr;
    if (verbose)
      for (const auto& m : e.messages()) std::cerr << m << '\n';
    return 0;
  }
  budaya::GameEvents events;
  budaya::HeadlessGame game(library, events, 1, 30);
  game.launch();
  game.advance(1.5);
  game.press({640, 360});
  game.advance(0.1);
  game.release({640, 360});
  game.advance(0.5);
  game.back();
  game.advance(1);
  return 0;
}
