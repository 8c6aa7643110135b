#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/math.h"
#include "platform/node.h"
#include "scene/scene_error.h"

namespace budaya {

// Reads typed values out of a JSON object, reporting each wrong or missing key as a fault at
// `where.key`. Keys the object holds but nobody asked for are faults too (see finish()).
class JsonReader {
 public:
  JsonReader(const nlohmann::json& object, std::string where, Faults& faults);

  bool has(std::string_view key) const;
  const nlohmann::json* get(std::string_view key);  // marks the key as read

  std::optional<std::string> text(std::string_view key, bool required = false);
  std::optional<float> number(std::string_view key, bool required = false);
  std::optional<int> integer(std::string_view key, bool required = false);
  std::optional<bool> flag(std::string_view key);
  std::optional<Vec2> vec2(std::string_view key);
  // [x, y] or [x, y, z]; z defaults to `z`.
  std::optional<Vec3> vec3(std::string_view key, float z);
  // A number s for (s, s, 1), [x, y] for (x, y, 1), or [x, y, z].
  std::optional<Vec3> scale(std::string_view key);
  std::optional<Color> color(std::string_view key);

  // Reports every key that was never read.
  void finish();
  std::string at(std::string_view key) const;
  void fault(std::string_view key, const std::string& what);
  Faults& faults() { return faults_; }

 private:
  template <typename T>
  std::optional<T> typed(std::string_view key, bool required, const char* expected,
                         bool (nlohmann::json::*is)() const noexcept);
  const nlohmann::json* object_;
  std::string where_;
  Faults& faults_;
  std::vector<std::string> read_;
};

// "a number", "a text", "a list of 3 entries", ... for messages about what was found.
std::string describe(const nlohmann::json& value);

}  // namespace budaya
