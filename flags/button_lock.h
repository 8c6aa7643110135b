#pragma once

#include <vector>

#include "platform/routine.h"

namespace budaya {

class PushButton;

// Takes buttons out of reach for a while: not interactable at once, interactable again `seconds`
// later. Start it in the scene; it ends with the scene.
Routine lockButtons(Scheduler& routines, std::vector<PushButton*> buttons, double seconds);

}  // namespace budaya
