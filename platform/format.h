#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace budaya {

// An integer as plain decimal text, as the debug log and score labels write it.
inline std::string decimal(long long value) {
  return std::to_string(value);
}

// A number rounded to the nearest whole number, a half rounding up, written with at least two
// digits: 5.4 -> "05", 59.5 -> "60", 125 -> "125".
inline std::string twoDigits(double value) {
  const long long n = static_cast<long long>(std::floor(value + 0.5));
  char buf[32];
  std::snprintf(buf, sizeof buf, n < 0 ? "-%02lld" : "%02lld", n < 0 ? -n : n);
  return buf;
}

}  // namespace budaya
