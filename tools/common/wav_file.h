#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace budaya {

// 16-bit PCM sound, channels interleaved.
struct PcmSound {
  int rate = 44100;
  int channels = 1;
  std::vector<std::int16_t> samples;

  double seconds() const { return double(samples.size()) / channels / rate; }
};

// Writes a canonical 16-bit PCM WAV file; false when the file cannot be written.
bool writeWav(const std::filesystem::path& file, const PcmSound& sound);

// Reads a 16-bit PCM WAV file (any other kind is nothing). A data chunk whose length was never
// filled in (0 or 0xFFFFFFFF, as a stream writes it) runs to the end of the file.
std::optional<PcmSound> readWav(const std::filesystem::path& file);

}  // namespace budaya
