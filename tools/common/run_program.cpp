/*
 * Runs a program to its end and reports how it went: a failed start or wait returns early with the
 * system's error text, a finished child with its exit code.
 */
#include "tools/common/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace budaya {

namespace {

// posix_spawn's file actions, destroyed with the scope.
struct FileActions {
  posix_spawn_file_actions_t actions;
  FileActions() { posix_spawn_file_actions_init(&actions); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
};

}  // namespace

ProgramEnd runProgram(const std::vector<std::string>& argv, const std::filesystem::path& output) {
  ProgramEnd end;
  if (argv.empty()) {
    end.error = "no program to run";
    return end;
  }
  // The array must end in a null pointer; the strings still belong to `argv`.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  FileActions files;
  if (!output.empty()) {
    posix_spawn_file_actions_addopen(&files.actions, 1, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Actions run in the order added: stdout is opened first, then stderr joins it in the same
    // file.
    posix_spawn_file_actions_adddup2(&files.actions, 1, 2);
  }
  pid_t pid = 0;
  // glibc's posix_spawnp reports a program that cannot be started (missing, not executable) here.
  if (const int err = posix_spawnp(&pid, args[0], &files.actions, nullptr, args.data(), environ)) {
    end.error = std::strerror(err);
    return end;
  }
  int status = 0;
  // A signal can interrupt the wait, so EINTR tries again instead of leaving the child unreaped.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      end.error = std::strerror(errno);
      return end;
    }
  }
  end.started = true;
  // A child killed by a signal has no exit status and gives -1, with `started` still true.
  end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return end;
}

}  // namespace budaya
