#include "app/lib/controllers.h"

namespace budaya {

void registerGameControllers(ControllerRegistry&) {
  // The menu, learning, game and story controllers register here as they are written.
}

}  // namespace budaya
