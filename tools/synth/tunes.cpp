// The game's music and effects, written as small tables. Pitches are slendro, the five-tone
// gamelan scale, in the cipher notation gamelan players read: degrees 1 2 3 5 6, a ' for the
// octave above, a , for the octave below.
#include "tools/synth/tunes.h"

#include <cmath>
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

// A bonang: a small kettle gong, bright and inharmonic, ringing about a second.
const Timbre kBonang = {{1.0, 1.0, 0.9}, {2.76, 0.22, 0.35}, {4.1, 0.07, 0.2}, {5.4, 0.04, 0.12}};
// The big gong: deep, two close partials beating slowly (its "ombak", the wave), a long ring.
const Timbre kGong = {{1.0, 1.0, 3.5}, {1.012, 0.7, 3.0}, {2.0, 0.18, 1.2}, {2.9, 0.06, 0.6}};
// A small bright bell for a right answer: nearly harmonic, short.
const Timbre kBell = {{1.0, 1.0, 0.28}, {2.0, 0.22, 0.15}, {3.0, 0.06, 0.1}};
// A round, mellow tone for a wrong answer: gentle, never harsh.
const Timbre kSoft = {{1.0, 1.0, 0.45}, {2.0, 0.12, 0.25}};
// A glassy chime for a star.
const Timbre kChime = {{1.0, 1.0, 0.5}, {2.32, 0.25, 0.25}, {4.25, 0.1, 0.15}};

// The loop: eight bars of four beats, a bonang line in eighths over a gong on every bar.
constexpr double kBeat = 0.75;  // 80 beats a minute
constexpr double kBonangOne = 330;
constexpr double kGongHz = 55;
constexpr std::string_view kMelody[] = {
    "3 . 5 . 6 . 5 .",  "3 . 2 3 5 . . .", "6 . 5 . 3 . 2 .", "1 . 2 . 3 . . .",
    "5 . 6 . 1' . 6 .", "5 . 3 5 6 . . .", "5 . 3 . 2 . 1 .", "2 . 3 . 2 . 1 .",
};
// Under it, the bar's key note an octave down on its third beat: the answer the melody leans to.
constexpr std::string_view kBassNotes = "5, 2, 3, 1, 6, 5, 2, 1,";

std::vector<std::int16_t> music() {
  const int bars = std::size(kMelody);
  Track track(bars * 4 * kBeat, /*loops=*/true);
  std::istringstream bass{std::string(kBassNotes)};
  std::string bassNote;
  for (int bar = 0; bar < bars; ++bar) {
    const double start = bar * 4 * kBeat;
    strike(track, start, kGongHz, 0.9, kGong);
    play(track, start, kBeat / 2, kMelody[bar], kBonangOne, 0.35, kBonang);
    if (bass >> bassNote)
      strike(track, start + 2 * kBeat, slendro(bassNote, kBonangOne), 0.2, kBonang);
  }
  return finish(std::move(track), /*peak=*/0.25, 0, 0);  // -12 dBFS, quiet under the voices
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
  std::vector<MadeSound> sounds = {{"musik", music()}};
  for (const Effect& e : kEffects) {
    Track track(e.seconds);
    e.make(track);
    sounds.push_back({std::string(e.name), finish(std::move(track), e.peak, e.fadeIn, e.fadeOut)});
  }
  return sounds;
}

}  // namespace budaya::synth
