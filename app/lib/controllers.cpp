#include "app/lib/controllers.h"

#include "tests/fixtures/controller/fixture_guard.h"
#include "tests/fixtures/controller/fixture_scene.h"

namespace budaya {

void registerGameControllers(ControllerRegistry&) {
  // The menu, learning, game and story controllers register here as they are written.
}

void registerFixtureControllers(ControllerRegistry& registry) {
  registry.add<FixtureScene>("FixtureScene");
  registry.add<FixtureGuard>("FixtureGuard");
}

}  // namespace budaya
