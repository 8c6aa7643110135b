#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace budaya::game {

// The command line of the `budaya` program.
struct Options {
  std::string scenes;  // the scenes folder with its scenes.json
  std::uint32_t seed = 1;
  int width = 1280, height = 720;
  std::uint64_t frames = 0;  // 0: until the game quits or the window closes
  bool fullscreen = false;
  bool reportFirstFrame = false;  // for the start-up benchmark: a line when the first frame shows
};

// The options, or nothing when an argument is not one of them (`error` says which).
std::optional<Options> parseOptions(const std::vector<std::string>& args,
                                    const std::string& defaultScenes, std::string& error);

constexpr const char* kUsage =
    "usage: budaya [--scenes DIR] [--seed N] [--window WxH] [--frames N] [--fullscreen]\n"
    "              [--report-first-frame]\n";

}  // namespace budaya::game
