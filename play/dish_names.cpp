#include "play/dish_names.h"

#include <variant>

#include "platform/node.h"
#include "platform/sound_player.h"

namespace budaya {

void DishNames::bind(Binder& b) {
  b.texts("locks", locks, 3);
  b.nodes("names", names, 3, Binder::Text);
  b.nodes("marks", marks, 3);
  b.texts("dishNames", dishNames, 1);
  b.clips("dishVoices", dishVoices, 1);
  b.sameLength({"dishNames", "dishVoices"});
  b.sound("voice", voice);
  // The game's controller is bound before its components: its state is published by now.
  for (std::size_t dish = 0; dish < placed_.size() && dish < locks.size(); ++dish) {
    auto it = scene().stateValues.find(locks[dish]);
    const bool* const* flag =
        it == scene().stateValues.end() ? nullptr : std::get_if<const bool*>(&it->second);
    if (flag)
      placed_[dish] = *flag;
    else
      b.fault("locks", "the game has no yes/no state named \"" + locks[dish] + "\"");
  }
}

void DishNames::onFrame() {
  for (int dish = 0; dish < 3; ++dish) {
    const bool now = placed_[dish] && *placed_[dish];
    if (now && !wasPlaced_[dish]) sayName(dish);
    marks[dish]->active = now;
    wasPlaced_[dish] = now;
  }
}

void DishNames::sayName(int dish) {
  const std::string& name = names[dish]->text->text;
  for (std::size_t k = 0; k < dishNames.size(); ++k)
    if (dishNames[k] == name && dishVoices[k]) {
      voice->setClip(dishVoices[k]);
      voice->playDelayed(kAfterTheEffect);
      return;
    }
}

}  // namespace budaya
