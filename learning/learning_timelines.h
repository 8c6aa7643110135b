#pragma once

#include <cstdint>

#include "platform/timeline.h"

namespace budaya::learning {

// The learning scene's nodes that its timelines move, named as the rows name them.
enum class LearningNode : std::uint8_t {
  SceneBelajar,
  LargeView,
  TopicGrid,  // the grid of the topic on show
  ButtonNext,
  ButtonPrevious,
  Card,       // the card button, which carries the picture, both lines and the language text
  CardStage,  // what the card stands on
  CardDim,    // the dim under a tile's pop-up card
};

using Row = TimelineRow<LearningNode>;
using Timeline = budaya::Timeline<LearningNode>;

namespace timelines {
extern const Timeline entrance;     // the start routine: the scene swells in
extern const Timeline largeViewOn;  // the large-view button
extern const Timeline gridOn;       // the grid button
// A tile tap: the arrows go, the card pops up and rests, and 3 s later it swells and goes.
extern const Timeline arrowsAway;
extern const Timeline cardPopsUp;
extern const Timeline cardPopsAway;
}  // namespace timelines

}  // namespace budaya::learning
