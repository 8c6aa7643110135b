#include "scene/json_reader.h"

#include <algorithm>
#include <cstdio>

namespace budaya {

using nlohmann::json;

std::string describe(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "nothing (null)";
    case json::value_t::boolean:
      return v.get<bool>() ? "true" : "false";
    case json::value_t::string:
      return "the text \"" + v.get<std::string>() + "\"";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "the number " + v.dump();
    case json::value_t::array:
      return "a list of " + std::to_string(v.size()) + " entries";
    case json::value_t::object:
      return "an object";
    default:
      return "a value of another kind";
  }
}

JsonReader::JsonReader(const json& object, std::string where, Faults& faults)
    : object_(&object), where_(std::move(where)), faults_(faults) {
  if (!object.is_object()) {
    faults_.add(where_, "expected an object, found " + describe(object));
    object_ = nullptr;
  }
}

std::string JsonReader::at(std::string_view key) const {
  return where_.empty() ? std::string(key) : where_ + "." + std::string(key);
}

void JsonReader::fault(std::string_view key, const std::string& what) {
  faults_.add(at(key), what);
}

bool JsonReader::has(std::string_view key) const {
  return object_ && object_->contains(std::string(key));
}

const json* JsonReader::get(std::string_view key) {
  if (!object_) return nullptr;
  auto it = object_->find(std::string(key));
  if (it == object_->end()) return nullptr;
  read_.emplace_back(key);
  return &*it;
}

template <typename T>
std::optional<T> JsonReader::typed(std::string_view key, bool required, const char* expected,
                                   bool (json::*is)() const noexcept) {
  const json* v = get(key);
  if (!v) {
    if (required && object_) fault(key, std::string("missing; expected ") + expected);
    return std::nullopt;
  }
  if (!(v->*is)()) {
    fault(key, std::string("expected ") + expected + ", found " + describe(*v));
    return std::nullopt;
  }
  return v->get<T>();
}

std::optional<std::string> JsonReader::text(std::string_view key, bool required) {
  return typed<std::string>(key, required, "a text", &json::is_string);
}

std::optional<float> JsonReader::number(std::string_view key, bool required) {
  return typed<float>(key, required, "a number", &json::is_number);
}

std::optional<int> JsonReader::integer(std::string_view key, bool required) {
  return typed<int>(key, required, "a whole number", &json::is_number_integer);
}

std::optional<bool> JsonReader::flag(std::string_view key) {
  return typed<bool>(key, false, "true or false", &json::is_boolean);
}

namespace {
bool numbers(const json& v, std::size_t low, std::size_t high) {
  return v.is_array() && v.size() >= low && v.size() <= high &&
         std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number(); });
}
}  // namespace

std::optional<Vec2> JsonReader::vec2(std::string_view key) {
  const json* v = get(key);
  if (!v) return std::nullopt;
  if (!numbers(*v, 2, 2)) {
    fault(key, "expected [x, y], found " + describe(*v));
    return std::nullopt;
  }
  return Vec2{(*v)[0].get<float>(), (*v)[1].get<float>()};
}

std::optional<Vec3> JsonReader::vec3(std::string_view key, float z) {
  const json* v = get(key);
  if (!v) return std::nullopt;
  if (!numbers(*v, 2, 3)) {
    fault(key, "expected [x, y] or [x, y, z], found " + describe(*v));
    return std::nullopt;
  }
  return Vec3{(*v)[0].get<float>(), (*v)[1].get<float>(),
              v->size() == 3 ? (*v)[2].get<float>() : z};
}

std::optional<Vec3> JsonReader::scale(std::string_view key) {
  const json* v = get(key);
  if (!v) return std::nullopt;
  if (v->is_number()) return Vec3{v->get<float>(), v->get<float>(), 1};
  if (!numbers(*v, 2, 3)) {
    fault(key, "expected a number, [x, y] or [x, y, z], found " + describe(*v));
    return std::nullopt;
  }
  return Vec3{(*v)[0].get<float>(), (*v)[1].get<float>(),
              v->size() == 3 ? (*v)[2].get<float>() : 1};
}

std::optional<Color> JsonReader::color(std::string_view key) {
  auto t = text(key);
  if (!t) return std::nullopt;
  unsigned r, g, b, a = 255;
  const bool six = t->size() == 7 && std::sscanf(t->c_str(), "#%02x%02x%02x", &r, &g, &b) == 3;
  const bool eight =
      t->size() == 9 && std::sscanf(t->c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4;
  if (!six && !eight) {
    fault(key, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + *t + "\"");
    return std::nullopt;
  }
  return Color{static_cast<unsigned char>(r), static_cast<unsigned char>(g),
               static_cast<unsigned char>(b), static_cast<unsigned char>(a)};
}

void JsonReader::finish() {
  if (!object_) return;
  for (auto it = object_->begin(); it != object_->end(); ++it)
    if (std::find(read_.begin(), read_.end(), it.key()) == read_.end())
      fault(it.key(), "unknown key");
}

}  // namespace budaya
