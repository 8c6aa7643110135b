/*
 * Gives tests throwaway folders, whole-file reading and writing, edited environments and a bounded
 * run of another program. The last builds on the rest: runProgram puts the input in a file of a
 * temporary folder, spawns the child with its three standard streams on files there, and has
 * waitAtMost reap it or give up. The output is read back before the folder goes.
 */
#include "tests/support/programs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace budaya::testkit {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "budaya-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so the pattern must be writable and
  // holds the real path afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code, remove_all reports a failed removal instead of throwing; an exception
  // leaving a destructor would end the test process.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& file, const std::string& text) {
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of the statement, so runProgram's input is written out
  // before the child opens it.
  std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> currentEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  return env;
}

std::vector<std::string> environmentWithout(const std::vector<std::string>& dropped,
                                            const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  // The match is by prefix, and `extra` is not filtered: dropping "SDL_" and adding
  // "SDL_VIDEODRIVER=dummy" leaves that as the one SDL_ entry.
  for (std::string& v : currentEnvironment())
    if (std::none_of(dropped.begin(), dropped.end(),
                     [&](const std::string& d) { return v.rfind(d, 0) == 0; }))
      env.push_back(std::move(v));
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

namespace {

// Waits for the child to end, at most `seconds`; true once it has been reaped into `status`.
bool waitAtMost(pid_t pid, double seconds, int& status) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(seconds));
  // A pidfd becomes readable when the process ends; without one (an old kernel), the wait polls.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  for (;;) {
    // Asked before the time is checked, so a child that has already ended is reaped even with no
    // time left.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) break;  // not ours to wait for: nothing left to wait on
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      if (pidfd >= 0) close(pidfd);
      return false;
    }
    if (pidfd >= 0) {
      pollfd ready{pidfd, POLLIN, 0};
      // One wait lasts a second at most, which also keeps the value within an int: 480 s left
      // gives 1000 ms, 250 ms left gives 250.
      poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    } else {
      const timespec pause{0, 10'000'000};
      nanosleep(&pause, nullptr);
    }
  }
  if (pidfd >= 0) close(pidfd);
  return true;
}

}  // namespace

Outcome runProgram(const std::vector<std::string>& args, const std::string& input,
                   const std::vector<std::string>* env, double limitSeconds) {
  TempDir dir;
  const fs::path in = dir.path() / "in", out = dir.path() / "out", err = dir.path() / "err";
  writeFile(in, input);
  std::vector<std::string> all = args;
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables = env ? *env : currentEnvironment();
  std::vector<char*> envp;
  for (auto& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // A group of its own: whatever it starts in turn is killed with it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Group 0 stands for a new group numbered like the child's pid, which is why kill(-pid, ...)
  // below reaches all of it.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  Outcome r;
  if (spawned != 0) {
    r.err = "cannot start " + all[0];
    return r;
  }
  int status = 0;
  if (!waitAtMost(pid, limitSeconds, status)) {
    kill(-pid, SIGKILL);
    // waitAtMost gave up without reaping, so the killed child is collected here, again if a signal
    // interrupts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.timedOut = true;
    ADD_FAILURE() << all[0] << " did not end within " << limitSeconds
                  << " s and was killed with its process group";
  }
  // Whatever the program left running in its group goes with it.
  kill(-pid, SIGKILL);
  // After a timeout or a death by signal the status keeps its initial -1.
  if (!r.timedOut && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  r.out = readFile(out);
  r.err = readFile(err);
  return r;
}

}  // namespace budaya::testkit
