#include "app/web/web_options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace budaya::web {

namespace {

template <typename T>
std::optional<T> wholeNumber(const std::string& text, T low, T high) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

std::optional<double> seconds(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end || !std::isfinite(value) || value < 0 || value > 60) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options options;
  // Each option takes one value; false when the value is not one it takes.
  const std::map<std::string, std::function<bool(const std::string&)>> takes = {
      {"--seed",
       [&](const std::string& v) {
         const auto n = wholeNumber<std::uint32_t>(v, 0, 4294967295u);
         if (n) options.seed = *n;
         return n.has_value();
       }},
      {"--width",
       [&](const std::string& v) {
         const auto n = wholeNumber<int>(v, 1, 16384);
         if (n) options.width = *n;
         return n.has_value();
       }},
      {"--height",
       [&](const std::string& v) {
         const auto n = wholeNumber<int>(v, 1, 16384);
         if (n) options.height = *n;
         return n.has_value();
       }},
      {"--pace",
       [&](const std::string& v) {
         options.manualPace = v == "manual";
         return v == "manual" || v == "real";
       }},
      {"--voice-seconds",
       [&](const std::string& v) {
         options.voiceSeconds = seconds(v);
         return options.voiceSeconds.has_value();
       }},
  };
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const auto it = takes.find(args[i]);
    if (it == takes.end()) {
      error = "unknown option " + args[i];
      return std::nullopt;
    }
    if (i + 1 >= args.size() || !it->second(args[i + 1])) {
      error = args[i] + " takes " +
              (i + 1 < args.size() ? "another value than " + args[i + 1] : "a value");
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace budaya::web
