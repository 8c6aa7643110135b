#pragma once

#include <optional>
#include <string>
#include <vector>

#include "flags/tutorial_gate.h"
#include "platform/controller.h"
#include "play/game_rules.h"
#include "play/timer_display.h"

namespace budaya {

// The frame the three timed games share: the music, the start routine with the title and the
// tutorial of the first visit, ShowGame that opens play, the score and the countdown every frame,
// the two ends (time up, all done), the result panel with its grading, the restart and the way
// back to the main menu, and the Back key. A game adds its own play at the frame's hooks and
// raises Score and counterSoal; the frame ends the game when counterSoal reaches maxSoal or the
// time runs out.
class GameFrame : public Controller {
 public:
  explicit GameFrame(const games::GameRules& rules) : rules_(rules) {}

  void bind(Binder& b) final;
  void onCreate() override;
  void onStart() final;
  void onFrame() final;

  void CloseTutorial();
  void RestartButton();
  void BackButtonToMainMenu(int BackButton);  // 1: from the board, else from the result panel

  // What the games raise and the frame reads; tools probe them.
  float Timer = 0;         // the time left; the time limit until the countdown starts
  bool Countdown = false;  // the game runs: the time counts down and the end is watched
  int Score = 0;
  int counterSoal = 0;
  int maxSoal = 0;
  std::string gameState;

 protected:
  // The game's own fields and actions.
  virtual void bindGame(Binder& b) = 0;
  // The hooks, in the order a game meets them.
  virtual void seriesStart() {}  // in the start routine, after the title
  virtual void setUp() {}        // in the start routine, before the tutorial
  // ShowGame's first step; what it returns is how long ShowGame waits before its second step,
  // nothing for a frame.
  virtual std::optional<double> openPlay() { return std::nullopt; }
  virtual void announceFirst() {}  // ShowGame's second step, as the countdown starts
  virtual void endOfGame() {}      // TimesUp, as the result panel comes

  // The game has ended: from then on nothing a child does on the board may change the score
  // the result panel grades and shows.
  bool gameOver() const { return gameOver_; }

  Node* Scene_Bermain = nullptr;
  Node* Scene_EndGame = nullptr;
  SoundPlayer* BGM = nullptr;
  SoundPlayer* Sound_Judul = nullptr;
  SoundPlayer* Sound_Container_Judul = nullptr;  // when the start routine follows the title up
  SoundPlayer* Sound_Star = nullptr;
  SoundPlayer* Sound_Win = nullptr;
  TextLabel* Text_Timer = nullptr;
  TextLabel* Text_Score = nullptr;
  TextLabel* Text_Score2 = nullptr;  // in the games that have it
  StateAnimator* tutorialBermain = nullptr;
  StateAnimator* transition = nullptr;

 private:
  Routine StartRoutine();
  void perform(games::StartStep step);
  double pauseOf(games::Pause pause) const;
  Routine ShowGame();
  Routine TimesUp();
  Routine CalculateScore();
  void endGame();
  void showTimer();
  void backFromBoard();
  void backFromResults();

  const games::GameRules& rules_;
  std::string minute, second;  // the timer display's parts as last built
  bool timeUp_ = false;        // the display reads "00 : 00" until the scene ends
  bool gameOver_ = false;
  bool isEscape = false;  // a Back-key action is under way and must not start again

  Node* Button_Back_1 = nullptr;
  Node* Button_Back_2 = nullptr;
  Node* Button_Restart = nullptr;
  Node* HOLDER = nullptr;  // in the games that have it
  ImageView* avatarHasilBermain = nullptr;
  std::vector<const Picture*> avatarList;
  std::vector<const SoundClip*> soundHasilBermain;
  std::vector<ImageView*> starHasilBermain;
  std::vector<const Picture*> starList;  // 0: unearned, 1: earned

  TutorialGate tutorial{*rules_.tutorialPending, tutorialBermain, gameState, isEscape};
};

}  // namespace budaya
