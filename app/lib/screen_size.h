#pragma once

#include <optional>
#include <string>
#include <utility>

namespace budaya {

// "WIDTHxHEIGHT" in whole pixels, each from `low` to `high`, or nothing.
std::optional<std::pair<int, int>> parseScreenSize(const std::string& text, int low, int high);

}  // namespace budaya
