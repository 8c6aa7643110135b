#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/menu_game.h"

namespace budaya::testkit {

// A test of one scene of the game, entered straight from the menu's first frame: every time the
// test names counts from the scene's own start (one frame in).
class SceneTest : public ::testing::Test {
 protected:
  TracedGame game;
  double t0 = 0;

  // Launches the game and loads scene `number` in its first frame.
  void enter(int number, std::uint32_t seed = 1);
  // Counts from now: the scene that has just loaded starts here.
  void restarted() { t0 = game.game().time(); }

  double at(double t) const { return t0 + t; }
  // A moment as the trace prints it.
  std::string stamp(double t) const;
  void runTo(double t) { game.runTo(at(t)); }
  void tap(double t, const std::string& name) { game.tap(at(t), name); }
  void back(double t) { game.back(at(t)); }
};

}  // namespace budaya::testkit
