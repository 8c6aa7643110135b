#include "play/bermain_1.h"

#include <array>

#include "flags/actions.h"
#include "flags/button_lock.h"
#include "flags/patterns.h"
#include "platform/node.h"
#include "platform/sound_player.h"
#include "play/frame_timelines.h"

namespace budaya {

namespace {

constexpr double kAnswerLock = 6;          // one answer a question
constexpr double kAnswerVoiceDelay = 0.3;  // the voice after the effect
constexpr int kPoints = 10;
constexpr float kOpenerDelay = 0.1f;

// Between two questions, from the tap: the answers swell and go at 1 s, and grow back at 4 s.
enum class QuizNode : std::uint8_t { Answers };
using QuizRow = TimelineRow<QuizNode>;
constexpr QuizRow kAnswersAway[] = {
    {0, QuizNode::Answers, moves::scale(1.2f, 1.2f, 1), 1},
    {1, QuizNode::Answers, moves::scale(0, 0, 0), 0.5f},
};
constexpr QuizRow kAnswersBack[] = {
    {1, QuizNode::Answers, moves::scale(1.2f, 1.2f, 1), 1},
    {2, QuizNode::Answers, moves::scale(1, 1, 1), 0.5f},
};
const Timeline<QuizNode> answersAway{{kAnswersAway}};
const Timeline<QuizNode> answersBack{{kAnswersBack}};

}  // namespace

Bermain_1::Bermain_1() : GameFrame(games::rulesOfGame(1)) {}

void Bermain_1::bindGame(Binder& b) {
  b.records<Question_1>("questions", questions, 1,
                        {{"Answer_A", &Question_1::Answer_A},
                         {"Answer_B", &Question_1::Answer_B},
                         {"Answer_C", &Question_1::Answer_C}});
  b.pictures("Image_Answer_1", Image_Answer_1, 1);
  b.pictures("Image_Answer_2", Image_Answer_2, 1);
  b.pictures("Image_Answer_3", Image_Answer_3, 1);
  b.texts("Text_Pakaian_Soal", Text_Pakaian_Soal, 1);
  b.clips("Sound_Pakaian", Sound_Pakaian, 1);
  b.sameLength({"questions", "Image_Answer_1", "Image_Answer_2", "Image_Answer_3",
                "Text_Pakaian_Soal", "Sound_Pakaian"});
  // A question is drawn only while fewer than maxSoal have been answered, and each answer takes
  // one out of the pool: there must be enough of them.
  if (maxSoal > static_cast<int>(questions.size()) && !questions.empty())
    b.fault("maxSoal", "is " + std::to_string(maxSoal) + " but there are only " +
                           std::to_string(questions.size()) +
                           " questions; expected at most the number of questions");

  Pakaian_Button_Container.resize(3);
  Pakaian_Image_Container.resize(3);
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    b.node("Pakaian_Button_Container_" + n, Pakaian_Button_Container[i], Binder::Button);
    b.image("Pakaian_Image_Container_" + n, Pakaian_Image_Container[i]);
  }
  b.label("Text_Soal", Text_Soal);
  b.node("Transform_Pakaian", Transform_Pakaian);
  b.node("Transform_Box_Soal", Transform_Box_Soal);
  b.nodes("Image_True", Image_True, 3);
  b.nodes("Image_False", Image_False, 3);
  b.sound("Sound_True_Effect", Sound_True_Effect);
  b.sound("Sound_True", Sound_True);
  b.sound("Sound_False_Effect", Sound_False_Effect);
  b.sound("Sound_False", Sound_False);
  b.sound("Sound_Container_1", Sound_Container_1);
  b.sound("Sound_Container_2", Sound_Container_2);
  // ShowGame waits for the opener's length.
  if (Sound_Container_1 && !Sound_Container_1->clip())
    b.fault("Sound_Container_1", "its player has no clip; expected the clip that opens a question");

  b.state("randomQuestionIndex", &pool.randomQuestionIndex);

  static constexpr std::array<ActionRow<Bermain_1>, 3> actions{{
      {"User_Answer_A", &Bermain_1::User_Answer_A},
      {"User_Answer_B", &Bermain_1::User_Answer_B},
      {"User_Answer_C", &Bermain_1::User_Answer_C},
  }};
  bindActions(b, *this, actions);
}

void Bermain_1::seriesStart() {
  pool.fill(questions);
  SetCurrentQuestion();
}

void Bermain_1::SetCurrentQuestion() {
  pool.draw(stage());
  const int q = pool.current();
  if (q < 0) return;
  const std::array<const std::vector<const Picture*>*, 3> pictures{&Image_Answer_1, &Image_Answer_2,
                                                                   &Image_Answer_3};
  for (int i = 0; i < 3; ++i) {
    Pakaian_Image_Container[i]->setPicture((*pictures[i])[q]);
    Pakaian_Image_Container[i]->setNativeSize();
  }
  Text_Soal->text = "Pakaian Adat " + Text_Pakaian_Soal[q];
  currentClip = Sound_Pakaian[q];
}

std::optional<double> Bermain_1::openPlay() {
  games::popIn(scene().tweens, *Transform_Pakaian);
  games::popIn(scene().tweens, *Transform_Box_Soal);
  Sound_Container_1->playDelayed(kOpenerDelay);
  // Counted from now, so the question starts just before the opener has quite ended.
  return Sound_Container_1->clip()->length;
}

void Bermain_1::announceFirst() {
  announce();
}

void Bermain_1::announce() {
  start(pool.announce(scene().routines, *Sound_Container_2, currentClip));
}

void Bermain_1::endOfGame() {
  Sound_Container_1->stop();
  Sound_Container_2->stop();
  start(DelayButton());
}

void Bermain_1::User_Answer_A() {
  answer(0);
}
void Bermain_1::User_Answer_B() {
  answer(1);
}
void Bermain_1::User_Answer_C() {
  answer(2);
}

void Bermain_1::answer(int button) {
  if (pool.currentKey().accepts(button)) {
    Sound_True_Effect->play();
    Sound_True->playDelayed(kAnswerVoiceDelay);
    Score += kPoints;
    Image_True[button]->active = true;
  } else {
    // A wrong answer takes nothing off, and the right one is not given away.
    Sound_False_Effect->play();
    Sound_False->playDelayed(kAnswerVoiceDelay);
    Image_False[button]->active = true;
  }
  pressPulse(scene().tweens, *Pakaian_Button_Container[button]);
  start(DelayButton());
  start(TransitionToNextQuestion());
}

Routine Bermain_1::DelayButton() {
  std::vector<PushButton*> buttons;
  for (Node* n : Pakaian_Button_Container) buttons.push_back(n->button.get());
  return lockButtons(scene().routines, std::move(buttons), kAnswerLock);
}

Routine Bermain_1::TransitionToNextQuestion() {
  auto answers = [this](QuizNode) { return Transform_Pakaian; };
  ++counterSoal;
  co_await wait(1);
  budaya::play(scene().tweens, answersAway, answers);
  co_await wait(2);
  for (Node* mark : Image_True) mark->active = false;
  for (Node* mark : Image_False) mark->active = false;
  if (counterSoal >= maxSoal) co_return;
  // The new question is set while the answers are away.
  SetCurrentQuestion();
  budaya::play(scene().tweens, answersBack, answers);
  if (Countdown)
    Sound_Container_1->play();
  else
    Sound_Container_1->stop();
  co_await wait(2.5);
  if (Countdown) {
    announce();
  } else {
    // The time ran out meanwhile: nothing of the next question is heard, but it leaves the pool
    // as usual.
    Sound_Container_2->stop();
    start(pool.DeleteQuestionFromList(scene().routines, pool.current(),
                                      currentClip ? static_cast<float>(currentClip->length) : 0));
  }
}

}  // namespace budaya
