#include "platform/scene.h"

#include "platform/controller.h"
#include "platform/scroll_view.h"
#include "platform/state_animator.h"

namespace budaya {

namespace {
std::uint64_t nextSerial() {
  static std::uint64_t last = 0;
  return ++last;
}
}  // namespace

Scene::Scene(Services& s, std::string f, int n, std::string nm)
    : services(s),
      file(std::move(f)),
      number(n),
      name(std::move(nm)),
      serial(nextSerial()),
      routines(s.clock),
      tweens(s.clock),
      root_("root") {}

Scene::~Scene() {
  end();
}

void Scene::end() {
  routines.clear();
  tweens.clear();
  components.clear();
  controller.reset();
}

Node* Scene::findByTag(const std::string& tag) {
  Node* found = nullptr;
  root_.visit([&](Node& n) {
    if (!found && n.tag == tag) found = &n;
  });
  return found;
}

Node* Scene::findByName(const std::string& n) {
  if (auto it = fieldNodes.find(n); it != fieldNodes.end()) return it->second;
  Node* found = nullptr;
  root_.visit([&](Node& node) {
    if (!found && &node != &root_ && node.name == n) found = &node;
  });
  return found;
}

// Only animators of active nodes play; an inactive node's subtree is passed over whole.
static void animate(Node& n) {
  if (!n.active) return;
  if (n.animator) n.animator->update();
  for (const auto& c : n.children()) animate(*c);
}

void Scene::updateAnimators() {
  animate(root_);
}

// A list that is switched off does not glide on unseen, to be found elsewhere when it shows.
static void scroll(Node& n, bool active, double seconds) {
  active = active && n.active;
  if (n.scroll) {
    if (active)
      n.scroll->step(seconds);
    else
      n.scroll->stop();
  }
  for (const auto& c : n.children()) scroll(*c, active, seconds);
}

void Scene::updateScrolling(double seconds) {
  scroll(root_, true, seconds);
}

}  // namespace budaya
