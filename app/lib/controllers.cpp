#include "app/lib/controllers.h"

#include "menu/exit_btn.h"
#include "menu/main_menu.h"

namespace budaya {

void registerGameControllers(ControllerRegistry& registry) {
  registry.add<MainMenu>("MainMenu");
  registry.add<ExitBtn>("ExitBtn");
}

}  // namespace budaya
