#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/node.h"
#include "platform/services.h"
#include "scene/asset_library.h"
#include "scene/scene_error.h"

namespace budaya {

// A control of the scene file that names one of the controller's actions; resolved once the
// controller has declared its actions.
struct ActionWiring {
  enum class Event { Click, Drag, Release };
  std::string where;  // for messages
  Node* node;
  Event event;
  std::string action;
  std::optional<int> argument;
};

// Builds the node tree of a scene file below a root, with every component and its assets.
class NodeBuilder {
 public:
  NodeBuilder(Services& services, AssetLibrary& assets,
              const std::map<std::string, const SoundClip*>& clips, Faults& faults)
      : services_(services), assets_(assets), clips_(clips), faults_(faults) {}

  void build(const nlohmann::json& nodes, Node& parent, const std::string& where);
  std::vector<ActionWiring>& wirings() { return wirings_; }

 private:
  void buildNode(const nlohmann::json& spec, Node& parent, const std::string& where);
  void image(const nlohmann::json& spec, Node& node, bool sized, const std::string& where);
  void text(const nlohmann::json& spec, Node& node, const std::string& where);
  void button(const nlohmann::json& spec, Node& node, const std::string& where);
  void drag(const nlohmann::json& spec, Node& node, const std::string& where);
  void scroll(const nlohmann::json& spec, Node& node, const std::string& where);
  void sound(const nlohmann::json& spec, Node& node, const std::string& where);
  void animator(const nlohmann::json& spec, Node& node, const std::string& where);

  Services& services_;
  AssetLibrary& assets_;
  const std::map<std::string, const SoundClip*>& clips_;
  Faults& faults_;
  std::vector<ActionWiring> wirings_;
  static constexpr int kMaxDepth = 64;
  int depth_ = 0;
};

}  // namespace budaya
