/*
 * Keeps an ordered list of scene recipes and makes a fresh scene from one on each build, looked up
 * by number or by name. Both lookups end in make(), which gives the scene a CodeController,
 * attaches it to the stage and only then runs the recipe, so a recipe gets a controller ready for
 * its steps. The free helpers add nodes and buttons to a scene, and EventLog turns reported events
 * into text lines in order of arrival.
 */
#include "tests/support/code_scene.h"

#include <stdexcept>

namespace budaya::testkit {

void CodeScenes::add(std::string name, SceneBuilder build) {
  entries_.push_back({std::move(name), std::move(build), true});
}

void CodeScenes::addUnlisted(std::string name, SceneBuilder build) {
  entries_.push_back({std::move(name), std::move(build), false});
}

int CodeScenes::sceneCount() const {
  int n = 0;
  for (const auto& e : entries_) n += e.listed ? 1 : 0;
  return n;
}

bool CodeScenes::hasNamed(const std::string& name) const {
  for (const auto& e : entries_)
    if (e.name == name) return true;
  return false;
}

std::unique_ptr<Scene> CodeScenes::build(int number, Services& services, Stage& stage) {
  int n = 0;
  for (const auto& e : entries_) {
    if (!e.listed) continue;
    if (n == number) return make(e, number, services, stage);
    ++n;
  }
  throw std::out_of_range("no scene number " + std::to_string(number));
}

std::unique_ptr<Scene> CodeScenes::build(const std::string& name, Services& services,
                                         Stage& stage) {
  int n = 0;
  for (const auto& e : entries_) {
    // n counts the listed entries already passed, so a listed scene gets the same number as in the
    // lookup by number, and an unlisted one gets -1. With A listed, B unlisted and C listed, C is
    // number 1. Of two equal names the first wins.
    if (e.name == name) return make(e, e.listed ? n : -1, services, stage);
    if (e.listed) ++n;
  }
  throw std::out_of_range("no scene named " + name);
}

std::unique_ptr<Scene> CodeScenes::make(const Entry& entry, int number, Services& services,
                                        Stage& stage) {
  auto scene = std::make_unique<Scene>(services, "code:" + entry.name, number, entry.name);
  auto controller = std::make_unique<CodeController>();
  CodeController& c = *controller;
  scene->controller = std::move(controller);
  scene->controllerClass = "CodeController";
  c.attach(stage, *scene);
  if (entry.build) entry.build(*scene, c);
  return scene;
}

CodeController& controllerOf(Scene& scene) {
  // The cast is unchecked: the scene must hold a CodeController, as those from make() do.
  return static_cast<CodeController&>(*scene.controller);
}

Node& addNode(Node& parent, std::string name, Vec2 size, Vec3 position) {
  Node& n = parent.addChild(std::make_unique<Node>(std::move(name)));
  n.size = size;
  n.position = position;
  return n;
}

Node& addButton(Node& parent, std::string name, Vec2 size, Vec3 position, int& clicks) {
  Node& n = addNode(parent, std::move(name), size, position);
  n.button = std::make_unique<PushButton>(n);
  // The counter is held by reference, so it must outlive the button.
  n.button->onClick = [&clicks] { ++clicks; };
  return n;
}

void EventLog::sceneCreated(int number, const std::string& name, const std::string&) {
  lines.push_back("scene " + std::to_string(number) + " " + name);
}
void EventLog::log(const std::string& line) {
  lines.push_back("log " + line);
}
void EventLog::trigger(const std::string& animator, const std::string& name) {
  lines.push_back("trigger " + animator + " " + name);
}
void EventLog::state(const std::string& animator, const std::string& name) {
  lines.push_back("state " + animator + " " + name);
}
void EventLog::quit() {
  lines.push_back("quit");
}

}  // namespace budaya::testkit
