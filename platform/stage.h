#pragma once

#include <string>

#include "platform/math.h"

namespace budaya {

// What a scene controller may ask of the running game.
class Stage {
 public:
  virtual ~Stage() = default;
  virtual double time() const = 0;
  virtual double deltaTime() const = 0;      // seconds since the previous frame
  virtual bool backPressed() const = 0;      // the Back key (Escape) went down this frame
  virtual Vec2 pointerPosition() const = 0;  // screen pixels, y up from the bottom-left
  // A uniform integer in [low, high); low when the range is empty.
  virtual int randomRange(int low, int high) = 0;
  virtual void log(const std::string& line) = 0;
  // Whether the scene list has a scene of that number.
  virtual bool hasScene(int number) const = 0;
  // Takes effect at the end of the frame; the first request of a frame wins.
  virtual void loadScene(int number) = 0;
  virtual void loadScene(const std::string& name) = 0;
  virtual void quit() = 0;
};

// A stage that nothing drives: for building scenes to check them, before any of them runs.
class IdleStage final : public Stage {
 public:
  double time() const override { return 0; }
  double deltaTime() const override { return 0; }
  bool backPressed() const override { return false; }
  Vec2 pointerPosition() const override { return {}; }
  int randomRange(int low, int) override { return low; }
  void log(const std::string&) override {}
  bool hasScene(int) const override { return false; }
  void loadScene(int) override {}
  void loadScene(const std::string&) override {}
  void quit() override {}
};

}  // namespace budaya
