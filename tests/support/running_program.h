#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/programs.h"

namespace budaya::testkit {

// A program running in the background (argv[0] is its path), its standard output on a pipe that
// the test reads as the program writes, its standard error in a file. SIGINT and SIGTERM reach it
// as a terminal would send them, even where the tests were started with them ignored. A program
// still running when this goes is killed.
class RunningProgram {
 public:
  RunningProgram(std::vector<std::string> argv, std::vector<std::string> env);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Reads the output until a line satisfies `wanted`, for at most `seconds`; false when the
  // output ended or the time ran out before.
  bool waitFor(const std::function<bool(const std::string&)>& wanted, double seconds);
  bool waitForLine(const std::string& line, double seconds) {
    return waitFor([&](const std::string& l) { return l == line; }, seconds);
  }

  // Sends `signal` and returns how many seconds the program took to end, or nothing when it
  // still runs `limit` seconds later.
  std::optional<double> stop(int signal, double limit);

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  int status() const { return status_; }  // once stopped; -1 when a signal ended it
  const std::string& out() const { return out_text_; }
  std::string err() const;

 private:
  using Clock = std::chrono::steady_clock;
  bool readSome(Clock::time_point until);

  TempDir dir_;
  pid_t pid_ = 0;
  int out_ = -1;
  int status_ = -1;
  std::string out_text_;
};

}  // namespace budaya::testkit
