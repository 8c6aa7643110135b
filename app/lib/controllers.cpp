/*
 * Adds the game's controller classes to the caller's registry, each under a string equal to its
 * C++ name. Both the game and budaya-sim do this before they construct a SceneLibrary from the
 * registry.
 */
#include "app/lib/controllers.h"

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

// The strings are written out by hand, so renaming a class leaves its registered name unchanged.
void registerGameControllers(ControllerRegistry& registry) {
  registry.add<MainMenu>("MainMenu");
  registry.add<ExitBtn>("ExitBtn");
  registry.add<PopUpPanels>("PopUpPanels");
  registry.add<Belajar>("Belajar");
  registry.add<Bermain_1>("Bermain_1");
  registry.add<Bermain_2>("Bermain_2");
  registry.add<DishNames>("DishNames");
  registry.add<Bermain_3>("Bermain_3");
  registry.add<StoryController>("StoryController");
  registry.add<StoryNarration>("StoryNarration");
}

}  // namespace budaya
