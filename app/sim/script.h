#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace budaya::sim {

// One line of a budaya-sim script: "at T COMMAND ...".
struct Command {
  enum class Kind { Tap, Back, Drag, Release, ProbeNode, ProbeField, ProbeFlag, Shot, End };
  Kind kind;
  double time;
  int line;
  std::string name;      // node, field, flag or picture
  std::string property;  // of a node probe
  float x = 0, y = 0;    // drag target, screen pixels
  double over = 0.2;     // drag duration
};

struct ParseError {
  int line;
  std::string message;
};

// What a script may hold: generous for any walk through the game, and small enough that no
// script can fill the memory or keep a run busy for longer than a day of game time would.
constexpr std::size_t kLongestLine = 4096;  // bytes
constexpr std::size_t kLongestWord = 200;   // bytes of a name or a number
constexpr int kMostLines = 1'000'000;
constexpr double kLatestTime = 24 * 60 * 60;  // seconds of game time
// Every frame of a drag moves the pointer; the moves are made as the frames come.
constexpr double kLongestDrag = kLatestTime;  // seconds
constexpr double kFarthestPixel = 1'000'000;

// Parses a whole script; a script that cannot be read, or that breaks a bound above, is an
// error like a bad line. commands come back in time order (lines of one time keep their order).
std::vector<Command> parseScript(std::istream& in, std::optional<ParseError>& error);

// A plain decimal number ("1.5", "-3"), or nothing.
std::optional<double> number(const std::string& text);
std::optional<std::uint32_t> wholeNumber(const std::string& text);

// The node properties a probe can print.
bool isNodeProperty(const std::string& property);

}  // namespace budaya::sim
