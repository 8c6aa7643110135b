#include "play/frame_timelines.h"

namespace budaya::games {

namespace {
using enum FrameNode;
using moves::scale;
using Row = TimelineRow<FrameNode>;

// The panel's z scale goes to 0: it is flat.
constexpr Row kResultsIn[] = {
    {0, Board, scale(0, 0, 0), 1},
    {0, Results, scale(1.2f, 1.2f, 0), 1},
    {1, Results, scale(1, 1, 0), 0.5f},
};
}  // namespace

const Timeline<FrameNode> timelines::resultsIn{{kResultsIn}};

void popIn(Tweens& tweens, Node& node, float delay) {
  tweens.add(node, TweenProperty::Scale, {1.2f, 1.2f, 1}, 1, delay);
  tweens.add(node, TweenProperty::Scale, {1, 1, 1}, 0.5f, delay + 1);
}

}  // namespace budaya::games
