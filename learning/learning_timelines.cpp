#include "learning/learning_timelines.h"

namespace budaya::learning::timelines {

using enum LearningNode;
using moves::scale;

namespace {

constexpr Row kEntrance[] = {
    {0, SceneBelajar, scale(1.2f, 1.2f, 1), 1},
    {1, SceneBelajar, scale(1, 1, 1), 0.5f},
};

// A tile's pop-up card rests at 0.8 of its size; its stage grows with the grid by the inverse,
// so that it rests as large as the large view's card.
constexpr float kPopUpStage = 1.25f;

// The card group lies over both views, so that a tile's pop-up shows over the grid: it leaves
// and comes back with the large view, and its stage with it.
constexpr Row kLargeViewOn[] = {
    {0, LargeView, scale(1, 1, 1), 0.7f},      {0, ButtonNext, scale(1, 1, 1), 0.1f},
    {0, ButtonPrevious, scale(1, 1, 1), 0.1f}, {0, TopicGrid, scale(0, 0, 0), 0.7f},
    {0, Card, scale(1, 1, 1), 0.7f},           {0, CardStage, scale(1, 1, 1), 0.7f},
};

constexpr Row kGridOn[] = {
    {0, LargeView, scale(0, 0, 0), 0.7f},
    {0, TopicGrid, scale(0.9f, 0.9f, 1), 0.7f},
    {0, Card, scale(0, 0, 1), 0.7f},
    {0, CardStage, scale(kPopUpStage, kPopUpStage, 1), 0.7f},
};

constexpr Row kArrowsAway[] = {
    {0, ButtonNext, scale(0, 0, 1), 0.1f},
    {0, ButtonPrevious, scale(0, 0, 1), 0.1f},
};

// The dim grows and goes with the card, from the card's middle out.
constexpr Row kCardPopsUp[] = {
    {0.5f, Card, scale(1, 1, 1), 1},
    {1.5f, Card, scale(0.8f, 0.8f, 1), 0.5f},
    {0.5f, CardDim, scale(1, 1, 1), 1},
};

constexpr Row kCardPopsAway[] = {
    {0, Card, scale(1, 1, 1), 0.5f},
    {0.5f, Card, scale(0, 0, 1), 1},
    {0.5f, CardDim, scale(0, 0, 1), 1},
};

}  // namespace

const Timeline entrance{{kEntrance}};
const Timeline largeViewOn{{kLargeViewOn}};
const Timeline gridOn{{kGridOn}};
const Timeline arrowsAway{{kArrowsAway}};
const Timeline cardPopsUp{{kCardPopsUp}};
const Timeline cardPopsAway{{kCardPopsAway}};

}  // namespace budaya::learning::timelines
