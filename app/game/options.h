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
  bool help = false;              // say what each option does, and play nothing
};

// The options, or nothing when an argument is not one of them (`error` says which).
std::optional<Options> parseOptions(const std::vector<std::string>& args,
                                    const std::string& defaultScenes, std::string& error);

constexpr const char* kUsage =
    "usage: budaya [--scenes DIR] [--seed N] [--window WxH] [--frames N] [--fullscreen]\n"
    "              [--report-first-frame] [--help]\n";

// The usage and a line for each option.
constexpr const char* kHelp =
    "usage: budaya [--scenes DIR] [--seed N] [--window WxH] [--frames N] [--fullscreen]\n"
    "              [--report-first-frame] [--help]\n"
    "Plays the game in a window; F11 switches full screen, Escape is the Back key.\n"
    "  --scenes DIR          the scene folder, with its scenes.json (default: the game's own)\n"
    "  --seed N              seeds the game's random draws: 0 to 4294967295 (default 1)\n"
    "  --window WxH          the window's size in pixels, each from 1 to 16384 (default 1280x720)\n"
    "  --frames N            stops after N frames, 1 or more (default: when the game quits)\n"
    "  --fullscreen          starts full screen\n"
    "  --report-first-frame  prints a line when the first frame shows (the start-up benchmark)\n"
    "  --help, -h            prints this and plays nothing\n";

}  // namespace budaya::game
