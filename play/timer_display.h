#pragma once

#include <string>

namespace budaya::games {

// The timer display's two parts, built from the time left.
struct TimerParts {
  std::string minute;
  std::string second;
};

// The time left, rounded to whole seconds (a half up) and split into minutes and seconds, each of
// at least two digits: 59.7 s reads 01 and 00, never 00 and 60. No time left reads 00 and 00.
TimerParts timerParts(float secondsLeft);

// " 01 : 20": a leading space, the minutes, a spaced colon, the seconds.
std::string timerText(const TimerParts& parts);

// What the display shows from the moment the time has run out.
inline constexpr const char* kTimeUpText = "00 : 00";

}  // namespace budaya::games
