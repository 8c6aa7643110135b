#include "flags/button_lock.h"

#include "platform/node.h"

namespace budaya {

Routine lockButtons(Scheduler& routines, std::vector<PushButton*> buttons, double seconds) {
  for (PushButton* b : buttons) b->interactable = false;
  co_await routines.seconds(seconds);
  for (PushButton* b : buttons) b->interactable = true;
}

}  // namespace budaya
