#include "learning/learning_timelines.h"

namespace budaya::learning::timelines {

using enum LearningNode;
using moves::scale;

namespace {

constexpr Row kEntrance[] = {
    {0, SceneBelajar, scale(1.2f, 1.2f, 1), 1},
    {1, SceneBelajar, scale(1, 1, 1), 0.5f},
};

// The card group lies over both views, so that a tile's pop-up shows over the grid: it leaves
// and comes back with the large view.
constexpr Row kLargeViewOn[] = {
    {0, LargeView, scale(1, 1, 1), 0.7f},      {0, ButtonNext, scale(1, 1, 1), 0.1f},
    {0, ButtonPrevious, scale(1, 1, 1), 0.1f}, {0, TopicGrid, scale(0, 0, 0), 0.7f},
    {0, Card, scale(1, 1, 1), 0.7f},
};

constexpr Row kGridOn[] = {
    {0, LargeView, scale(0, 0, 0), 0.7f},
    {0, TopicGrid, scale(0.9f, 0.9f, 1), 0.7f},
    {0, Card, scale(0, 0, 1), 0.7f},
};

constexpr Row kArrowsAway[] = {
    {0, ButtonNext, scale(0, 0, 1), 0.1f},
    {0, ButtonPrevious, scale(0, 0, 1), 0.1f},
};

constexpr Row kCardPopsUp[] = {
    {0.5f, Card, scale(1, 1, 1), 1},
    {1.5f, Card, scale(0.8f, 0.8f, 1), 0.5f},
};

constexpr Row kCardPopsAway[] = {
    {0, Card, scale(1, 1, 1), 0.5f},
    {0.5f, Card, scale(0, 0, 1), 1},
};

}  // namespace

const Timeline entrance{{kEntrance}};
const Timeline largeViewOn{{kLargeViewOn}};
const Timeline gridOn{{kGridOn}};
const Timeline arrowsAway{{kArrowsAway}};
const Timeline cardPopsUp{{kCardPopsUp}};
const Timeline cardPopsAway{{kCardPopsAway}};

}  // namespace budaya::learning::timelines
