/*
 * Steps through seeded random moments of play, loading the scene again whenever it has been left,
 * until the time is over.
 */
#include "tests/support/random_visits.h"

namespace budaya::testkit {

RandomVisits::RandomVisits(std::uint32_t seed, int scene, std::string controller,
                           bool& tutorialPending, int maxFramesBetween, double seconds)
    : random_(seed),
      scene_(scene),
      controller_(std::move(controller)),
      tutorialPending_(tutorialPending),
      maxFrames_(maxFramesBetween),
      seconds_(seconds) {
  game.launch(seed);
}

bool RandomVisits::next() {
  for (;;) {
    // Counts from the later of the two clocks, so a test that ran the game past `t` gets no moment
    // already gone.
    t = std::max(t, game.game().time()) + roll(1, maxFrames_) / 60.0;
    if (t >= seconds_) return false;
    game.runTo(t - game.game().stepSeconds());  // the frame before the test's
    if (inScene()) return true;
    ++visits;
    tutorialPending_ = roll(0, 3) == 0;
    game.game().game().loadScene(scene_);
    game.runTo(t);
  }
}

}  // namespace budaya::testkit
