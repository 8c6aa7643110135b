#pragma once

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

// Parses a whole script; commands come back in time order (lines of one time keep their order).
std::vector<Command> parseScript(std::istream& in, std::optional<ParseError>& error);

// A plain decimal number ("1.5", "-3"), or nothing.
std::optional<double> number(const std::string& text);
std::optional<std::uint32_t> wholeNumber(const std::string& text);

// The node properties a probe can print.
bool isNodeProperty(const std::string& property);

}  // namespace budaya::sim
