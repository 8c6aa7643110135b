#pragma once

#include "platform/tween.h"

namespace budaya {

class Node;

// The press pulse (s, t): the pressed button dips to (s, s, 1) over t seconds and comes back to
// (r, r, 1) over t seconds after a delay of t; r is 1 but for buttons that rest a little larger.
struct PressPulse {
  float scale;
  float seconds;
  float rest = 1;
};
constexpr PressPulse kPressPulse{0.8f, 0.3f};  // the common one
constexpr PressPulse kPopUpPulse{0.7f, 0.2f};  // the menu's pop-up buttons

void pressPulse(Tweens& tweens, Node& node, PressPulse pulse = kPressPulse);

// Pop-out of a root node: it swells to (1.2, 1.2, 1) over 0.5 s after 1 s, then shrinks to
// (0, 0, endZ) over 1 s after 1.5 s, so it is gone 2.5 s after the tap, before any lead-in ends.
// The learning scene's ends at z 0.
void popOut(Tweens& tweens, Node& node, float endZ = 1);

}  // namespace budaya
