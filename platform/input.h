#pragma once

#include <vector>

#include "platform/math.h"

namespace budaya {

class Node;
class Scene;

struct PointerEvent {
  enum class Kind { Press, Move, Release };
  Kind kind;
  Vec2 position;  // screen pixels, y up from the bottom-left
};

// Everything a back end read this frame.
struct InputFrame {
  std::vector<PointerEvent> pointer;
  bool back = false;
};

// The node that takes a touch at this point: the top-most active button, drag target or cover
// with a non-zero size on screen. Hit tests use the full transform of the node.
Node* hitTest(Scene& scene, Vec2 point);

// Turns pointer events into button clicks and drag events of one scene.
class InputRouter {
 public:
  void route(Scene& scene, const InputFrame& input);
  void reset();  // a new scene: nothing is held
  Vec2 pointer() const { return pointer_; }
  bool backPressed() const { return back_; }

 private:
  Vec2 pointer_;
  bool back_ = false;
  Node* pressed_ = nullptr;
  Node* dragged_ = nullptr;
};

}  // namespace budaya
