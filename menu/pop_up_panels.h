#pragma once

#include <cstddef>
#include <vector>

#include "platform/controller.h"

namespace budaya {

// The pop-up panels over a screen, for children who cannot read them yet and to hold their eyes
// on them. Each panel says its own line once it has swelled in and come to rest, as soon as no
// other voice speaks, and falls silent the moment it is answered or goes. Behind whichever panel
// is up the window dims; the dim takes every touch beneath it while its panel waits for an answer,
// and none once it is answered, so what the answer switched on can be tapped while the panel
// shrinks away. The scene's controller knows nothing of this: a panel is up while it is shown
// (its scale above 0) and waits for an answer while its answer button is interactable.
class PopUpPanels final : public Controller {
 public:
  void bind(Binder& b) override;
  void onStart() override;
  void onFrame() override;

 private:
  struct Seen {
    float scale = 0;      // the panel's scale at the previous look
    bool asking = false;  // shown, and its answer interactable
    bool said = false;    // its line was played since the panel last came to rest
    bool heard = false;   // its line was played since the panel began to ask
  };

  bool asking(std::size_t panel) const;
  bool anyVoiceSpeaks() const;
  void look(std::size_t panel);
  void dimBehind();

  std::vector<Node*> panels;       // each panel's root, swelled in and out by the controller
  std::vector<Node*> answers;      // one of each panel's answer buttons
  std::vector<Node*> voices;       // each panel's sound player, holding its line
  std::vector<Node*> otherVoices;  // the scene's other voices, which a panel's line waits for
  Node* dim = nullptr;             // drawn over the screen and under the panels
  float dimAlpha_ = 1;             // the dim's own alpha in the scene, when a panel is fully up
  std::vector<Seen> seen_;
};

}  // namespace budaya
