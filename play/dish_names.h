#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/controller.h"

namespace budaya {

// Says a dish's name when the child has put it on its place, and shows the placed mark on it,
// for children who cannot read the names on the places yet. It watches the board: a dish stands
// placed when it rests where the matching game snaps it, just above its place. The game's
// controller knows nothing of this.
class DishNames final : public Controller {
 public:
  void bind(Binder& b) override;
  void onFrame() override;

  static constexpr double kAfterTheEffect = 0.4;  // the placed sound is heard first
  static constexpr float kTolerance = 1;          // screen pixels

 private:
  bool placed(int dish) const;
  void sayName(int dish);

  std::vector<Node*> dishes;  // dishes 1, 2, 3
  std::vector<Node*> places;  // their places
  std::vector<Node*> names;   // the name on each place
  std::vector<Node*> marks;   // the placed mark on each dish
  std::vector<std::string> dishNames;
  std::vector<const SoundClip*> dishVoices;  // entry k says dishNames[k]
  SoundPlayer* voice = nullptr;
  std::array<bool, 3> wasPlaced_{};
};

}  // namespace budaya
