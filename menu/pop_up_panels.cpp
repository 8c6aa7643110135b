#include "menu/pop_up_panels.h"

#include <algorithm>

#include "platform/node.h"
#include "platform/sound_player.h"

namespace budaya {

void PopUpPanels::bind(Binder& b) {
  b.nodes("panels", panels, 1);
  b.nodes("answers", answers, 1, Binder::Button);
  b.nodes("voices", voices, 1, Binder::Sound);
  b.sameLength({"panels", "answers", "voices"});
  b.nodes("otherVoices", otherVoices, 0, Binder::Sound);
  b.node("dim", dim);
}

void PopUpPanels::onStart() {
  dimAlpha_ = dim->alpha;
  seen_.assign(panels.size(), Seen{});
  for (std::size_t i = 0; i < panels.size(); ++i) {
    seen_[i].scale = panels[i]->scale.x;
    seen_[i].asking = asking(i);
  }
  dimBehind();
}

// Before the tweens of this frame: a panel rests where it stood at the previous look.
void PopUpPanels::onFrame() {
  for (std::size_t i = 0; i < panels.size(); ++i) look(i);
  dimBehind();
}

bool PopUpPanels::asking(std::size_t panel) const {
  const Node& p = *panels[panel];
  return p.activeInHierarchy() && p.scale.x > 0 && answers[panel]->button->interactable;
}

bool PopUpPanels::anyVoiceSpeaks() const {
  const auto speaks = [](const Node* n) { return n->sound->isPlaying(); };
  return std::any_of(voices.begin(), voices.end(), speaks) ||
         std::any_of(otherVoices.begin(), otherVoices.end(), speaks);
}

void PopUpPanels::look(std::size_t panel) {
  Seen& s = seen_[panel];
  const float scale = panels[panel]->scale.x;
  const bool still = scale == s.scale;  // exact: a tween ends at exactly its end value
  s.scale = scale;
  s.asking = asking(panel);
  SoundPlayer& voice = *voices[panel]->sound;
  if (!s.asking) {
    // Answered, or gone: its line stops at once, even halfway.
    if (s.heard) voice.stop();
    s.heard = s.said = false;
    return;
  }
  if (!still) s.said = false;  // swelling in again: it says its line again once it rests
  // A voice already speaking (the title's, or this line itself) is heard to its end first.
  if (!still || s.said || anyVoiceSpeaks()) return;
  voice.play();
  s.said = s.heard = true;
}

// The dim comes and goes with the panel: full while one is up, fading as it shrinks away.
void PopUpPanels::dimBehind() {
  float shown = 0;
  bool covering = false;
  for (std::size_t i = 0; i < panels.size(); ++i) {
    if (panels[i]->activeInHierarchy()) shown = std::max(shown, std::min(1.0f, panels[i]->scale.x));
    covering = covering || seen_[i].asking;
  }
  dim->active = shown > 0;
  dim->alpha = dimAlpha_ * shown;
  dim->cover = covering;
}

}  // namespace budaya
