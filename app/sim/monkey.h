#pragma once

#include <cstdint>
#include <functional>
#include <ostream>

#include "app/sim/session.h"

namespace budaya {
class Scene;
}

namespace budaya::sim {

// A seeded random walk through the game, played as a child plays: taps on whatever would take
// them, drags, stray touches, Back presses, pauses, and now and then the way home to the main
// menu, which must always be found.
struct MonkeyRun {
  std::uint64_t events = 0;
  // For tests: called before each event with its number, free to damage the scene on show.
  std::function<void(std::uint64_t event, Scene& scene)> beforeEvent;
};

// Exit status of a walk that broke one of the checks of every frame.
constexpr int kCheckBroken = 4;

// Plays `run.events` events from a launch of scene 0 on `options.seed`, checking every frame.
// The trace goes to `out`, with a line for each event; a broken check stops the walk, and `err`
// names it with the seed and the event that replay it. A walk that holds says what it visited.
int runMonkey(const Options& options, const MonkeyRun& run, std::ostream& out, std::ostream& err);

}  // namespace budaya::sim
