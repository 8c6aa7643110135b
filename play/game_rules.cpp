#include "play/game_rules.h"

#include <array>

#include "flags/global_variabel.h"
#include "flags/leaving.h"
#include "flags/scene_table.h"

namespace budaya::games {

namespace {

using enum StartStep;
using G = GlobalVariabel;

// Game 1: the title, then the board and the first question; the tutorial a second later.
constexpr StartRow kStart1[] = {
    {ShowTimer, seconds(1)},   {PlayTitle},     {EnterPlay, titleClipAnd(0)}, {PopInBoard},
    {SeriesStart, seconds(1)}, {TutorialCheck},
};
// Game 2: the board comes with the title, the dishes are laid a second later.
constexpr StartRow kStart2[] = {
    {ShowTimer, seconds(1)},         {EnterPlay}, {PopInBoard},    {PlayTitle},
    {PlayTitleFollowUp, seconds(1)}, {SetUp},     {TutorialCheck},
};
// Game 3: the title, then the board and the first question; the balloons rise before the
// tutorial.
constexpr StartRow kStart3[] = {
    {ShowTimer, seconds(1)},
    {PlayTitle},
    {EnterPlay, titleClipAnd(0)},
    {PopInBoard},
    {SeriesStart, seconds(2)},
    {SetUp, seconds(2)},
    {TutorialCheck},
};

const std::array<GameRules, 3> kGames{{
    {scenes::game(1), &G::isTutorialBermain1, kStart1, true, true, kPressPulse, leadIn::Choice},
    {scenes::game(2),
     &G::isTutorialBermain2,
     kStart2,
     true,
     true,
     {0.9f, 0.3f, 1.1f},
     leadIn::Choice},
    {scenes::game(3), &G::isTutorialBermain3, kStart3, false, false, kPressPulse, leadIn::Restart},
}};

}  // namespace

const GameRules& rulesOfGame(int game) {
  return kGames.at(static_cast<std::size_t>(game - 1));
}

}  // namespace budaya::games
