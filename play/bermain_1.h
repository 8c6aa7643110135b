#pragma once

#include <string>
#include <vector>

#include "play/quiz_game.h"

namespace budaya {

// Game 1 (scene 2): a timed picture quiz on traditional clothing. Each question names a province
// ("Pakaian Adat dari Sumatera Barat") and asks aloud which of three costumes comes from there;
// the child taps one picture, sees it marked right or wrong, and the next question comes.
class Bermain_1 final : public QuizGame {
 public:
  using Question_1 = games::AnswerKey;

  Bermain_1();

  std::vector<std::string> Text_Pakaian_Soal;  // the line after "Pakaian Adat ", a question each
  std::vector<const SoundClip*>& Sound_Pakaian = questionClips();

 protected:
  void bindQuiz(Binder& b) override;
  void showQuestion(int q) override;
  std::optional<double> openPlay() override;
  void announceFirst() override;
  void endOfGame() override;
  void answer(int button) override;

 private:
  Routine TransitionToNextQuestion();

  TextLabel* Text_Soal = nullptr;
  Node* Transform_Pakaian = nullptr;  // the three answers
  Node* Transform_Box_Soal = nullptr;
};

}  // namespace budaya
