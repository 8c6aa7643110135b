#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace budaya {
class Node;
class Scene;
}  // namespace budaya

namespace budaya::sim {

// What must hold after every frame of any play, whatever the child did: every node's numbers
// finite, the controller's state one of its scene's, a game's score in steps of ten and never
// falling, the question lists of one length, a placed dish resting on its own place, and no
// routine outliving the scene that ran it.
class PlayChecks {
 public:
  // The first thing broken in the frame just run, in words; nothing when all holds.
  std::optional<std::string> check(Scene& scene);

 private:
  std::optional<std::string> checkGame(Scene& scene);
  std::optional<std::string> checkDishes(Scene& scene);

  std::uint64_t serial_ = 0;  // the scene of the last check
  int score_ = 0;             // its score then
  // Game 2's dishes: locked at the last check, and where a locked one rests.
  std::array<bool, 3> locked_{};
  std::array<std::array<float, 2>, 3> restsAt_{};
  std::array<const Node*, 6> dishNodes_{};  // the dishes, then their places, by their tags
};

}  // namespace budaya::sim
