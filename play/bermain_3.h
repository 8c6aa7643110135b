#pragma once

#include <vector>

#include "play/quiz_game.h"

namespace budaya {

// Game 3 (scene 4): a timed quiz on traditional houses, only spoken ("Mana rumah adat dari
// Sumatera Barat?"). Three houses hang on three balloons; the child taps the balloon of the right
// one, and the bunch floats away while a new one rises from below. A speaker button says the
// question again.
class Bermain_3 final : public QuizGame {
 public:
  using Question_3 = games::AnswerKey;

  Bermain_3();

  void Toggle_Sound_Container();  // the replay button

  std::vector<const SoundClip*>& Sound_Rumah = questionClips();

 protected:
  void bindQuiz(Binder& b) override;
  void setUp() override;
  void announceFirst() override;
  void endOfGame() override;
  void answer(int button) override;

 private:
  Routine TransitionToNextQuestion();
  Routine Sound();

  Node* Transform_Baloon = nullptr;  // the bunch: moved, never scaled
  Node* Button_Sound = nullptr;
  // From an answer until the next question is said, the replay stays off, even when a replay's
  // guard ends in between.
  bool replayHeld_ = false;
};

}  // namespace budaya
