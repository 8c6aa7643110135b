#pragma once

#include <stdexcept>
#include <string>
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
