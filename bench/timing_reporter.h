#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace budaya::bench {

// Prints the usual table and keeps the fastest time of one iteration of every benchmark, by
// its full name ("BareLoop/100"), so that a program can print ratios to its floor.
class TimingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred || r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      const double t = r.real_accumulated_time / static_cast<double>(r.iterations);
      auto [it, fresh] = seconds.emplace(r.benchmark_name(), t);
      if (!fresh) it->second = std::min(it->second, t);
    }
  }
};

// Runs the benchmarks the command line asks for, reporting to `reporter`; false on a bad argument.
inline bool runBenchmarks(int& argc, char** argv, TimingReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return true;
}

}  // namespace budaya::bench
