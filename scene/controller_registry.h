/*
 * Keeps factories under names, so that a controller's name given as text can be turned into an
 * object when make() runs the factory stored for it.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controller.h"

namespace budaya {

// The controller classes a scene file may name.
class ControllerRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Controller>()>;

  template <typename T>
  void add(const std::string& name) {
    add(name, [] { return std::make_unique<T>(); });
  }
  // A second add under the same name replaces the first factory.
  void add(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

  // A name nobody registered gives null, which callers must check.
  std::unique_ptr<Controller> make(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& [name, f] : factories_) all.push_back(name);
    return all;
  }

 private:
  std::map<std::string, Factory> factories_;
};

}  // namespace budaya
