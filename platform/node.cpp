/*
 * Places nodes on screen and works out their visibility and opacity by walking the parent links up
 * to the root. Nothing is cached, so a changed field on a node or an ancestor counts from the next
 * query. The position setters run the same maps backwards.
 */
#include "platform/node.h"

#include "platform/scroll_view.h"
#include "platform/sound_player.h"
#include "platform/state_animator.h"

namespace budaya {

void ImageView::setNativeSize() {
  if (picture_) node_.size = {picture_->width, picture_->height};
}

ImageView& PushButton::image() {
  if (!node_.image) node_.image = std::make_unique<ImageView>(node_);
  return *node_.image;
}

Node::Node(std::string n) : name(std::move(n)) {}
// Defined here, where the types the header only forward-declares are complete, as unique_ptr needs
// to delete them.
Node::~Node() = default;

Node& Node::addChild(std::unique_ptr<Node> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  return *children_.back();
}

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->active) return false;
  return true;
}

float Node::worldAlpha() const {
  float a = 1;
  for (const Node* n = this; n; n = n->parent_) a *= n->alpha;
  return a;
}

Affine Node::localMatrix() const {
  // The rightmost map applies first: with scale 2, rotation 90 and position (10, 0), the point (1,
  // 0) goes to (2, 0), then (0, 2), then (10, 2).
  return Affine::translate(position.x, position.y) * Affine::rotate(rotation) *
         Affine::scale(scale.x, scale.y);
}

Affine Node::worldMatrix() const {
  Affine m = localMatrix();
  for (const Node* n = parent_; n; n = n->parent_) m = n->localMatrix() * m;
  return m;
}

Vec2 Node::screenPosition() const {
  return worldMatrix().apply({0, 0});
}

Vec2 Node::screenCentre() const {
  return worldMatrix().apply({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y});
}

void Node::setScreenPosition(Vec2 pixels) {
  // A root's position is already in screen pixels.
  if (!parent_) {
    position.x = pixels.x;
    position.y = pixels.y;
    return;
  }
  auto inv = parent_->worldMatrix().inverse();
  if (!inv) return;  // a collapsed parent has no point to map back to
  const Vec2 local = inv->apply(pixels);
  position.x = local.x;
  position.y = local.y;
}

// Local position of the anchor point, measured from the parent's pivot.
Box Node::rect() const {
  const float left = -pivot.x * size.x, bottom = -pivot.y * size.y;
  return {left, bottom, left + size.x, bottom + size.y};
}

// For a parent 200 wide with pivot x 0.5, an anchor x of 1 gives 100.
Vec2 Node::anchorOffset() const {
  if (!parent_) return {};
  return {(anchor.x - parent_->pivot.x) * parent_->size.x,
          (anchor.y - parent_->pivot.y) * parent_->size.y};
}

Vec2 Node::anchoredPosition() const {
  const Vec2 o = anchorOffset();
  return {position.x - o.x, position.y - o.y};
}

void Node::setAnchoredPosition(Vec2 p) {
  const Vec2 o = anchorOffset();
  position.x = p.x + o.x;
  position.y = p.y + o.y;
}

}  // namespace budaya
