#pragma once

#include <cstdint>

#include "platform/timeline.h"
#include "platform/tween.h"

namespace budaya::games {

// The frame's nodes that its timelines move.
enum class FrameNode : std::uint8_t {
  Board,    // Scene_Bermain
  Results,  // Scene_EndGame
};

namespace timelines {
// The board shrinks away and the result panel grows in, flat, and settles.
extern const Timeline<FrameNode> resultsIn;
}  // namespace timelines

// Pop-in of a node: it swells to (1.2, 1.2, 1) over 1 s after `delay`, then settles to (1, 1, 1)
// over 0.5 s.
void popIn(Tweens& tweens, Node& node, float delay = 0);

}  // namespace budaya::games
