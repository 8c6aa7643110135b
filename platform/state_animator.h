#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/services.h"

namespace budaya {

class Node;

// One animated property of a state: keyframes (time, value) interpolated linearly. Cover, whether
// the node takes every touch beneath it, is yes or no: each key holds until the next one.
struct AnimTrack {
  enum class Property { Alpha, Scale, Position, Rotation, Cover };
  Property property = Property::Alpha;
  struct Key {
    float time = 0;
    Vec3 value;  // Alpha and Rotation use x; Cover too, 1 for yes and 0 for no
  };
  std::vector<Key> keys;  // sorted by time
};

struct AnimState {
  std::string name;
  float duration = 0;
  bool loop = false;
  std::string next;  // the state that follows when a non-looping state ends (empty: hold)
  std::vector<AnimTrack> tracks;
};

// A named-state animation player driving its node. While disabled it does not touch the node;
// enabling it again starts its default state over, as a fresh player would.
class StateAnimator {
 public:
  StateAnimator(Node& node, Services& services) : node_(node), services_(services) {}
  Node& node() const { return node_; }                    // the node it drives
  const Clock& clock() const { return services_.clock; }  // the game time it plays by

  std::string name;  // the name in traces
  std::vector<AnimState> states;
  std::map<std::string, std::string> triggers;  // trigger name -> state name
  std::string defaultState;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  void setTrigger(const std::string& trigger);
  // Plays a state from its beginning. Unknown names do nothing.
  void play(const std::string& state);
  const AnimState* current() const { return current_; }
  const AnimState* find(const std::string& state) const;

  // Called by the frame loop after the tweens.
  void update();
  // Starts the default state without reporting it: the state a scene opens in.
  void begin();

 private:
  void enter(const AnimState* state);
  void apply(const AnimState& state, float t);
  Node& node_;
  Services& services_;
  bool enabled_ = true;
  const AnimState* current_ = nullptr;
  double startedAt_ = 0;
};

}  // namespace budaya
