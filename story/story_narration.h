#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/controller.h"

namespace budaya {

// Reads the story aloud, for children who cannot read the panels yet: each time the strip has
// come to rest at a panel, that panel's narration plays once, as soon as the narration before it
// has ended. The panel is narrated again only
// after the strip has been away from every panel, so a Replay back to panel 1 reads it again.
// The first panel waits for the scene's fade-in. The story's controller knows nothing of this.
class StoryNarration final : public Controller {
 public:
  void bind(Binder& b) override;
  void onStart() override;

  static constexpr double kOpeningDelay = 0.8;  // the scene fades in for 0.6 s
  static constexpr float kPlaceTolerance = 1;   // layout units

 private:
  Routine Narrate();
  void look();
  std::optional<std::size_t> panelAt(Vec2 place) const;

  Node* groupStory = nullptr;            // the strip; its local place picks the panel
  std::vector<Vec2> panelPlaces;         // the strip's local place that shows each panel
  std::vector<Node*> narration;          // each panel's sound player, holding its clip
  Vec2 seen_;                            // the strip's place at the previous look
  std::optional<std::size_t> narrated_;  // the panel narrated last, while the strip is near it
};

}  // namespace budaya
