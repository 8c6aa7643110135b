#pragma once

#include <optional>

namespace budaya::games {

// What a final score earns on the result panel.
struct ScoreBand {
  int index;      // the band's avatar and result clip
  int stars;      // stars 1 to `stars` earned, the rest unearned
  bool muteStar;  // the star sound stays silent
};

// The band of a score: 50 or less none of the stars, 60 to 79 one, 80 to 99 two, exactly 100
// three. Scores between the bands (51 to 59) and above 100 earn no band: the panel keeps what the
// scene gave it and no result clip plays.
std::optional<ScoreBand> scoreBand(int score);

}  // namespace budaya::games
