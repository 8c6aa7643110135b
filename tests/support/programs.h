#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace budaya::testkit {

// A folder of its own for one test, removed with it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& file);
// Writes the file, making its folder first.
void writeFile(const std::filesystem::path& file, const std::string& text);

struct Outcome {
  int status = -1;  // the exit status; -1 when it did not exit normally
  std::string out, err;
  bool timedOut = false;  // it ran past its bound and was killed
};

// How long a program a test runs may take before it is taken for hung: generous for the
// sanitized build on a loaded machine, and well inside the test's own time limit, so that a hang
// fails the test that ran it, by the program's name.
constexpr double kProgramSeconds = 480;

// Runs a program (argv[0] is its path) with `input` on its standard input; standard output and
// error go to files, so that neither can block the program however much it prints. `env` is
// its whole environment; by default this process's. The program runs in a process group of its
// own; past `limitSeconds` the whole group is killed, the test fails naming the program, and the
// outcome says so.
Outcome runProgram(const std::vector<std::string>& argv, const std::string& input = {},
                   const std::vector<std::string>* env = nullptr,
                   double limitSeconds = kProgramSeconds);

// This process's environment, one "NAME=value" an entry.
std::vector<std::string> currentEnvironment();

// This process's environment less the entries starting with one of `dropped` (such as
// "DISPLAY=" or "SDL_"), then `extra`.
std::vector<std::string> environmentWithout(const std::vector<std::string>& dropped,
                                            const std::vector<std::string>& extra = {});

}  // namespace budaya::testkit
