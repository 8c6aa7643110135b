#include "story/story_narration.h"

#include <cmath>

#include "platform/node.h"
#include "platform/sound_player.h"

namespace budaya {

namespace {

Vec2 placeOf(const Node& n) {
  return {n.position.x, n.position.y};
}

}  // namespace

void StoryNarration::bind(Binder& b) {
  b.node("groupStory", groupStory);
  b.points("panelPlaces", panelPlaces, 1);
  b.nodes("narration", narration, 1, Binder::Sound);
  b.sameLength({"panelPlaces", "narration"});
}

void StoryNarration::onStart() {
  seen_ = placeOf(*groupStory);
  start(Narrate());
}

Routine StoryNarration::Narrate() {
  co_await wait(kOpeningDelay);
  for (;;) {
    look();
    co_await nextFrame();
  }
}

// Once a frame, before the tweens move the strip on: it rests where it stood at the last look.
void StoryNarration::look() {
  const Vec2 place = placeOf(*groupStory);
  const bool still = place == seen_;  // exact: a tween ends at exactly its end value
  seen_ = place;
  const std::optional<std::size_t> panel = panelAt(place);
  if (!panel) {
    narrated_.reset();
    return;
  }
  if (!still || panel == narrated_) return;
  // A child who taps on before a panel has been read to its end hears the end first: the new
  // panel's narration waits for it rather than cutting it off.
  for (const Node* n : narration)
    if (n->sound->isPlaying()) return;
  narration[*panel]->sound->play();
  narrated_ = panel;
}

std::optional<std::size_t> StoryNarration::panelAt(Vec2 place) const {
  for (std::size_t i = 0; i < panelPlaces.size(); ++i)
    if (std::abs(place.x - panelPlaces[i].x) <= kPlaceTolerance &&
        std::abs(place.y - panelPlaces[i].y) <= kPlaceTolerance)
      return i;
  return std::nullopt;
}

}  // namespace budaya
