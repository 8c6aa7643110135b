#pragma once

#include "scene/controller_registry.h"

namespace budaya {

// The controller classes of the game's own scenes.
void registerGameControllers(ControllerRegistry& registry);

}  // namespace budaya
