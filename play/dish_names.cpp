#include "play/dish_names.h"

#include <cmath>

#include "platform/node.h"
#include "platform/sound_player.h"
#include "play/food_sets.h"

namespace budaya {

void DishNames::bind(Binder& b) {
  b.nodes("dishes", dishes, 3);
  b.nodes("places", places, 3);
  b.nodes("names", names, 3, Binder::Text);
  b.nodes("marks", marks, 3);
  b.texts("dishNames", dishNames, 1);
  b.clips("dishVoices", dishVoices, 1);
  b.sameLength({"dishNames", "dishVoices"});
  b.sound("voice", voice);
}

bool DishNames::placed(int dish) const {
  const Vec2 at = dishes[dish]->screenPosition(), place = places[dish]->screenPosition();
  return std::abs(at.x - place.x) <= kTolerance &&
         std::abs(at.y - (place.y + games::kSnapAbove)) <= kTolerance;
}

void DishNames::onFrame() {
  for (int dish = 0; dish < 3; ++dish) {
    const bool now = placed(dish);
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
