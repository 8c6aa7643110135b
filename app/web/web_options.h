#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace budaya::web {

// What the page passes the game, from its address (`?seed=7&pace=manual`, see web/shell.js).
struct Options {
  std::uint32_t seed = 1;
  int width = 1280, height = 720;  // the page's size in CSS pixels when it starts
  // Manual: the game stands still until the page asks it to play up to a time, in steps of
  // 1/60 s (tests compare its frames with budaya-sim's). Otherwise it follows real time.
  bool manualPace = false;
  std::optional<double> voiceSeconds;  // every voice lasts this long (as budaya-sim's option)
};

// The options, or nothing when an argument is not one of them (`error` says which).
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace budaya::web
