/*
 * Turns the game's argument list into an Options, starting from the defaults and overwriting one
 * field for each argument it knows. Flags are tried first, then the options that take the
 * following argument as their value. The first bad argument fills `error` and ends the parse with
 * nothing, while a repeated option keeps its last value. That the scenes folder exists is not
 * checked here.
 */
#include "app/game/options.h"

#include "app/lib/screen_size.h"

#include <charconv>
#include <limits>
#include <string>

namespace budaya::game {

namespace {

// A whole number from `low` to `high`, written in plain digits.
template <typename T>
std::optional<T> whole(const std::string& text, T low, T high) {
  T value{};
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, value);
  // A number too large for T comes back through `ec`. Stopping short of the end means trailing
  // characters, so "12x" is refused at the x.
  if (text.empty() || ec != std::errc() || at != end || value < low || value > high)
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args,
                                    const std::string& defaultScenes, std::string& error) {
  Options o;
  o.scenes = defaultScenes;
  constexpr int kLargestWindow = 16384;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const std::string* value = i + 1 < args.size() ? &args[i + 1] : nullptr;
    auto bad = [&](const std::string& expected) {
      // When the option came last there is no value to quote, and the message ends after what was
      // expected.
      error = a + " expects " + expected + (value ? ", found \"" + *value + "\"" : "");
      return std::nullopt;
    };
    if (bool* flag = a == "--fullscreen"           ? &o.fullscreen
                     : a == "--report-first-frame" ? &o.reportFirstFrame
                     : a == "--help" || a == "-h"  ? &o.help
                                                   : nullptr) {
      *flag = true;
      // A flag has no value, so it must not reach the `++i` at the foot of the loop, which would
      // swallow the next argument. Since --help only sets its flag, a bad argument after it still
      // fails the parse.
      continue;
    }
    if (a == "--scenes") {
      if (!value || value->empty()) return bad("a folder");
      o.scenes = *value;
    } else if (a == "--seed") {
      auto seed = value ? whole<std::uint32_t>(*value, 0, std::numeric_limits<std::uint32_t>::max())
                        : std::nullopt;
      if (!seed) return bad("a whole number from 0 to 4294967295");
      o.seed = *seed;
    } else if (a == "--frames") {
      auto frames = value
                        ? whole<std::uint64_t>(*value, 1, std::numeric_limits<std::uint64_t>::max())
                        : std::nullopt;
      if (!frames) return bad("a number of frames, 1 or more");
      o.frames = *frames;
    } else if (a == "--window") {
      const auto size = value ? parseScreenSize(*value, 1, kLargestWindow) : std::nullopt;
      if (!size)
        return bad("a size WIDTHxHEIGHT in pixels, each from 1 to " +
                   std::to_string(kLargestWindow) + ", such as 1280x720");
      o.width = size->first;
      o.height = size->second;
    } else {
      error = "unknown argument \"" + a + "\"";
      return std::nullopt;
    }
    ++i;  // the value
  }
  return o;
}

}  // namespace budaya::game
