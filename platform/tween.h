#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/clock.h"
#include "platform/math.h"

namespace budaya {

class Node;

enum class TweenProperty { Scale, Position, PositionX, PositionY, Rotation };

// One tween of a sequence, or one row of a timeline.
struct TweenStep {
  Node* node = nullptr;
  TweenProperty property = TweenProperty::Scale;
  Vec3 to;  // PositionX, PositionY and Rotation use x
  float duration = 0;
};

// The tweens of one scene. Each animates one property of one node from the value it has when
// the tween begins (after its delay) to its end value. Every live tween is applied each frame in
// creation order, so where two overlap the later-made one decides while both run.
class Tweens {
 public:
  explicit Tweens(const Clock& clock) : clock_(clock) {}

  void add(Node& node, TweenProperty property, Vec3 to, float duration, float delay = 0);
  // Plays the steps one after another. An endless sequence starts every pass from the values its
  // nodes had in its first pass; its delay applies to the first pass only.
  void addSequence(std::span<const TweenStep> steps, float delay, bool endless);

  // Applies every live tween at the clock's time and drops those that have ended.
  void update();
  void clear();
  std::size_t live() const { return singles_.size() + sequences_.size(); }

  // The one easing of the whole game.
  static float ease(float t);

 private:
  struct Active {
    Node* node;
    TweenProperty property;
    Vec3 from, to;
    float duration;
    bool started = false;
    void start();
    // Applies the tween at `now`, counted from `begin`; true once it has reached its end.
    bool apply(double begin, double now);
  };
  struct Single {
    std::uint64_t order;
    double begin;
    Active tween;
  };
  struct Sequence {
    std::uint64_t order;
    std::vector<Active> steps;
    bool endless;
    double passLength;
    std::size_t index = 0;
    double stepBegin;
    bool apply(double now);
  };

  const Clock& clock_;
  std::uint64_t nextOrder_ = 0;
  std::vector<Single> singles_;
  std::vector<Sequence> sequences_;
};

}  // namespace budaya
