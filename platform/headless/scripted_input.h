#pragma once

#include "platform/input_source.h"
#include "platform/node.h"

namespace budaya {

// Input that a test or a script puts in for the next frame.
class ScriptedInput final : public InputSource {
 public:
  void press(Vec2 pixels) { next_.pointer.push_back({PointerEvent::Kind::Press, pixels}); }
  void move(Vec2 pixels) { next_.pointer.push_back({PointerEvent::Kind::Move, pixels}); }
  void release(Vec2 pixels) { next_.pointer.push_back({PointerEvent::Kind::Release, pixels}); }
  void back() { next_.back = true; }
  // A press and a release at the centre of the node on screen.
  void tap(const Node& node) {
    press(node.screenCentre());
    release(node.screenCentre());
  }

  InputFrame poll() override {
    InputFrame frame = std::move(next_);
    next_ = {};
    return frame;
  }

 private:
  InputFrame next_;
};

}  // namespace budaya
