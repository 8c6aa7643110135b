#include "platform/input.h"

#include "platform/node.h"
#include "platform/scene.h"
#include "platform/sound_player.h"

namespace budaya {

namespace {

bool contains(const Node& n, Vec2 point) {
  if (n.size.x <= 0 || n.size.y <= 0) return false;
  auto inv = n.worldMatrix().inverse();
  if (!inv) return false;
  const Vec2 p = inv->apply(point);
  const float left = -n.pivot.x * n.size.x, bottom = -n.pivot.y * n.size.y;
  return p.x >= left && p.x <= left + n.size.x && p.y >= bottom && p.y <= bottom + n.size.y;
}

// Children are drawn over their parents and later siblings over earlier ones.
void topmost(Node& n, Vec2 point, Node*& found) {
  if (!n.active) return;
  if ((n.button || n.drag || n.cover) && contains(n, point)) found = &n;
  for (const auto& c : n.children()) topmost(*c, point, found);
}

}  // namespace

Node* hitTest(Scene& scene, Vec2 point) {
  Node* found = nullptr;
  topmost(scene.root(), point, found);
  return found;
}

void InputRouter::reset() {
  pressed_ = dragged_ = nullptr;
  back_ = false;
}

void InputRouter::route(Scene& scene, const InputFrame& input) {
  back_ = input.back;
  for (const PointerEvent& e : input.pointer) {
    pointer_ = e.position;
    switch (e.kind) {
      case PointerEvent::Kind::Press: {
        pressed_ = hitTest(scene, e.position);
        dragged_ = pressed_ && pressed_->drag ? pressed_ : nullptr;
        break;
      }
      case PointerEvent::Kind::Move:
        if (dragged_ && dragged_->drag->onDrag) dragged_->drag->onDrag();
        break;
      case PointerEvent::Kind::Release: {
        Node* pressed = pressed_;
        Node* dragged = dragged_;
        pressed_ = dragged_ = nullptr;
        if (dragged && dragged->drag->onRelease) dragged->drag->onRelease();
        if (!pressed || !pressed->button || hitTest(scene, e.position) != pressed) break;
        // The hit test above takes only active nodes, so an inactive button never gets here.
        PushButton& b = *pressed->button;
        if (!b.interactable) break;
        if (b.clickSound && pressed->sound) pressed->sound->playOneShot(*b.clickSound);
        // A copy: the action may rewire its own button.
        if (auto act = b.onClick) act();
        break;
      }
    }
  }
}

}  // namespace budaya
