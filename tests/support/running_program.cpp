/*
 * Keeps a child running while the test reads its standard output through a pipe. Output is taken
 * in only while waitFor or stop runs: both call readSome, which appends to out_text_ until a
 * deadline or the end of the output. The constructor must have started the program before stop is
 * called, and the destructor kills whatever stop has not reaped.
 */
#include "tests/support/running_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

namespace budaya::testkit {

namespace {

std::chrono::steady_clock::duration inSeconds(double s) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(s));
}

}  // namespace

RunningProgram::RunningProgram(std::vector<std::string> args, std::vector<std::string> env) {
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  int out[2];
  // Without a pipe pid_ stays 0 and out_ -1, so started() is false and the destructor has nothing
  // to do.
  if (pipe(out) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, (dir_.path() / "err").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // File actions run in the order added: the write end is already copied to descriptor 1 when both
  // originals are closed.
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  // A shell that starts the tests in the background ignores SIGINT, and its children inherit
  // that; the program gets the signals as a terminal would send them.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  // The set serves twice: empty, as the mask that blocks nothing, then with two signals added, as
  // those put back to their default action.
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  if (posix_spawn(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid_ = 0;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held the write end too, read would not report the end of the output after
  // the child's exit.
  close(out[1]);
  out_ = out[0];
}

RunningProgram::~RunningProgram() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_ >= 0) close(out_);
}

bool RunningProgram::waitFor(const std::function<bool(const std::string&)>& wanted,
                             double seconds) {
  const auto until = Clock::now() + inSeconds(seconds);
  while (true) {
    // Each pass scans the text from its start, so a line read earlier matches at once. The last
    // line may still be incomplete: `wanted` can see "rea" and, a read later, "ready".
    std::istringstream lines(out_text_);
    for (std::string l; std::getline(lines, l);)
      if (wanted(l)) return true;
    if (!readSome(until)) return false;
  }
}

std::optional<double> RunningProgram::stop(int signal, double limit) {
  const auto sent = Clock::now();
  kill(pid_, signal);
  const auto until = sent + inSeconds(limit);
  // Draining the pipe also frees a program that is blocked on writing to it, so that it can go on
  // to end.
  while (readSome(until)) {
  }
  // readSome returns false for both the end and the timeout; the clock tells them apart. On a
  // timeout pid_ is kept for the destructor.
  if (Clock::now() >= until) return std::nullopt;
  const double took = std::chrono::duration<double>(Clock::now() - sent).count();
  int status = 0;
  waitpid(pid_, &status, 0);
  // The pid is reaped and may be reused, so the destructor must not signal it.
  pid_ = 0;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return took;
}

std::string RunningProgram::err() const {
  return readFile(dir_.path() / "err");
}

// Reads what the program has written, waiting for it until `until`; false at the end of the
// output (the program has ended) or of the time.
bool RunningProgram::readSome(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
  if (left.count() <= 0) return false;
  pollfd p{out_, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
  char buffer[4096];
  const ssize_t n = read(out_, buffer, sizeof buffer);
  if (n <= 0) return false;
  out_text_.append(buffer, static_cast<std::size_t>(n));
  return true;
}

}  // namespace budaya::testkit
