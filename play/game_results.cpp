// The end of a game: the grading on the result panel, the restart and the way back to the menu.
#include "flags/leaving.h"
#include "flags/patterns.h"
#include "platform/node.h"
#include "platform/sound_player.h"
#include "play/game_frame.h"
#include "play/score_bands.h"

namespace budaya {

namespace {
constexpr double kGradingDelay = 0.1;  // after the game end
constexpr double kResultClipDelay = 1.5;
}  // namespace

Routine GameFrame::CalculateScore() {
  co_await wait(kGradingDelay);
  const auto band = games::scoreBand(Score);
  if (!band) co_return;
  if (band->muteStar) Sound_Star->mute();
  avatarHasilBermain->setPicture(avatarList[band->index]);
  Sound_Win->setClip(soundHasilBermain[band->index]);
  for (int i = 0; i < 3; ++i) starHasilBermain[i]->setPicture(starList[i < band->stars ? 1 : 0]);
  Sound_Win->playDelayed(kResultClipDelay);
}

void GameFrame::RestartButton() {
  pressPulse(scene().tweens, *Button_Restart);
  popOut(scene().tweens, *Scene_EndGame);
  // No flag is written: a tutorial once closed stays closed.
  start(leaveScene(scene(), stage(), transition, leadIn::Restart, rules_.scene));
}

void GameFrame::BackButtonToMainMenu(int BackButton) {
  const bool fromBoard = BackButton == 1;
  Node& pressed = fromBoard ? *Button_Back_1 : *Button_Back_2;
  Node& panel = fromBoard ? *Scene_Bermain : *Scene_EndGame;
  if (fromBoard && HOLDER) HOLDER->active = true;
  pressPulse(scene().tweens, pressed, rules_.backPulse);
  popOut(scene().tweens, panel);
  // The countdown goes on: a game left from the board may still end before the menu loads.
  start(backToMainMenu(scene(), stage(), transition, rules_.backLeadIn, kFromGame));
}

}  // namespace budaya
