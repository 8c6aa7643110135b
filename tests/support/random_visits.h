#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "tests/support/menu_game.h"

namespace budaya::testkit {

// Ten minutes of game time of a child doing anything in one scene, entered again whenever it has
// been left (its tutorial shown one visit in four). The test's loop acts at `t` each turn and
// checks what it sees:
//   RandomVisits v(seed, 2, "Bermain_1", GlobalVariabel::isTutorialBermain1, 120);
//   while (v.next()) { v.game.tap(v.t, ...); if (v.inScene()) { ...checks... } }
class RandomVisits {
 public:
  RandomVisits(std::uint32_t seed, int scene, std::string controller, bool& tutorialPending,
               int maxFramesBetween, double seconds = 600);

  TracedGame game;
  double t = 0;    // the moment the test acts at; the game stands a frame before it
  int visits = 0;  // how often the scene was entered

  // Moves on to the next moment in the scene; false once the time is over.
  bool next();
  // The scene is on (the test's act may have left it).
  bool inScene() { return game.scene().controllerClass == controller_; }
  int roll(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }

 private:
  std::mt19937 random_;
  int scene_;
  std::string controller_;
  bool& tutorialPending_;
  int maxFrames_;
  double seconds_;
};

}  // namespace budaya::testkit
