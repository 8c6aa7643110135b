#include "play/timer_display.h"

#include <algorithm>
#include <cmath>

#include "platform/format.h"

namespace budaya::games {

TimerParts timerParts(float secondsLeft) {
  // Rounded as a whole before it is split, so the seconds never read 60. A limit beyond any
  // game's stays a number the display can hold.
  constexpr double kLongest = 1e12;
  const double whole = std::isfinite(secondsLeft) && secondsLeft > 0
                           ? std::floor(std::min<double>(secondsLeft, kLongest) + 0.5)
                           : 0;
  const auto total = static_cast<long long>(whole);
  return {twoDigits(static_cast<double>(total / 60)), twoDigits(static_cast<double>(total % 60))};
}

std::string timerText(const TimerParts& parts) {
  return " " + parts.minute + " : " + parts.second;
}

}  // namespace budaya::games
