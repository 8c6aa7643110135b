#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/controller.h"

namespace budaya {

// A scene that a controller class may load: by its number in the scene list or by its name. The
// scene list must have it, so that leaving a scene never ends in front of nothing.
struct SceneOpening {
  std::variant<int, std::string> scene;
  // The controller copes with a number the list keeps for a scene not built yet (a null entry):
  // it brings its own scene back instead.
  bool mayAwait = false;

  static SceneOpening number(int n) { return {n, false}; }
  static SceneOpening numberOrAwaited(int n) { return {n, true}; }
  static SceneOpening named(std::string name) { return {std::move(name), false}; }
};

// The controller classes a scene file may name, and the scenes each may load.
class ControllerRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Controller>()>;

  template <typename T>
  void add(const std::string& name, std::vector<SceneOpening> opens = {}) {
    add(
        name, [] { return std::make_unique<T>(); }, std::move(opens));
  }
  void add(const std::string& name, Factory factory, std::vector<SceneOpening> opens = {}) {
    factories_[name] = {std::move(factory), std::move(opens)};
  }

  std::unique_ptr<Controller> make(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second.factory();
  }
  // The scenes the class may load; none for a class it does not know.
  const std::vector<SceneOpening>& opens(const std::string& name) const {
    static const std::vector<SceneOpening> none;
    auto it = factories_.find(name);
    return it == factories_.end() ? none : it->second.opens;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& [name, f] : factories_) all.push_back(name);
    return all;
  }

 private:
  struct Entry {
    Factory factory;
    std::vector<SceneOpening> opens;
  };
  std::map<std::string, Entry> factories_;
};

}  // namespace budaya
