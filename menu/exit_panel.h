#pragma once

#include "menu/menu_choreography.h"
#include "platform/binder.h"
#include "platform/scene.h"
#include "platform/stage.h"

namespace budaya::menu {

// The quit confirmation that the menu and the ExitBtn component share: its five fields and what
// its opening, its yes and its no do. Neither keeps any state here.
class ExitPanel {
 public:
  void bind(Binder& b);

  // Both answers become usable and the panel swells in (again, if it is open).
  void open(Scene& scene);
  // Yes: the answers lock, yes pulses, "Berhasil Quit" is logged and the game quits a second later.
  void confirm(Scene& scene, Stage& stage);
  // No: the answers lock, no pulses, the panel goes and "Berhasil Cancel" is logged.
  void cancel(Scene& scene, Stage& stage);

 private:
  void setAnswersInteractable(bool on);
  void play(Tweens& tweens, const Timeline& timeline);

  Node* ExitPlane = nullptr;
  PushButton* Btn_Exit = nullptr;
  Node* Button_Exit = nullptr;
  PushButton* Btn_BackToMainMenu = nullptr;
  Node* Button_BackToMainMenu = nullptr;
};

}  // namespace budaya::menu
