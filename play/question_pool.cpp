/*
 * Keeps the questions still to be asked as numbers that index the answer keys. After fill, draw
 * picks a number and copies its key; announce plays the clip and returns the routine that later
 * takes the number out.
 */
#include "play/question_pool.h"

#include <algorithm>

#include "platform/assets.h"
#include "platform/sound_player.h"
#include "platform/stage.h"

namespace budaya::games {

bool AnswerKey::accepts(int answer) const {
  switch (answer) {
    case 0:
      return Answer_A;
    case 1:
      return Answer_B;
    case 2:
      return Answer_C;
  }
  return false;
}

void QuestionPool::fill(const std::vector<AnswerKey>& questions) {
  keys_ = questions;
  unanswered_.resize(questions.size());
  for (std::size_t i = 0; i < questions.size(); ++i) unanswered_[i] = static_cast<int>(i);
}

bool QuestionPool::holds(int question) const {
  return std::find(unanswered_.begin(), unanswered_.end(), question) != unanswered_.end();
}

void QuestionPool::draw(Stage& stage) {
  if (unanswered_.empty()) return;
  randomQuestionIndex = stage.randomRange(0, static_cast<int>(unanswered_.size()));
  // The question stays in the pool for now. Its key is copied, so it can still be judged after the
  // removal.
  current_ = unanswered_[randomQuestionIndex];
  currentKey_ = keys_[current_];
}

void QuestionPool::remove(int question) {
  auto it = std::find(unanswered_.begin(), unanswered_.end(), question);
  if (it != unanswered_.end()) unanswered_.erase(it);
}

Routine QuestionPool::announce(Scheduler& routines, SoundPlayer& player, const SoundClip* clip) {
  if (clip) player.playOneShot(*clip);
  return DeleteQuestionFromList(routines, current_, clip ? static_cast<float>(clip->length) : 0);
}

// `question` is held by value, so a draw during the wait does not change which one leaves. A 2 s
// clip means removal after 2.2 s.
Routine QuestionPool::DeleteQuestionFromList(Scheduler& routines, int question, float waitTime) {
  co_await routines.seconds(waitTime + 0.2);
  remove(question);
}

}  // namespace budaya::games
