#pragma once

#include <cstdint>
#include <span>

#include "flags/patterns.h"

namespace budaya::games {

// The steps of a game's start routine. The frame makes its own; the games make theirs at the
// frame's hooks (see GameFrame).
enum class StartStep : std::uint8_t {
  ShowTimer,          // build the timer display from the time limit
  PlayTitle,          // the spoken title
  PlayTitleFollowUp,  // the clip that follows the title, 1.7 s after the title has ended
  EnterPlay,          // gameState "utama": the Back key leaves from the board
  PopInBoard,         // the board swells in
  SeriesStart,        // hook: the first question is drawn and shown
  SetUp,              // hook: what the game readies before the tutorial
  TutorialCheck,      // the tutorial on the first visit of a launch, else play at once
};

// What a step waits for before the next one: nothing, seconds, or the title clip and seconds.
struct Pause {
  enum class Kind : std::uint8_t { None, Seconds, TitleClipAnd } kind = Kind::None;
  float seconds = 0;
};
constexpr Pause seconds(float s) {
  return {Pause::Kind::Seconds, s};
}
constexpr Pause titleClipAnd(float s) {
  return {Pause::Kind::TitleClipAnd, s};
}

struct StartRow {
  StartStep step;
  Pause then{};
};

// Where the three games differ in their frame; everything else is the same.
struct GameRules {
  int scene;                        // the game's own scene, which a restart loads again
  bool* tutorialPending;            // its tutorial flag of GlobalVariabel
  std::span<const StartRow> start;  // its start routine, row by row
  bool secondScoreLabel;            // Text_Score2 shows the score too
  bool holder;                      // HOLDER covers the board when it is left
  PressPulse backPulse;             // the back buttons' pulse
  double backLeadIn;                // from the back tap to the transition
};

// Game 1 (the clothing picture quiz), game 2 (the food matching game), game 3 (the house balloon
// quiz).
const GameRules& rulesOfGame(int game);

}  // namespace budaya::games
