/*
 * Forwards the Back press and both answers to one ExitPanel, passing it the current scene and
 * stage with each call.
 */
#include "menu/exit_btn.h"

namespace budaya {

void ExitBtn::bind(Binder& b) {
  panel_.bind(b);
  b.action("YesBtn", [this] { YesBtn(); });
  b.action("NoBtn", [this] { NoBtn(); });
}

void ExitBtn::onFrame() {
  if (stage().backPressed()) panel_.open(scene());
}

void ExitBtn::YesBtn() {
  panel_.confirm(scene(), stage());
}

void ExitBtn::NoBtn() {
  panel_.cancel(scene(), stage());
}

}  // namespace budaya
