/*
 * Looks at a scene between frames and returns the first broken rule as a sentence, or nothing. The
 * order runs from general to particular: the routine count, the numbers of the nodes, the
 * controller's state, then the score and the board of the game being played. Node and state checks
 * need only the scene in hand, while checkGame compares it with what the last call remembered, so
 * one PlayChecks must be given the frames of a run in order. A new scene serial starts that memory
 * again.
 */
#include "app/sim/play_checks.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "app/sim/trace.h"
#include "platform/controller.h"
#include "platform/node.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "play/bermain_2.h"
#include "play/food_sets.h"
#include "play/quiz_game.h"

namespace budaya::sim {

namespace {

// The states each scene's controller may be in; a controller not listed is not checked.
const std::map<std::string, std::set<std::string>, std::less<>>& sceneStates() {
  static const std::map<std::string, std::set<std::string>, std::less<>> states{
      {"MainMenu", {"", "utama", "belajar", "bermain", "story", "rewarded", "exit"}},
      {"Belajar", {"", "big", "small", "tutorial"}},
      {"Bermain_1", {"", "utama", "selesai", "tutorial"}},
      {"Bermain_2", {"", "utama", "selesai", "tutorial"}},
      {"Bermain_3", {"", "utama", "selesai", "tutorial"}},
  };
  return states;
}

// The story's places: its three panels, the last one done, and the replay.
constexpr int kStoryStates = 5;

bool finite(std::initializer_list<float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// Whether every number of the node is finite, in one pass: v - v is 0 for a finite v and NaN
// for anything else, so the sum is 0 exactly when all are. Every frame looks at every node.
bool allFinite(const Node& n) {
  const float values[] = {n.position.x, n.position.y, n.position.z, n.scale.x, n.scale.y,
                          n.scale.z,    n.rotation,   n.size.x,     n.size.y,  n.pivot.x,
                          n.pivot.y,    n.anchor.x,   n.anchor.y,   n.alpha};
  // One bad value is enough: a NaN survives the additions that follow and compares unequal to 0.
  // This needs strict floating-point rules, since an option like -ffast-math lets the compiler
  // take v - v as 0.
  float sum = 0;
  for (float v : values) sum += v - v;
  if (n.text)
    sum += (n.text->fontSize - n.text->fontSize) + (n.text->margin.x - n.text->margin.x) +
           (n.text->margin.y - n.text->margin.y);
  return sum == 0;
}

std::optional<std::string> checkNodes(Scene& scene) {
  std::optional<std::string> fault;
  scene.root().visit([&](const Node& n) {
    // Once a fault is set, the nodes visited later return here, so the message names the first bad
    // node of the walk.
    if (fault || allFinite(n)) return;
    // Only a node already known to be bad gets this far, so the slower group-by-group search costs
    // nothing on a good frame.
    const char* what = "number";
    if (!finite({n.position.x, n.position.y, n.position.z}))
      what = "position";
    else if (!finite({n.scale.x, n.scale.y, n.scale.z}))
      what = "scale";
    else if (!finite({n.rotation}))
      what = "angle";
    else if (!finite({n.size.x, n.size.y}))
      what = "size";
    else if (!finite({n.pivot.x, n.pivot.y, n.anchor.x, n.anchor.y}))
      what = "pivot or anchor";
    else if (!finite({n.alpha}))
      what = "alpha";
    else if (n.text)
      what = "text size";
    fault = "node \"" + n.name + "\" has a " + what + " that is not a finite number";
  });
  return fault;
}

// Gives null both when the controller has no field of that name and when the field has a type
// other than T. Callers can't tell the two apart.
template <typename T>
const T* field(Scene& scene, std::string_view name) {
  auto it = scene.stateValues.find(name);
  if (it == scene.stateValues.end()) return nullptr;
  const T* const* p = std::get_if<const T*>(&it->second);
  return p ? *p : nullptr;
}

std::optional<std::string> checkState(Scene& scene) {
  const auto& states = sceneStates();
  if (auto it = states.find(scene.controllerClass); it != states.end()) {
    const std::string* state = field<std::string>(scene, "gameState");
    // A gameState that is not a string ends here too, because field returns null for it.
    if (!state) return "the controller " + scene.controllerClass + " has no gameState";
    if (!it->second.contains(*state))
      return "gameState " + quote(*state) + " is none of " + scene.controllerClass + "'s states";
  }
  if (scene.controllerClass == "StoryController") {
    // Unlike gameState above, a missing storyState is let through; one that is there must lie in 0
    // to 4.
    const int* state = field<int>(scene, "storyState");
    if (state && (*state < 0 || *state >= kStoryStates))
      return "storyState " + std::to_string(*state) + " is none of the story's states";
  }
  return std::nullopt;
}

// The answer pictures and clips run parallel to the questions, so each list must have exactly one
// entry per question.
std::optional<std::string> checkQuiz(const QuizGame& quiz) {
  const std::size_t n = quiz.questions.size();
  for (std::size_t other : {quiz.Image_Answer_1.size(), quiz.Image_Answer_2.size(),
                            quiz.Image_Answer_3.size(), quiz.questionClips().size()})
    if (other != n)
      return "the quiz has " + std::to_string(n) + " questions but a list of " +
             std::to_string(other) + " pictures or clips";
  const games::QuestionPool& pool = quiz.questionPool();
  if (pool.size() > n)
    return "the question pool holds " + std::to_string(pool.size()) + " of " + std::to_string(n) +
           " questions";
  // With 10 questions the accepted numbers are -1 to 9. The cast keeps the comparison signed;
  // against an unsigned n, -1 would turn into a huge number and be refused.
  if (pool.current() < -1 || pool.current() >= static_cast<int>(n))
    return "the question on screen is number " + std::to_string(pool.current()) + " of " +
           std::to_string(n);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> PlayChecks::check(Scene& scene) {
  // Between frames only the scene on show may hold routines: every other one has ended.
  if (Routine::liveFrames() != scene.routines.live())
    return std::to_string(Routine::liveFrames()) + " routines are alive but the scene runs " +
           std::to_string(scene.routines.live());
  // The first fault ends the call, so a frame that fails here or in checkState leaves the memory
  // of checkGame as it was.
  if (auto fault = checkNodes(scene)) return fault;
  if (auto fault = checkState(scene)) return fault;
  return checkGame(scene);
}

std::optional<std::string> PlayChecks::checkGame(Scene& scene) {
  const bool newScene = scene.serial != serial_;
  serial_ = scene.serial;
  // restsAt_ needs no reset: with locked_ cleared, a rest position is written at the next lock
  // before anything is compared with it.
  if (newScene) {
    score_ = 0;
    locked_ = {};
    // Tags "1" to "3" fill slots 0 to 2 with the dishes and tags "4" to "6" fill slots 3 to 5 with
    // their places. The pointers are looked up once per scene and used in later frames, so these
    // nodes must live as long as their scene is being checked.
    for (int k = 0; k < 6; ++k) dishNodes_[k] = scene.findByTag(std::to_string(k + 1));
  }
  if (const int* score = field<int>(scene, "Score")) {
    if (*score % 10 != 0) return "the score " + std::to_string(*score) + " is not in tens";
    // Since score_ starts at 0 in a new scene, this also refuses a negative score: -10 is in tens
    // but below 0.
    if (*score < score_)
      return "the score fell from " + std::to_string(score_) + " to " + std::to_string(*score);
    score_ = *score;
  }
  if (const auto* quiz = dynamic_cast<const QuizGame*>(scene.controller.get()))
    return checkQuiz(*quiz);
  if (dynamic_cast<const Bermain_2*>(scene.controller.get())) return checkDishes(scene);
  return std::nullopt;
}

// A dish is either free, or placed: locked, resting where the drop put it, just above its own
// place, and moved by nothing until the next set frees it.
std::optional<std::string> PlayChecks::checkDishes(Scene& scene) {
  const auto& game = static_cast<const Bermain_2&>(*scene.controller);
  if (game.String_Question.size() != game.Image_Answer.size())
    return "game 2 has " + std::to_string(game.String_Question.size()) + " dish names but " +
           std::to_string(game.Image_Answer.size()) + " pictures";
  if (game.RandomNumber < 0 || game.RandomNumber >= games::kFoodSets)
    return "game 2's dish set " + std::to_string(game.RandomNumber) + " is not one of its sets";
  const std::array<bool, 3> locked{game.Makanan_1_Locked, game.Makanan_2_Locked,
                                   game.Makanan_3_Locked};
  for (int dish = 0; dish < 3; ++dish) {
    const Node* food = dishNodes_[dish];
    const Node* place = dishNodes_[dish + 3];
    if (!food || !place) return std::nullopt;  // not game 2's board
    const std::string name = "dish " + std::to_string(dish + 1);
    auto& rest = restsAt_[dish];
    // A dish locked since the last check is tested against its place and its position noted; one
    // locked before must still be exactly there; a free one may be anywhere.
    if (locked[dish] && !locked_[dish]) {
      // With the place at (400, 200), a dish at (400.5, 230) passes, while (402, 230) is too far
      // to the side and (400, 200) is not above it.
      const Vec2 at = food->screenPosition(), mat = place->screenPosition();
      if (std::fabs(at.x - mat.x) > 1 || !(at.y > mat.y))
        return name + " is locked but does not rest on its place";
      rest = {food->position.x, food->position.y};
    } else if (locked[dish] && (food->position.x != rest[0] || food->position.y != rest[1])) {
      return name + " is placed but has moved off its place";
    }
    // Noting a freed dish as well makes its next lock count as new, with a new rest position.
    locked_[dish] = locked[dish];
  }
  return std::nullopt;
}

}  // namespace budaya::sim
