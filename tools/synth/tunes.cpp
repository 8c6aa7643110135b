// The game's music and effects, written as small tables. Pitches are slendro, the five-tone
// gamelan scale, in the cipher notation gamelan players read: degrees 1 2 3 5 6, a ' for the
// octave above, a , for the octave below.
#include "tools/synth/tunes.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "tools/synth/instruments.h"

namespace budaya::synth {

namespace {

// Slendro divides the octave into five nearly equal steps (about 240 cents).
double slendro(std::string_view note, double degreeOne) {
  static constexpr std::string_view kDegrees = "12356";
  const auto step = kDegrees.find(note.at(0));
  if (step == std::string_view::npos) throw std::invalid_argument("no slendro degree in a note");
  int octave = 0;
  for (char mark : note.substr(1)) octave += mark == '\'' ? 1 : mark == ',' ? -1 : 0;
  return degreeOne * std::pow(2.0, octave + double(step) / 5);
}

// Strikes the notes of a line of cipher notation, one token every `beat` seconds from `at`;
// a "." holds the note before.
void play(Track& track, double at, double beat, std::string_view line, double degreeOne, double amp,
          const Timbre& timbre) {
  std::istringstream tokens{std::string(line)};
  std::string token;
  for (int i = 0; tokens >> token; ++i)
    if (token != ".") strike(track, at + i * beat, slendro(token, degreeOne), amp, timbre);
}

int tokenCount(std::string_view line) {
  std::istringstream tokens{std::string(line)};
  std::string token;
  int count = 0;
  while (tokens >> token) ++count;
  return count;
}

// A bonang: a small kettle gong, bright and inharmonic, ringing about a second.
const Timbre kBonang = {{1.0, 1.0, 0.9}, {2.76, 0.22, 0.35}, {4.1, 0.07, 0.2}, {5.4, 0.04, 0.12}};
// The big gong: deep, two close partials beating slowly (its "ombak", the wave), a long ring.
const Timbre kGong = {{1.0, 1.0, 3.5}, {1.012, 0.7, 3.0}, {2.0, 0.18, 1.2}, {2.9, 0.06, 0.6}};
// A saron: a bronze key, rounder than the bonang and soon damped, so each note of the core
// melody makes way for the next.
const Timbre kSaron = {{1.0, 1.0, 0.5}, {2.92, 0.1, 0.16}, {5.8, 0.03, 0.07}};
// A kendang's open low stroke ("dhung"): a drum head's inharmonic modes, quickly gone.
const Timbre kKendang = {{1.0, 1.0, 0.16}, {1.59, 0.35, 0.07}, {2.14, 0.15, 0.05}};
// A kendang's light slap ("tak"): higher, and dry.
const Timbre kTak = {{1.0, 1.0, 0.035}, {1.59, 0.6, 0.025}, {2.14, 0.45, 0.02}, {2.65, 0.3, 0.015}};
// A small bright bell for a right answer: nearly harmonic, short.
const Timbre kBell = {{1.0, 1.0, 0.28}, {2.0, 0.22, 0.15}, {3.0, 0.06, 0.1}};
// A round, mellow tone for a wrong answer: gentle, never harsh.
const Timbre kSoft = {{1.0, 1.0, 0.45}, {2.0, 0.12, 0.25}};
// A glassy chime for a star.
const Timbre kChime = {{1.0, 1.0, 0.5}, {2.32, 0.25, 0.25}, {4.25, 0.1, 0.15}};

// One instrument of a music loop: a row of cipher notation a bar, its tokens spread evenly over
// the bar. A part with fewer rows than the loop has bars plays them over again.
struct Part {
  std::span<const std::string_view> bars;
  double degreeOne;
  double amp;
  const Timbre* timbre;
};

// A music loop: its pulse and its parts, as long as its longest part.
struct Loop {
  std::string_view name;
  double beat;  // seconds
  int beatsPerBar;
  std::span<const Part> parts;
  double peak;
};

// Both loops are played on one gamelan: the bonang's degree 1 and the gong are the same.
constexpr double kBonangOne = 330;
constexpr double kGongHz = 55;
constexpr std::string_view kGongEveryBar[] = {"1"};
constexpr std::string_view kGongEveryFourBars[] = {"1", ".", ".", "."};

// The calm loop: eight bars of four beats, a bonang line in eighths over a gong on every bar.
constexpr std::string_view kCalmMelody[] = {
    "3 . 5 . 6 . 5 .",  "3 . 2 3 5 . . .", "6 . 5 . 3 . 2 .", "1 . 2 . 3 . . .",
    "5 . 6 . 1' . 6 .", "5 . 3 5 6 . . .", "5 . 3 . 2 . 1 .", "2 . 3 . 2 . 1 .",
};
// Under it, the bar's key note an octave down on its third beat: the answer the melody leans to.
constexpr std::string_view kCalmBass[] = {
    ". . 5, .", ". . 2, .", ". . 3, .", ". . 1, .", ". . 6, .", ". . 5, .", ". . 2, .", ". . 1, .",
};
const Part kCalm[] = {
    {kGongEveryBar, kGongHz, 0.9, &kGong},
    {kCalmMelody, kBonangOne, 0.35, &kBonang},
    {kCalmBass, kBonangOne, 0.2, &kBonang},
};

// The play loop, livelier: three phrases of four bars, each opened by the gong. The saron plays
// the core melody on the second and fourth beats; the bonang runs around it in eighths, higher
// than in the calm loop, meeting the saron's note on each of those beats; the kendang keeps a
// light pulse and fills the last bar of every phrase, its strokes written as the notes they sound.
constexpr std::string_view kPlayMelody[] = {
    "3 5 6 . 1' 6 5 .",      "6 5 1' . 2' 1' 6 .",  "1' 2' 2' 3' 2' . 1' .", "6 1' 6 . 5 6 5 .",
    "2' 3' 3' . 2' 1' 2' .", "6 1' 1' 2' 1' . 6 .", "1' 6 5 . 6 5 3 .",      "3 5 5 6 1' . 6 .",
    "6 1' 2' . 3' 2' 1' .",  "1' . 6 1' 6 5 5 .",   "5 6 3 5 6 1' 2' .",     "1' 6 3' 2' 1' 6 5 .",
};
constexpr std::string_view kPlayCore[] = {
    ". 6 . 5", ". 1 . 6", ". 2 . 1", ". 6 . 5", ". 3 . 2", ". 1 . 6",
    ". 5 . 3", ". 5 . 6", ". 2 . 1", ". 6 . 5", ". 3 . 2", ". 3 . 5",
};
constexpr std::string_view kPlayDhung[] = {
    "5,, . . . . 5,, . .",
    "5,, . . . . 5,, . .",
    "5,, . . . . 5,, . .",
    "5,, . . 5,, . 5,, 5,, .",
};
constexpr std::string_view kPlayTak[] = {
    ". . 2 . . . 2 .",
    ". . 2 . . . 2 .",
    ". . 2 . . . 2 .",
    ". . 2 . 2 . . 2",
};
const Part kPlay[] = {
    {kGongEveryFourBars, kGongHz, 0.9, &kGong}, {kPlayMelody, kBonangOne, 0.14, &kBonang},
    {kPlayCore, kBonangOne, 0.09, &kSaron},     {kPlayDhung, kBonangOne, 0.22, &kKendang},
    {kPlayTak, kBonangOne, 0.05, &kTak},
};

// Quiet under the voices: the calm loop peaks at -12 dBFS; the play loop, busier and brighter, at
// -14, so that it is no louder where speech lies.
const Loop kLoops[] = {
    {"musik", 0.75, 4, kCalm, 0.25},               // 80 beats a minute
    {"musik_bermain", 60.0 / 104, 4, kPlay, 0.2},  // 104 beats a minute
};

std::vector<std::int16_t> music(const Loop& loop) {
  std::size_t bars = 0;
  for (const Part& part : loop.parts) bars = std::max(bars, part.bars.size());
  for (const Part& part : loop.parts)
    if (bars % part.bars.size() != 0)
      throw std::invalid_argument("a part of a music loop would not come round with the loop");
  const double bar = loop.beatsPerBar * loop.beat;
  Track track(bars * bar, /*loops=*/true);
  for (std::size_t b = 0; b < bars; ++b)
    for (const Part& part : loop.parts) {
      const std::string_view row = part.bars[b % part.bars.size()];
      play(track, b * bar, bar / tokenCount(row), row, part.degreeOne, part.amp, *part.timbre);
    }
  return finish(std::move(track), loop.peak, 0, 0);
}

// One row an effect: its length, loudness, the fade of its ends and how it is made.
struct Effect {
  std::string_view name;
  double seconds;
  double peak;
  double fadeIn, fadeOut;
  void (*make)(Track&);
};

const Effect kEffects[] = {
    // A right answer: a quick rising arpeggio, 1 2 3 5 1'.
    {"benar", 0.9, 0.35, 0.002, 0.15,
     [](Track& t) { play(t, 0, 0.09, "1 2 3 5 1'", 523, 1, kBell); }},
    // A wrong answer: two soft notes falling, the second held.
    {"salah", 1.0, 0.3, 0.004, 0.2, [](Track& t) { play(t, 0, 0.28, "3 1", 330, 1, kSoft); }},
    // A star: a sparkle of high chimes, down and up again.
    {"bintang", 1.3, 0.3, 0.002, 0.3,
     [](Track& t) { play(t, 0, 0.07, "1'' 6' 5' 6' 1'' 3''", 523, 1, kChime); }},
    // A button: a short, soft pop.
    {"klik", 0.08, 0.25, 0.001, 0.02, [](Track& t) { pop(t, 0, 1400, 700, 0.012, 1); }},
    // Something appears: a soft rush that ends in a pop.
    {"muncul", 0.5, 0.28, 0.005, 0.06,
     [](Track& t) {
       whoosh(t, 0, 0.4, 300, 3000, 1);
       pop(t, 0.32, 500, 900, 0.03, 0.8);
     }},
};

}  // namespace

std::vector<MadeSound> makeSounds() {
  std::vector<MadeSound> sounds;
  for (const Loop& loop : kLoops) sounds.push_back({std::string(loop.name), music(loop)});
  for (const Effect& e : kEffects) {
    Track track(e.seconds);
    e.make(track);
    sounds.push_back({std::string(e.name), finish(std::move(track), e.peak, e.fadeIn, e.fadeOut)});
  }
  return sounds;
}

}  // namespace budaya::synth
