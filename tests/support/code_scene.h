#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controller.h"
#include "platform/events.h"
#include "platform/game.h"
#include "platform/node.h"

namespace budaya::testkit {

// A scene controller whose steps are set by the test. It opens the controller's helpers
// (routines, waits, tweens, the stage) so that a test can use them as a scene would.
class CodeController final : public Controller {
 public:
  std::function<void(CodeController&)> created, started, everyFrame;

  void bind(Binder&) override {}
  void onCreate() override {
    if (created) created(*this);
  }
  void onStart() override {
    if (started) started(*this);
  }
  void onFrame() override {
    if (everyFrame) everyFrame(*this);
  }

  using Controller::loop;
  using Controller::nextFrame;
  using Controller::scene;
  using Controller::stage;
  using Controller::start;
  using Controller::tween;
  using Controller::wait;
};

// Fills a freshly made scene: its nodes and its controller's steps.
using SceneBuilder = std::function<void(Scene&, CodeController&)>;

// A scene list built in code. Scenes added with add() are numbered in order; those added with
// addUnlisted() can be loaded only by name.
class CodeScenes final : public SceneSource {
 public:
  void add(std::string name, SceneBuilder build = {});
  void addUnlisted(std::string name, SceneBuilder build = {});

  int sceneCount() const override;
  bool hasNamed(const std::string& name) const override;
  std::unique_ptr<Scene> build(int number, Services& services, Stage& stage) override;
  std::unique_ptr<Scene> build(const std::string& name, Services& services, Stage& stage) override;

 private:
  struct Entry {
    std::string name;
    SceneBuilder build;
    bool listed;
  };
  std::unique_ptr<Scene> make(const Entry& entry, int number, Services& services, Stage& stage);
  std::vector<Entry> entries_;
};

// The controller of the running scene.
CodeController& controllerOf(Scene& scene);

// A child node with a rectangle of `size` layout units, its pivot at `position`.
Node& addNode(Node& parent, std::string name, Vec2 size = {}, Vec3 position = {});
// A child node carrying a button that counts its clicks into `clicks`.
Node& addButton(Node& parent, std::string name, Vec2 size, Vec3 position, int& clicks);

// Everything the game reported, one line each: "scene 0 Menu", "trigger door Open",
// "state door Opening", "quit", "log text".
class EventLog final : public GameEvents {
 public:
  std::vector<std::string> lines;

  void sceneCreated(int number, const std::string& name, const std::string&) override;
  void log(const std::string& line) override;
  void trigger(const std::string& animator, const std::string& name) override;
  void state(const std::string& animator, const std::string& name) override;
  void quit() override;
};

}  // namespace budaya::testkit
