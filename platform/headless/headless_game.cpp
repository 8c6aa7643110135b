#include "platform/headless/headless_game.h"

#include <cmath>

namespace budaya {

HeadlessGame::HeadlessGame(SceneSource& scenes, GameEvents& events, std::uint32_t seed, double fps)
    : game_(scenes, audio_, events, seed), step_(1.0 / fps) {
  audio_.watch(game_.clock());
}

void HeadlessGame::frame(double delta) {
  game_.frame(delta, input_.poll());
}

// Frame times stay on the grid of the step, so that they do not drift over a long run.
double HeadlessGame::nextStepTime() const {
  return (std::floor(game_.time() / step_ + kTimeTolerance) + 1) * step_;
}

void HeadlessGame::step() {
  if (game_.quitting()) return;  // a game that has quit runs no more frames
  frame(nextStepTime() - game_.time());
}

void HeadlessGame::advanceTo(double time) {
  while (!game_.quitting() && game_.time() < time - kTimeTolerance) {
    const double next = nextStepTime();
    frame((next > time + kTimeTolerance ? time : next) - game_.time());
  }
}

}  // namespace budaya
