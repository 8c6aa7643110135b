#include "flags/tutorial_gate.h"

#include <algorithm>

#include "platform/node.h"
#include "platform/sound_player.h"
#include "platform/state_animator.h"

namespace budaya {

namespace {

// The overlay's own voice: the sound player on its node, if it has one.
SoundPlayer* voiceOf(const StateAnimator& overlay) {
  return overlay.node().sound.get();
}

// Seconds until the words already under way in the scene have been said: the latest end of every
// player of the scene that sounds or waits to, looping music aside.
double untilQuiet(const StateAnimator& overlay, const SoundPlayer& voice) {
  const Node* root = &overlay.node();
  while (root->parent()) root = root->parent();
  const double now = overlay.clock().time;
  double end = now;
  root->visit([&](const Node& n) {
    const SoundPlayer* p = n.sound.get();
    if (!p || p == &voice || p->loop || !p->clip() || !p->isPlaying()) return;
    end = std::max(end, p->startsAt() + p->clip()->length);
  });
  return end - now;
}

}  // namespace

bool TutorialGate::open() {
  if (!pending) return false;
  overlay->setTrigger("FadeIn");
  // The overlay says what it shows, once the words already under way have been said.
  if (SoundPlayer* voice = voiceOf(*overlay)) voice->playDelayed(untilQuiet(*overlay, *voice));
  gameState = "tutorial";
  isEscape = false;
  return true;
}

void TutorialGate::close(std::string_view state) {
  overlay->setTrigger("FadeOut");
  if (SoundPlayer* voice = voiceOf(*overlay)) voice->stop();
  pending = false;
  gameState = state;
  isEscape = false;
}

}  // namespace budaya
