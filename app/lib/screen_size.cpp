/*
 * Splits the text at its first x and reads each side as a whole number within the bounds.
 */
#include "app/lib/screen_size.h"

#include <charconv>

namespace budaya {

std::optional<std::pair<int, int>> parseScreenSize(const std::string& text, int low, int high) {
  const auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  auto whole = [&](const char* from, const char* to) -> std::optional<int> {
    int v = 0;
    auto [stop, error] = std::from_chars(from, to, v);
    // The whole side must be digits: "1x2x3" leaves "2x3" on the right, which stops at its x and
    // is refused.
    if (from == to || error != std::errc() || stop != to || v < low || v > high)
      return std::nullopt;
    return v;
  };
  auto w = whole(text.data(), text.data() + x);
  auto h = whole(text.data() + x + 1, text.data() + text.size());
  if (!w || !h) return std::nullopt;
  return std::pair{*w, *h};
}

}  // namespace budaya
