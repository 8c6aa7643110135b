// The game frame: start, tutorial, ShowGame, the countdown and the two ends.
#include "play/game_frame.h"

#include <array>
#include <string>

#include "flags/actions.h"
#include "flags/back_key.h"
#include "flags/leaving.h"
#include "platform/format.h"
#include "platform/node.h"
#include "platform/sound_player.h"
#include "platform/state_animator.h"
#include "play/frame_timelines.h"

namespace budaya {

using games::Pause;
using games::StartStep;

namespace {
// The clip that follows the title starts this long after the title has ended.
constexpr double kTitleFollowUpGap = 1.7;
}  // namespace

void GameFrame::bind(Binder& b) {
  b.node("Scene_Bermain", Scene_Bermain);
  b.node("Scene_EndGame", Scene_EndGame);
  b.sound("BGM", BGM);
  b.sound("Sound_Judul", Sound_Judul);
  for (const games::StartRow& row : rules_.start)
    if (row.step == StartStep::PlayTitleFollowUp)
      b.sound("Sound_Container_Judul", Sound_Container_Judul);
  b.sound("Sound_Star", Sound_Star);
  b.sound("Sound_Win", Sound_Win);
  b.label("Text_Timer", Text_Timer);
  b.label("Text_Score", Text_Score);
  if (rules_.secondScoreLabel) b.label("Text_Score2", Text_Score2);
  b.number("Timer", Timer);
  b.integer("maxSoal", maxSoal);
  b.animator("tutorialBermain", tutorialBermain, {"FadeIn", "FadeOut"});
  b.animator("transition", transition, {"Start"});

  b.node("Button_Back_1", Button_Back_1, Binder::Button);
  b.node("Button_Back_2", Button_Back_2, Binder::Button);
  b.node("Button_Restart", Button_Restart, Binder::Button);
  if (rules_.holder) b.node("HOLDER", HOLDER);
  b.image("avatarHasilBermain", avatarHasilBermain);
  b.pictures("avatarList", avatarList, 4);
  b.clips("soundHasilBermain", soundHasilBermain, 4);
  b.images("starHasilBermain", starHasilBermain, 3);
  b.pictures("starList", starList, 2);

  if (maxSoal < 0)
    b.fault("maxSoal", "is " + std::to_string(maxSoal) + "; expected 0 or more questions a game");
  // The start routine and ShowGame wait for the title's length.
  if (Sound_Judul && !Sound_Judul->clip())
    b.fault("Sound_Judul", "its player has no clip; expected the spoken title");

  b.state("Score", &Score);
  b.state("counterSoal", &counterSoal);
  b.state("Countdown", &Countdown);
  b.state("gameState", &gameState);
  b.state("isEscape", &isEscape);
  b.state("minute", &minute);
  b.state("second", &second);

  static constexpr std::array<ActionRow<GameFrame>, 2> actions{{
      {"CloseTutorial", &GameFrame::CloseTutorial},
      {"RestartButton", &GameFrame::RestartButton},
  }};
  bindActions(b, *this, actions);
  static constexpr std::array<NumberedActionRow<GameFrame>, 1> numbered{{
      {"BackButtonToMainMenu", &GameFrame::BackButtonToMainMenu},
  }};
  bindActions(b, *this, numbered);

  bindGame(b);
}

void GameFrame::onCreate() {
  applyMusicFlag(BGM);
}

void GameFrame::onStart() {
  start(StartRoutine());
}

Routine GameFrame::StartRoutine() {
  for (const games::StartRow& row : rules_.start) {
    perform(row.step);
    if (row.then.kind != Pause::Kind::None) co_await wait(pauseOf(row.then));
  }
}

double GameFrame::pauseOf(Pause pause) const {
  if (pause.kind == Pause::Kind::TitleClipAnd)
    return (Sound_Judul->clip() ? Sound_Judul->clip()->length : 0) + pause.seconds;
  return pause.seconds;
}

void GameFrame::perform(StartStep step) {
  switch (step) {
    case StartStep::ShowTimer:
      showTimer();
      return;
    case StartStep::PlayTitle:
      Sound_Judul->play();
      return;
    case StartStep::PlayTitleFollowUp:
      Sound_Container_Judul->playDelayed(pauseOf(games::titleClipAnd(kTitleFollowUpGap)));
      return;
    case StartStep::EnterPlay:
      gameState = "utama";
      return;
    case StartStep::PopInBoard:
      games::popIn(scene().tweens, *Scene_Bermain);
      return;
    case StartStep::SeriesStart:
      seriesStart();
      return;
    case StartStep::SetUp:
      setUp();
      return;
    case StartStep::TutorialCheck:
      if (!tutorial.open()) start(ShowGame());
      return;
  }
}

void GameFrame::CloseTutorial() {
  tutorial.close("utama");
  start(ShowGame());
}

Routine GameFrame::ShowGame() {
  const std::optional<double> pause = openPlay();
  if (pause)
    co_await wait(*pause);
  else
    co_await nextFrame();
  announceFirst();
  Countdown = true;
}

void GameFrame::showTimer() {
  const games::TimerParts parts = games::timerParts(Timer);
  minute = parts.minute;
  second = parts.second;
  Text_Timer->text = games::timerText(parts);
}

void GameFrame::onFrame() {
  const std::string score = decimal(Score);
  Text_Score->text = score;
  if (Text_Score2) Text_Score2->text = score;

  if (Countdown) {
    Timer -= static_cast<float>(stage().deltaTime());
    showTimer();
    if (Timer <= 0) {
      timeUp_ = true;
      Text_Timer->text = games::kTimeUpText;
      endGame();
    } else if (counterSoal == maxSoal) {
      endGame();  // the display keeps the time left
    }
  } else if (!timeUp_) {
    Text_Timer->text = games::timerText({minute, second});
  }

  static constexpr std::array<BackKeyRow<GameFrame>, 3> backActions{{
      {"utama", &GameFrame::backFromBoard},
      {"selesai", &GameFrame::backFromResults},
      {"tutorial", &GameFrame::CloseTutorial},
  }};
  answerBackKey(stage(), *this, gameState, backActions, &isEscape);
}

// Both ends clear the countdown, so a game ends once.
void GameFrame::endGame() {
  gameOver_ = true;
  Countdown = false;
  gameState = "selesai";
  isEscape = false;
  start(TimesUp());
}

Routine GameFrame::TimesUp() {
  start(CalculateScore());
  co_await wait(0.5);
  gameState = "selesai";
  Sound_Star->play();
  budaya::play(scene().tweens, games::timelines::resultsIn, [this](games::FrameNode n) {
    return n == games::FrameNode::Board ? Scene_Bermain : Scene_EndGame;
  });
  endOfGame();
}

void GameFrame::backFromBoard() {
  BackButtonToMainMenu(1);
}

void GameFrame::backFromResults() {
  BackButtonToMainMenu(2);
}

}  // namespace budaya
