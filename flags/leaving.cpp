#include "flags/leaving.h"

#include "flags/global_variabel.h"
#include "flags/scene_table.h"

namespace budaya {

Routine leaveScene(Scene& scene, Stage& stage, StateAnimator* transition, double leadInSeconds,
                   SceneTarget target) {
  if (leadInSeconds > 0) co_await scene.routines.seconds(leadInSeconds);
  if (transition) transition->setTrigger("Start");
  co_await scene.routines.seconds(kTransitionSeconds);
  if (const int* n = std::get_if<int>(&target))
    stage.loadScene(*n);
  else if (const std::string* name = std::get_if<std::string>(&target))
    stage.loadScene(*name);
  else
    stage.loadScene(std::get<std::function<int()>>(target)());
}

Routine backToMainMenu(Scene& scene, Stage& stage, StateAnimator* transition, double leadInSeconds,
                       MenuReturn opening) {
  GlobalVariabel::BELAJAR = opening.belajar;
  GlobalVariabel::BERMAIN = opening.bermain;
  return leaveScene(scene, stage, transition, leadInSeconds, scenes::MainMenu);
}

Routine quitGame(Scene& scene, Stage& stage) {
  stage.log("Berhasil Quit");
  co_await scene.routines.seconds(1);
  stage.quit();
}

void applyMusicFlag(SoundPlayer* music) {
  if (!music) return;
  if (GlobalVariabel::BGM)
    music->play();
  else
    music->stop();
}

}  // namespace budaya
