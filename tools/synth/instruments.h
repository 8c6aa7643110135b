#pragma once

#include <cstdint>
#include <vector>

namespace budaya::synth {

constexpr int kRate = 44100;

// One partial of a struck metal tone: its frequency as a multiple of the note's, its loudness and
// the time in seconds it takes to fall to 1/e.
struct Partial {
  double ratio;
  double amp;
  double decay;
};
using Timbre = std::vector<Partial>;

// Samples in -1..1 at kRate. A looping track folds what rings past its end back onto its start,
// so that the loop joins the way it would sound played on and on.
struct Track {
  std::vector<double> samples;
  bool loops = false;

  explicit Track(double seconds, bool loops = false);
  void add(std::size_t at, double value);
  double seconds() const { return double(samples.size()) / kRate; }
};

// A struck tone: every partial starts together after a soft attack (no click) and dies away.
void strike(Track& track, double at, double frequency, double amp, const Timbre& timbre);

// A soft rush of air: noise through a low-pass whose cutoff rises from `fromHz` to `toHz`, under a
// smooth swell. Deterministic: the noise comes from a fixed seed.
void whoosh(Track& track, double at, double seconds, double fromHz, double toHz, double amp);

// A pop: a sine whose pitch glides from `fromHz` to `toHz` while it dies away in `decay` seconds.
void pop(Track& track, double at, double fromHz, double toHz, double decay, double amp);

// Scales the track so that its loudest sample is `peak`, fades its ends (a looping track has no
// ends) and makes it 16-bit.
std::vector<std::int16_t> finish(Track track, double peak, double fadeIn, double fadeOut);

}  // namespace budaya::synth
