// budaya-synth OUTDIR: writes the game's music loops and effects as WAV files, the same bytes on
// every run.
#include <filesystem>
#include <iostream>

#include "tools/common/wav_file.h"
#include "tools/synth/instruments.h"
#include "tools/synth/tunes.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: budaya-synth OUTDIR\n";
    return 2;
  }
  const fs::path outDir = argv[1];
  std::error_code ec;
  fs::create_directories(outDir, ec);
  for (auto& sound : budaya::synth::makeSounds()) {
    // Written aside and renamed into place: an interrupted build never leaves half a sound.
    const fs::path file = outDir / (sound.name + ".wav");
    const fs::path partial = outDir / ("." + sound.name + ".wav.partial");
    const budaya::PcmSound pcm{budaya::synth::kRate, 1, std::move(sound.samples)};
    if (!budaya::writeWav(partial, pcm) || (fs::rename(partial, file, ec), ec)) {
      std::cerr << "budaya-synth: cannot write " << file.string() << "\n";
      return 1;
    }
  }
  return 0;
}
