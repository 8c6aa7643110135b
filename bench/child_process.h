#pragma once

// A program the benchmarks start and watch from outside: its output, its CPU time, its memory and
// how long it takes to end once told to.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace budaya::bench {

inline double monotonicSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

inline void sleepSeconds(double seconds) {
  if (seconds <= 0) return;
  timespec t{static_cast<time_t>(seconds),
             static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
  while (nanosleep(&t, &t) != 0) {
  }
}

class ChildProcess {
 public:
  // Starts `argv` with this process's environment; its output goes to a pipe that `readAll`
  // drains, or to /dev/null.
  ChildProcess(const std::vector<std::string>& argv, bool captureOutput) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int fds[2] = {-1, -1};
    if (captureOutput && pipe(fds) == 0) {
      posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
      posix_spawn_file_actions_addclose(&actions, fds[0]);
    } else {
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    started_ = monotonicSeconds();
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (fds[1] >= 0) close(fds[1]);
    output_ = fds[0];
  }
  ~ChildProcess() {
    if (running()) {
      kill(pid_, SIGKILL);
      wait();
    }
    if (output_ >= 0) close(output_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  double startedAt() const { return started_; }  // monotonic seconds
  bool running() {
    if (pid_ <= 0 || ended_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) ended_ = true;
    return !ended_;
  }

  // Everything it prints until it ends.
  std::string readAll() {
    std::string out;
    char buffer[4096];
    if (output_ >= 0)
      for (ssize_t n; (n = read(output_, buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    return out;
  }
  void wait() {
    if (pid_ <= 0 || ended_) return;
    int status = 0;
    waitpid(pid_, &status, 0);
    ended_ = true;
  }
  // Sends SIGTERM and waits: the seconds until it has ended.
  double terminate() {
    const double asked = monotonicSeconds();
    kill(pid_, SIGTERM);
    wait();
    return monotonicSeconds() - asked;
  }

  // User and system time of all its threads so far, in seconds.
  double cpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto nameEnd = stat.rfind(')');  // the name may hold spaces
    if (nameEnd == std::string::npos) return 0;
    std::istringstream fields(stat.substr(nameEnd + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) user = std::strtoull(field.c_str(), nullptr, 10);
      if (i == 15) system = std::strtoull(field.c_str(), nullptr, 10);
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  // A "VmHWM:"-style line of /proc/PID/status, in kB.
  long statusKb(const char* key) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
    return 0;
  }
  // The shared libraries mapped into it.
  int sharedLibraries() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/maps");
    std::set<std::string> libraries;
    for (std::string line; std::getline(in, line);) {
      const auto slash = line.find('/');
      if (slash != std::string::npos && line.find(".so", slash) != std::string::npos)
        libraries.insert(line.substr(slash));
    }
    return static_cast<int>(libraries.size());
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  double started_ = 0;
  bool ended_ = false;
};

}  // namespace budaya::bench
