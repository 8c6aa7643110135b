#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/controller.h"

namespace budaya {

// Says a dish's name when the child has put it on its place, and shows the placed mark on it,
// for children who cannot read the names on the places yet. It reads the game's own locks, as the
// scene publishes them for tools, and changes nothing of the game; the game's controller knows
// nothing of this.
class DishNames final : public Controller {
 public:
  void bind(Binder& b) override;
  void onFrame() override;

  static constexpr double kAfterTheEffect = 0.4;  // the placed sound is heard first

 private:
  void sayName(int dish);

  std::vector<std::string> locks;  // the game's state that says dish 1, 2, 3 is placed
  std::vector<Node*> names;        // the name on each dish's place
  std::vector<Node*> marks;        // the placed mark on each dish
  std::vector<std::string> dishNames;
  std::vector<const SoundClip*> dishVoices;  // entry k says dishNames[k]
  SoundPlayer* voice = nullptr;
  std::array<const bool*, 3> placed_{};
  std::array<bool, 3> wasPlaced_{};
};

}  // namespace budaya
