// The web compiler's C++ library (libc++ of LLVM 13) reads integers with std::from_chars but
// not floating-point numbers. The web build includes this header everywhere: it reads them the
// way from_chars does (no leading space or '+', no "0x"; a value out of range is an error and
// leaves `value` as it was), through the C library.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

namespace budaya_web {
template <typename T, typename Read>
from_chars_result readFloat(const char* first, const char* last, T& value, Read read) {
  const std::string text(first, last);
  const char* c = text.c_str();
  const bool signless = *c == '-' ? c[1] : *c;
  const char* body = *c == '-' ? c + 1 : c;
  if (!signless || *body == '+' || *body == ' ' || (unsigned char)(*body - '\t') < 5 ||
      (body[0] == '0' && (body[1] == 'x' || body[1] == 'X')))
    return {first, errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  const T read_value = read(c, &end);
  if (end == c) return {first, errc::invalid_argument};
  const char* stop = first + (end - c);
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = read_value;
  return {stop, errc{}};
}
}  // namespace budaya_web

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return budaya_web::readFloat(first, last, value,
                               [](const char* s, char** e) { return strtof(s, e); });
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return budaya_web::readFloat(first, last, value,
                               [](const char* s, char** e) { return strtod(s, e); });
}

}  // namespace std
