#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <variant>

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/stage.h"

namespace budaya {

// Builds the scenes of the scene list: by number (their place in the list) or by name.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  virtual int sceneCount() const = 0;
  // Whether the list has a scene at that number; a number it keeps for one not built has none.
  virtual bool hasNumbered(int number) const { return number >= 0 && number < sceneCount(); }
  virtual bool hasNamed(const std::string& name) const = 0;
  // The scene's nodes and its bound controller, attached to the stage; nothing has run yet.
  virtual std::unique_ptr<Scene> build(int number, Services& services, Stage& stage) = 0;
  virtual std::unique_ptr<Scene> build(const std::string& name, Services& services,
                                       Stage& stage) = 0;
};

// The running game: the scene manager and the frame loop, the same for every back end.
class Game final : public Stage {
 public:
  Game(SceneSource& scenes, AudioDevice& audio, GameEvents& events, std::uint32_t seed);
  ~Game() override;

  // Loads scene 0: its creation step, then its start step.
  void launch();
  // One frame: advance the clock, glide flinging lists, route input, the controller's step,
  // routines, tweens and animators, then a requested scene load.
  void frame(double delta, const InputFrame& input);
  bool quitting() const { return quitting_; }

  Scene& scene() { return *scene_; }
  const Clock& clock() const { return services_.clock; }
  // Where layout units land on screen: the root's transform and rectangle.
  void setScreen(float widthPixels, float heightPixels);
  Vec2 screenSize() const { return screen_; }

  // Stage
  double time() const override { return services_.clock.time; }
  double deltaTime() const override { return services_.clock.delta; }
  bool backPressed() const override { return router_.backPressed(); }
  Vec2 pointerPosition() const override { return router_.pointer(); }
  int randomRange(int low, int high) override;
  void log(const std::string& line) override;
  bool hasScene(int number) const override { return scenes_.hasNumbered(number); }
  void loadScene(int number) override;
  void loadScene(const std::string& name) override;
  void quit() override;

 private:
  void load(const std::variant<int, std::string>& target);
  void placeRoot();

  SceneSource& scenes_;
  GameEvents& events_;
  Services services_;
  std::mt19937 random_;
  InputRouter router_;
  std::unique_ptr<Scene> scene_;
  std::optional<std::variant<int, std::string>> pending_;
  bool quitting_ = false;
  Vec2 screen_{1920, 1080};
};

}  // namespace budaya
