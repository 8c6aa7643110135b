#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace budaya {

// How a program ended: `started` false when it could not be run at all (then `error` says why),
// else its exit code, or -1 when a signal ended it.
struct ProgramEnd {
  bool started = false;
  int exitCode = -1;
  std::string error;

  bool succeeded() const { return started && exitCode == 0; }
};

// Runs argv[0] (looked up on PATH) with argv as its arguments and waits for it. No shell ever
// sees the arguments, so a text with quotes or `$(...)` in it stays a text. When `output` is
// given, the program's standard output and error go to that file.
ProgramEnd runProgram(const std::vector<std::string>& argv,
                      const std::filesystem::path& output = {});

}  // namespace budaya
