#include "platform/headless/headless_game.h"

#include <cmath>

#include "platform/node.h"

namespace budaya {

HeadlessGame::HeadlessGame(SceneSource& scenes, GameEvents& events, std::uint32_t seed, double fps)
    : game_(scenes, audio_, events, seed), step_(1.0 / fps) {
  audio_.watch(game_.clock());
}

void HeadlessGame::frame(double delta) {
  InputFrame input = std::move(next_);
  next_ = {};
  game_.frame(delta, input);
}

void HeadlessGame::step() {
  // Frame times stay on the grid of the step, so that they do not drift over a long run.
  const double now = game_.time();
  const double next = (std::floor(now / step_ + 1e-6) + 1) * step_;
  frame(next - now);
}

void HeadlessGame::advanceTo(double time) {
  while (!game_.quitting() && game_.time() < time - 1e-9) {
    const double now = game_.time();
    const double next = (std::floor(now / step_ + 1e-6) + 1) * step_;
    frame((next > time + 1e-9 ? time : next) - now);
  }
}

void HeadlessGame::press(Vec2 p) {
  next_.pointer.push_back({PointerEvent::Kind::Press, p});
}
void HeadlessGame::move(Vec2 p) {
  next_.pointer.push_back({PointerEvent::Kind::Move, p});
}
void HeadlessGame::release(Vec2 p) {
  next_.pointer.push_back({PointerEvent::Kind::Release, p});
}

void HeadlessGame::tap(const Node& node) {
  const Vec2 p = node.screenCentre();
  press(p);
  release(p);
}

}  // namespace budaya
