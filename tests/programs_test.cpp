// The runner the tests start programs with: a program that hangs fails its test by name instead
// of holding the whole run, and nothing it started outlives it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "tests/support/programs.h"

namespace budaya::testkit {
namespace {

// Whether the process has ended: gone, or a zombie that nobody has reaped yet.
bool ended(pid_t pid) {
  if (kill(pid, 0) != 0 && errno == ESRCH) return true;
  const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
  const auto close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() &&
         (stat[close + 2] == 'Z' || stat[close + 2] == 'X');
}

// Waits, a bounded while, for what the killed group had running to be gone.
bool endsSoon(pid_t pid) {
  for (int i = 0; i < 1000; ++i) {
    if (ended(pid)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ended(pid);
}

// The shell's process and the `sleep` it starts in the background, whose id it writes down.
Outcome outcome;  // statics: EXPECT_NONFATAL_FAILURE's statement cannot see locals
std::string script;

TEST(ProgramRunner, AProgramThatNeverEndsIsKilledWithWhatItStartedAndFailsByName) {
  TempDir dir;
  const std::string pidFile = (dir.path() / "pid").string();
  script = "sleep 100000 & echo $! > " + pidFile + "; wait";
  EXPECT_NONFATAL_FAILURE(outcome = runProgram({"/bin/sh", "-c", script}, {}, nullptr, 0.5),
                          "/bin/sh did not end within 0.5 s and was killed with its process group");
  EXPECT_TRUE(outcome.timedOut);
  EXPECT_EQ(outcome.status, -1);
  const pid_t background = std::stoi(readFile(pidFile));
  EXPECT_TRUE(endsSoon(background)) << "the background sleep " << background << " still runs";
}

TEST(ProgramRunner, AProgramThatEndsInTimeGivesItsStatusAndOutputAndLeavesNothingRunning) {
  TempDir dir;
  const std::string pidFile = (dir.path() / "pid").string();
  const Outcome r = runProgram(
      {"/bin/sh", "-c", "sleep 100000 & echo $! > " + pidFile + "; cat; echo oops >&2; exit 7"},
      "input\n");
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 7);
  EXPECT_EQ(r.out, "input\n");
  EXPECT_EQ(r.err, "oops\n");
  const pid_t background = std::stoi(readFile(pidFile));
  EXPECT_TRUE(endsSoon(background)) << "the background sleep " << background << " still runs";
}

}  // namespace
}  // namespace budaya::testkit
