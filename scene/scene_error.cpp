/*
 * Formats each fault as "file: place: what", dropping an empty place, and joins a scene's messages
 * line by line into the text of one exception.
 */
#include "scene/scene_error.h"

namespace budaya {

namespace {
std::string join(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += (all.empty() ? "" : "\n") + l;
  return all;
}
}  // namespace

// The base class is initialised first, so join() reads the messages before they are moved.
SceneError::SceneError(std::vector<std::string> messages)
    : std::runtime_error(join(messages)), messages_(std::move(messages)) {}

void Faults::add(const std::string& where, const std::string& what) {
  messages_.push_back(file_ + ": " + (where.empty() ? "" : where + ": ") + what);
}

}  // namespace budaya
