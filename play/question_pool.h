#pragma once

#include <cstddef>
#include <vector>

#include "platform/routine.h"

namespace budaya {

class SoundPlayer;
class Stage;
struct SoundClip;

namespace games {

// An answer key: which of the three answers is right. Only the tapped answer's flag is looked at,
// so a key with two true flags takes either and one with none takes no answer.
struct AnswerKey {
  bool Answer_A = false;
  bool Answer_B = false;
  bool Answer_C = false;
  bool accepts(int answer) const;  // 0, 1 or 2: answer button 1, 2 or 3
};

// The questions of one game that have not been asked yet, and the one on screen. A question is
// drawn at random among them and leaves the pool once it has been heard, so a game never asks one
// twice; a question drawn again before it has left is asked again. Questions are known by their
// number, their place in the scene's lists, so each game keeps its own pictures, lines and clips
// there and shows them by `current()`.
class QuestionPool {
 public:
  // A fresh pool holding every question, as each game starts.
  void fill(const std::vector<AnswerKey>& questions);
  std::size_t size() const { return unanswered_.size(); }
  bool holds(int question) const;

  // Draws the question on screen: every question in the pool equally likely. Nothing when the
  // pool is empty, which the scene's checks rule out.
  void draw(Stage& stage);
  int current() const { return current_; }  // its number, or -1 before the first draw
  const AnswerKey& currentKey() const { return currentKey_; }
  int randomQuestionIndex = 0;  // its place in the pool when it was drawn

  // Takes a question out of the pool; nothing when it is out already.
  void remove(int question);
  // Announcing the question on screen: its clip once over whatever `player` plays, and the
  // question out of the pool when the clip has played and 0.2 s more.
  Routine announce(Scheduler& routines, SoundPlayer& player, const SoundClip* clip);
  // The same removal without a sound, for a question no one will hear.
  Routine DeleteQuestionFromList(Scheduler& routines, int question, float waitTime);

 private:
  std::vector<AnswerKey> keys_;  // every question of the game, by number
  std::vector<int> unanswered_;  // the numbers of those not taken out, in their order
  int current_ = -1;
  AnswerKey currentKey_;
};

}  // namespace games
}  // namespace budaya
