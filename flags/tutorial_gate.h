#pragma once

#include <string>
#include <string_view>

namespace budaya {

class StateAnimator;

// A scene's tutorial overlay, shown on the first visit of a launch until it has been closed once.
// It keeps the scene's own tutorial flag of GlobalVariabel, its overlay, its state and its
// Back-key guard, all by reference. An overlay whose node has a sound player speaks it: its few
// words for a child who cannot read yet.
struct TutorialGate {
  bool& pending;            // the flag: the tutorial is still to be shown
  StateAnimator*& overlay;  // fades in on "FadeIn", out on "FadeOut"
  std::string& gameState;   // "tutorial" while it shows
  bool& isEscape;           // cleared whenever it opens or closes, so Back acts again

  // Fades it in while it is still pending; false when it was closed before in this launch.
  // Showing it leaves the flag as it is. Its voice starts when the scene's words under way end.
  bool open();
  // Fades it out for the rest of the launch, its voice stopped; the scene goes on in `state`.
  void close(std::string_view state);
};

}  // namespace budaya
