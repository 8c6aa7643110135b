#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace budaya::synth {

// A sound the build makes for the game, as 16-bit mono samples at kRate.
struct MadeSound {
  std::string name;
  std::vector<std::int16_t> samples;
};

// Every sound of the game: the music loops and the effects.
std::vector<MadeSound> makeSounds();

}  // namespace budaya::synth
