#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <ostream>
#include <string>

namespace budaya::sim {

struct Options {
  std::uint32_t seed = 1;
  double fps = 60;
  std::filesystem::path scenes;  // the scenes folder with its scenes.json
  std::string scriptName = "-";  // for messages
};

// Exit statuses of a session.
constexpr int kOk = 0;
constexpr int kBadScript = 2;
constexpr int kBrokenScene = 3;

// Runs the game headless from scene 0, feeds it the script and prints the trace to `out`.
// Messages about the script or the scenes go to `err`.
int runSession(const Options& options, std::istream& script, std::ostream& out, std::ostream& err);

}  // namespace budaya::sim
