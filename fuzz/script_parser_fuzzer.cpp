// budaya-sim's script parser on any bytes: it gives commands in time order within the script's
// bounds (script.h), or one error whose message is short and shows no raw control byte. A crash, a
// hang, a sanitizer report or a broken promise below is a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "app/sim/script.h"

namespace {

// A message quotes at most a couple of hundred bytes of the line, escaped.
constexpr std::size_t kLongestMessage = 1024;

void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace budaya::sim;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  std::optional<ParseError> error;
  const std::vector<Command> commands = parseScript(in, error);
  if (error) {
    require(error->line >= 0 && !error->message.empty() &&
            error->message.size() <= kLongestMessage);
    for (unsigned char c : error->message) require(c >= 0x20 && c != 0x7f);
    return 0;
  }
  // Every command keeps within the script's bounds, so that no run is kept busy for ever nor
  // queues more than a day of game time would.
  double last = 0;
  for (const Command& c : commands) {
    require(c.time >= last && c.time >= 0 && c.time <= kLatestTime);
    require(c.line >= 1 && c.line <= kMostLines);
    require(std::abs(c.x) <= kFarthestPixel && std::abs(c.y) <= kFarthestPixel);
    require(c.over >= 0 && c.over <= kLongestDrag);
    require(c.name.size() <= kLongestLine && c.property.size() <= kLongestLine);
    last = c.time;
  }
  // The number readers on the same bytes: what they accept is a finite number.
  if (const auto n = number(text)) require(std::isfinite(*n));
  return 0;
}
