#pragma once

#include "scene/controller_registry.h"

namespace budaya {

// The controller classes of the game's own scenes.
void registerGameControllers(ControllerRegistry& registry);
// The small controller of the fixture scenes that tests and tools run.
void registerFixtureControllers(ControllerRegistry& registry);

}  // namespace budaya
