/*
 * Enters a scene, stepping once before its zero time is taken; stamps add that zero back for the
 * trace.
 */
#include "tests/support/scene_test.h"

#include <cstdio>

namespace budaya::testkit {

void SceneTest::enter(int number, std::uint32_t seed) {
  game.launch(seed);
  game.game().game().loadScene(number);
  game.game().step();
  restarted();
}

std::string SceneTest::stamp(double t) const {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", at(t));
  return text;
}

}  // namespace budaya::testkit
