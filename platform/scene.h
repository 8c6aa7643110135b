#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/binder.h"
#include "platform/node.h"
#include "platform/routine.h"
#include "platform/services.h"
#include "platform/tween.h"

namespace budaya {

class Controller;

// One loaded scene: its node tree, its controller and everything that dies with it.
class Scene {
 public:
  Scene(Services& services, std::string file, int number, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Services& services;
  const std::string file;  // the scene file, for messages
  const int number;        // place in the scene list; -1 for a scene loaded only by name
  const std::string name;
  // Unique for the run, so that a back end can tell a new scene from an old one at the same
  // address.
  const std::uint64_t serial;

  // The root maps layout units to screen pixels; the scene file's nodes hang below it.
  Node& root() { return root_; }
  const Node& root() const { return root_; }
  Scheduler routines;
  Tweens tweens;
  std::unique_ptr<Controller> controller;
  std::string controllerClass;
  // Behaviours the scene carries beside its controller; the game calls them after it.
  std::vector<std::unique_ptr<Controller>> components;

  Node* findByTag(const std::string& tag);
  // A controller field name (arrays as "Field[2]") or a node name.
  Node* findByName(const std::string& name);

  std::map<std::string, Node*> fieldNodes;  // controller field -> node it refers to
  std::map<std::string, Binder::Value, std::less<>> stateValues;  // probe-able controller state

  void updateAnimators();
  // Moves flinging lists on by `seconds`; a list switched off stops.
  void updateScrolling(double seconds);
  // Ends routines, tweens and the controller before the nodes they refer to.
  void end();

 private:
  Node root_;
};

}  // namespace budaya
