#pragma once

#include <span>

#include "platform/binder.h"
#include "platform/scene.h"
#include "platform/stage.h"

namespace budaya {

// The logic of one scene. The game calls bind when the scene is built, then onCreate and onStart
// before the first frame, then onFrame every frame. Taps reach it as calls of its actions.
//
// Timed routines are member coroutines (`Routine Foo(float time)`). Their parameters live in the
// coroutine's frame only when taken by value: take them by value, never by reference, and never
// make a routine from a capturing lambda, whose captures are gone after its first wait.
class Controller {
 public:
  virtual ~Controller() = default;
  virtual void bind(Binder& binder) = 0;
  virtual void onCreate() {}
  virtual void onStart() {}
  virtual void onFrame() {}

  void attach(Stage& stage, Scene& scene) {
    stage_ = &stage;
    scene_ = &scene;
  }

 protected:
  Stage& stage() const { return *stage_; }
  Scene& scene() const { return *scene_; }

  void start(Routine routine) { scene_->routines.start(std::move(routine)); }
  Scheduler::Wait wait(double seconds) { return scene_->routines.seconds(seconds); }
  Scheduler::Wait nextFrame() { return scene_->routines.nextFrame(); }
  Scheduler::Wait waitFor(const SoundClip* clip) { return wait(clip ? clip->length : 0); }

  void tween(Node& node, TweenProperty property, Vec3 to, float duration, float delay = 0) {
    scene_->tweens.add(node, property, to, duration, delay);
  }
  void tweenScale(Node& node, Vec3 to, float duration, float delay = 0) {
    tween(node, TweenProperty::Scale, to, duration, delay);
  }
  void tweenLocalX(Node& node, float x, float duration, float delay = 0) {
    tween(node, TweenProperty::PositionX, {x, 0, 0}, duration, delay);
  }
  void tweenLocalY(Node& node, float y, float duration, float delay = 0) {
    tween(node, TweenProperty::PositionY, {y, 0, 0}, duration, delay);
  }
  void tweenPosition(Node& node, Vec3 to, float duration, float delay = 0) {
    tween(node, TweenProperty::Position, to, duration, delay);
  }
  void tweenRotation(Node& node, float z, float duration, float delay = 0) {
    tween(node, TweenProperty::Rotation, {z, 0, 0}, duration, delay);
  }
  void loop(std::span<const TweenStep> steps, float delay = 0) {
    scene_->tweens.addSequence(steps, delay, true);
  }

 private:
  Stage* stage_ = nullptr;
  Scene* scene_ = nullptr;
};

}  // namespace budaya
