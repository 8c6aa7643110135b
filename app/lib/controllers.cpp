#include "app/lib/controllers.h"

#include "flags/scene_table.h"
#include "learning/belajar.h"
#include "menu/exit_btn.h"
#include "menu/main_menu.h"
#include "menu/pop_up_panels.h"
#include "play/bermain_1.h"
#include "play/bermain_2.h"
#include "play/bermain_3.h"
#include "play/dish_names.h"
#include "story/story_controller.h"
#include "story/story_narration.h"

namespace budaya {

namespace {

using S = SceneOpening;

// Every way back ends on the main menu; a game's restart loads the game's own scene again.
std::vector<SceneOpening> gameOpens(int game) {
  return {S::number(scenes::MainMenu), S::number(scenes::game(game))};
}

}  // namespace

void registerGameControllers(ControllerRegistry& registry) {
  // The menu opens the learning scene, the story and the three games; a game not built yet
  // brings the menu back on its play submenu.
  registry.add<MainMenu>(
      "MainMenu", {S::number(scenes::MainMenu), S::number(scenes::Belajar),
                   S::numberOrAwaited(scenes::game(1)), S::numberOrAwaited(scenes::game(2)),
                   S::numberOrAwaited(scenes::game(3)), S::named(std::string(scenes::Story))});
  registry.add<ExitBtn>("ExitBtn");
  registry.add<PopUpPanels>("PopUpPanels");
  registry.add<Belajar>("Belajar", {S::number(scenes::MainMenu)});
  registry.add<Bermain_1>("Bermain_1", gameOpens(1));
  registry.add<Bermain_2>("Bermain_2", gameOpens(2));
  registry.add<DishNames>("DishNames");
  registry.add<Bermain_3>("Bermain_3", gameOpens(3));
  registry.add<StoryController>("StoryController", {S::number(scenes::MainMenu)});
  registry.add<StoryNarration>("StoryNarration");
}

}  // namespace budaya
