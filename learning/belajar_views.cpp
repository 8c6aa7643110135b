// The two views (the large card and the grid of tiles) and the grid's pop-up card.
#include "flags/global_variabel.h"
#include "learning/belajar.h"
#include "platform/node.h"

namespace budaya {

namespace timelines = learning::timelines;

namespace {
constexpr int kOn = 0, kOff = 1;  // the entries of a view button's two pictures
}  // namespace

void Belajar::ToggleMode(int mode) {
  if (mode == 1) {
    if (ModeLarge) return;
    ModeLarge = true;
    Button_Large->setPicture(Button_Large_On_Off[kOn]);
    Button_Small->setPicture(Button_Small_On_Off[kOff]);
    play(timelines::largeViewOn);
    if (!showCard(Budaya) || !playClip(Budaya)) return;
    // From here the Back key goes back to the grid.
    gameState = "small";
    isEscape = false;
  } else if (mode == 0) {
    if (!ModeLarge) return;
    ModeLarge = false;
    Button_Large->setPicture(Button_Large_On_Off[kOff]);
    Button_Small->setPicture(Button_Small_On_Off[kOn]);
    play(timelines::gridOn);
    start(delaySetContainer());
    gameState = "big";
    isEscape = false;
  }
}

// The grid opens scrolled back to its start every time.
Routine Belajar::delaySetContainer() {
  co_await wait(0.5);
  const Topic t = topic();
  t.gridContent->setAnchoredPosition(t.gridStart());
}

void Belajar::SmallModePopUpEffect(int SmallPopUp) {
  const int i = SmallPopUp;
  play(timelines::arrowsAway);
  const std::vector<Node*>& tiles = *topic().tiles;
  if (i < 0 || i >= static_cast<int>(tiles.size())) return;
  tweenScale(*tiles[i], {0.3f, 0.3f, 1}, 0.3f);
  tweenScale(*tiles[i], {0.4f, 0.4f, 1}, 0.3f, 0.3f);
  // The tile's own card; the large view keeps its place.
  if (!showCard(i) || !playClip(i)) return;
  start(DelayButtonSmallPopUp());
}

// The card pops up over the grid, rests, and shrinks away; nothing else takes a touch meanwhile.
Routine Belajar::DelayButtonSmallPopUp() {
  play(timelines::cardPopsUp);
  Holder->active = true;
  co_await wait(3);
  play(timelines::cardPopsAway);
  co_await wait(1.5);
  Holder->active = false;
}

}  // namespace budaya
