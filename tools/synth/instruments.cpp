#include "tools/synth/instruments.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace budaya::synth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kAttack = 0.004;  // seconds: long enough that no strike clicks

std::size_t sampleAt(double seconds) {
  return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// A raised-cosine ramp from 0 to 1 over `length` samples.
double ramp(std::size_t i, std::size_t length) {
  if (i >= length) return 1;
  return 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(length));
}

}  // namespace

Track::Track(double seconds, bool loops) : samples(sampleAt(seconds), 0.0), loops(loops) {}

void Track::add(std::size_t at, double value) {
  if (loops)
    samples[at % samples.size()] += value;
  else if (at < samples.size())
    samples[at] += value;
}

void strike(Track& track, double at, double frequency, double amp, const Timbre& timbre) {
  double longest = 0;
  for (const Partial& p : timbre) longest = std::max(longest, p.decay);
  // Until the longest partial has fallen below -60 dB (about e^-7).
  const std::size_t length = sampleAt(7 * longest), attack = sampleAt(kAttack);
  const std::size_t start = sampleAt(at);
  // Each partial is a decaying phasor turned by one step a sample: no sin or exp per sample.
  std::vector<std::complex<double>> phasor, step;
  for (const Partial& p : timbre) {
    phasor.emplace_back(p.amp, 0);
    step.push_back(
        std::exp(std::complex<double>(-1 / p.decay, kTwoPi * frequency * p.ratio) / double(kRate)));
  }
  for (std::size_t i = 0; i < length; ++i) {
    double v = 0;
    for (std::size_t k = 0; k < phasor.size(); ++k) {
      v += phasor[k].imag();
      phasor[k] *= step[k];
    }
    track.add(start + i, amp * ramp(i, attack) * v);
  }
}

void whoosh(Track& track, double at, double seconds, double fromHz, double toHz, double amp) {
  std::uint32_t seed = 0x2545F491u;
  double low = 0;
  const std::size_t start = sampleAt(at), length = sampleAt(seconds);
  for (std::size_t i = 0; i < length; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double noise = double(seed >> 8) / double(1u << 24) * 2 - 1;
    const double x = double(i) / double(length);
    const double cutoff = fromHz * std::pow(toHz / fromHz, x);
    low += (1 - std::exp(-kTwoPi * cutoff / kRate)) * (noise - low);
    const double swell = std::pow(std::sin(std::numbers::pi * x), 2);
    track.add(start + i, amp * swell * low);
  }
}

void pop(Track& track, double at, double fromHz, double toHz, double decay, double amp) {
  const std::size_t start = sampleAt(at), length = sampleAt(7 * decay), attack = sampleAt(kAttack);
  double phase = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const double t = double(i) / kRate;
    const double hz = toHz + (fromHz - toHz) * std::exp(-t / decay);
    phase += kTwoPi * hz / kRate;
    track.add(start + i, amp * ramp(i, attack) * std::exp(-t / decay) * std::sin(phase));
  }
}

std::vector<std::int16_t> finish(Track track, double peak, double fadeIn, double fadeOut) {
  auto& s = track.samples;
  double loudest = 0;
  for (double v : s) loudest = std::max(loudest, std::abs(v));
  const double gain = loudest > 0 ? peak / loudest : 0;
  const std::size_t in = sampleAt(fadeIn), out = sampleAt(fadeOut);
  std::vector<std::int16_t> pcm(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    double v = s[i] * gain;
    if (!track.loops) v *= ramp(i, in) * ramp(s.size() - 1 - i, out);
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
  }
  return pcm;
}

}  // namespace budaya::synth
