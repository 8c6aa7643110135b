/*
 * Grades a score by the first table row whose inclusive range holds it: 85 gives two stars, while
 * 55 and 110 fit no row.
 */
#include "play/score_bands.h"

#include <array>
#include <climits>

namespace budaya::games {

namespace {
struct Row {
  int low, high;
  ScoreBand band;
};
constexpr std::array<Row, 4> kBands{{
    {INT_MIN, 50, {0, 0, true}},
    {60, 79, {1, 1, false}},
    {80, 99, {2, 2, false}},
    {100, 100, {3, 3, false}},
}};
}  // namespace

std::optional<ScoreBand> scoreBand(int score) {
  for (const Row& r : kBands)
    if (score >= r.low && score <= r.high) return r.band;
  return std::nullopt;
}

}  // namespace budaya::games
