#include "flags/tutorial_gate.h"

#include "platform/state_animator.h"

namespace budaya {

bool TutorialGate::open() {
  if (!pending) return false;
  overlay->setTrigger("FadeIn");
  gameState = "tutorial";
  isEscape = false;
  return true;
}

void TutorialGate::close(std::string_view state) {
  overlay->setTrigger("FadeOut");
  pending = false;
  gameState = state;
  isEscape = false;
}

}  // namespace budaya
