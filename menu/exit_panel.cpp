/*
 * Binds the panel's root and its two answers, then turns opening, yes and no into a change of the
 * answers' lock plus tweens on the scene passed in.
 */
#include "menu/exit_panel.h"

#include "flags/leaving.h"
#include "flags/patterns.h"
#include "menu/menu_choreography.h"
#include "platform/node.h"

namespace budaya::menu {

void ExitPanel::bind(Binder& b) {
  b.node("ExitPlane", ExitPlane);
  b.button("Btn_Exit", Btn_Exit);
  b.node("Button_Exit", Button_Exit);
  b.button("Btn_BackToMainMenu", Btn_BackToMainMenu);
  b.node("Button_BackToMainMenu", Button_BackToMainMenu);
}

void ExitPanel::setAnswersInteractable(bool on) {
  Btn_Exit->interactable = on;
  Btn_BackToMainMenu->interactable = on;
}

// The panel's timelines move only its root.
void ExitPanel::play(Tweens& tweens, const Timeline& timeline) {
  budaya::play(tweens, timeline,
               [this](MenuNode n) { return n == MenuNode::ExitPlane ? ExitPlane : nullptr; });
}

void ExitPanel::open(Scene& scene) {
  setAnswersInteractable(true);
  play(scene.tweens, timelines::exitPanelOpens);
}

// The answers lock before the quit routine starts, so a second tap cannot start another one or
// cancel a quit under way.
void ExitPanel::confirm(Scene& scene, Stage& stage) {
  setAnswersInteractable(false);
  pressPulse(scene.tweens, *Button_Exit);
  scene.routines.start(quitGame(scene, stage));
}

// The answers stay locked afterwards; open() is what unlocks them.
void ExitPanel::cancel(Scene& scene, Stage& stage) {
  setAnswersInteractable(false);
  pressPulse(scene.tweens, *Button_BackToMainMenu);
  play(scene.tweens, timelines::exitPanelCloses);
  stage.log("Berhasil Cancel");
}

}  // namespace budaya::menu
