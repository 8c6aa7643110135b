#pragma once

#include <string>
#include <vector>

#include "play/game_frame.h"
#include "play/question_pool.h"

namespace budaya {

// Game 1 (scene 2): a timed picture quiz on traditional clothing. Each question names a province
// ("Pakaian Adat dari Sumatera Barat") and asks aloud which of three costumes comes from there;
// the child taps one picture, sees it marked right or wrong, and the next question comes.
class Bermain_1 final : public GameFrame {
 public:
  using Question_1 = games::AnswerKey;

  Bermain_1();

  void User_Answer_A();
  void User_Answer_B();
  void User_Answer_C();

  // The answer key of the question on screen.
  const Question_1& currentQuestion() const { return pool.currentKey(); }

  // The questions, entry by entry: the answer key, the three pictures, the line and the clip.
  std::vector<Question_1> questions;
  std::vector<const Picture*> Image_Answer_1, Image_Answer_2, Image_Answer_3;
  std::vector<std::string> Text_Pakaian_Soal;
  std::vector<const SoundClip*> Sound_Pakaian;

 protected:
  void bindGame(Binder& b) override;
  void seriesStart() override;
  std::optional<double> openPlay() override;
  void announceFirst() override;
  void endOfGame() override;

 private:
  void SetCurrentQuestion();
  void announce();
  void answer(int button);  // 0, 1 or 2
  Routine DelayButton();
  Routine TransitionToNextQuestion();

  games::QuestionPool pool;  // unansweredQuestions, currentQuestion, randomQuestionIndex
  const SoundClip* currentClip = nullptr;  // the clip of the question on screen

  std::vector<Node*> Pakaian_Button_Container;  // answer buttons 1, 2, 3
  std::vector<ImageView*> Pakaian_Image_Container;
  TextLabel* Text_Soal = nullptr;
  Node* Transform_Pakaian = nullptr;
  Node* Transform_Box_Soal = nullptr;
  std::vector<Node*> Image_True, Image_False;  // the marks of buttons 1, 2, 3
  SoundPlayer* Sound_True_Effect = nullptr;
  SoundPlayer* Sound_True = nullptr;
  SoundPlayer* Sound_False_Effect = nullptr;
  SoundPlayer* Sound_False = nullptr;
  SoundPlayer* Sound_Container_1 = nullptr;  // opens every question
  SoundPlayer* Sound_Container_2 = nullptr;  // says each question
};

}  // namespace budaya
