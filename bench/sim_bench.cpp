// How much faster than real time budaya-sim plays a long session: game seconds per wall second.
#include <benchmark/benchmark.h>

#include <ostream>
#include <sstream>
#include <streambuf>

#include "app/sim/session.h"

namespace {

// Discards the trace: the benchmark measures the game, not the terminal.
class NullBuffer final : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// An hour of play on the fixture scenes: leave and return through every kind of leaving
// routine, drag, toggle the music and probe, over and over.
std::string longScript(double seconds) {
  std::ostringstream s;
  for (double t = 0; t + 20 < seconds; t += 20) {
    s << "at " << t + 2 << " tap Tombol_Satu\n"
      << "at " << t + 7 << " tap Tombol_Kembali\n"
      << "at " << t + 9 << " tap Tombol_Cerita\n"
      << "at " << t + 11 << " drag Benda 300 300 over 0.5\n"
      << "at " << t + 12 << " release\n"
      << "at " << t + 12.5 << " tap Tombol_Kembali\n"
      << "at " << t + 15 << " tap Tombol_Musik\n"
      << "at " << t + 15.5 << " tap Tombol_Musik\n"
      << "at " << t + 16 << " back\n"
      << "at " << t + 17 << " probe Benda screen\n";
  }
  s << "at " << seconds << " end\n";
  return s.str();
}

void SimulatedHour(benchmark::State& state) {
  constexpr double kGameSeconds = 3600;
  const std::string script = longScript(kGameSeconds);
  budaya::sim::Options options;
  options.scenes = std::string(BUDAYA_SOURCE_DIR) + "/tests/fixtures/assets/scenes";
  NullBuffer nothing;
  std::ostream out(&nothing), err(&nothing);
  for (auto _ : state) {
    std::istringstream in(script);
    if (budaya::sim::runSession(options, in, out, err) != budaya::sim::kOk)
      state.SkipWithError("the session failed");
  }
  state.counters["game_s_per_wall_s"] = benchmark::Counter(
      kGameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(SimulatedHour)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
