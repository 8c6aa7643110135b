#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace budaya {

// A scene file that cannot be played: one message per fault, each naming the file, the field
// and what was expected.
class SceneError : public std::runtime_error {
 public:
  explicit SceneError(std::vector<std::string> messages);
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  std::vector<std::string> messages_;
};

// Collects the faults of one file, each prefixed with the file's name.
class Faults {
 public:
  explicit Faults(std::string file) : file_(std::move(file)) {}
  void add(const std::string& where, const std::string& what);
  bool empty() const { return messages_.empty(); }
  const std::string& file() const { return file_; }
  std::vector<std::string> take() { return std::move(messages_); }

 private:
  std::string file_;
  std::vector<std::string> messages_;
};

// Messages quote what a file or a script holds, and that may be anything: a whole file on one
// line, or bytes a terminal takes as commands. A message shows at most this many bytes of one
// quoted text; the rest is cut and counted.
constexpr std::size_t kQuotedBytes = 200;

// `text` as a message quotes it: in double quotes, control bytes and bytes that are no UTF-8
// escaped (\n, \t, \x1b), at most kQuotedBytes of it, and after a cut how long it was.
std::string quoteForMessage(std::string_view text);

// A message put together elsewhere, made safe to print: control bytes escaped as above, and
// every stretch between two double quotes longer than kQuotedBytes cut the same way. Messages
// already made safe come back unchanged.
std::string boundMessage(std::string_view message);

// "a, b, c": names for a message that lists what there is.
template <typename Names>
std::string joinNames(const Names& names) {
  std::string all;
  for (const auto& n : names) all += (all.empty() ? "" : ", ") + std::string(n);
  return all;
}

// The message for a clip name that the file's "clips" do not define.
inline std::string noClip(const std::string& name) {
  return "no clip named \"" + name + "\" in this file's \"clips\"";
}

}  // namespace budaya
