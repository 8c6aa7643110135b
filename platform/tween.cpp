#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/node.h"

namespace budaya {

namespace {

Vec3 read(const Node& n, TweenProperty p) {
  switch (p) {
    case TweenProperty::Scale:
      return n.scale;
    case TweenProperty::Position:
      return n.position;
    case TweenProperty::PositionX:
      return {n.position.x, 0, 0};
    case TweenProperty::PositionY:
      return {n.position.y, 0, 0};
    case TweenProperty::Rotation:
      return {n.rotation, 0, 0};
  }
  return {};
}

void write(Node& n, TweenProperty p, Vec3 v) {
  switch (p) {
    case TweenProperty::Scale:
      n.scale = v;
      break;
    case TweenProperty::Position:
      n.position = v;
      break;
    case TweenProperty::PositionX:
      n.position.x = v.x;
      break;
    case TweenProperty::PositionY:
      n.position.y = v.x;
      break;
    case TweenProperty::Rotation:
      n.rotation = v.x;
      break;
  }
}

Vec3 lerp(Vec3 a, Vec3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

float Tweens::ease(float t) {
  return 1 - (1 - t) * (1 - t);
}  // ease-out quadratic

// Captures the value the tween starts from: the node's value when it first applies.
void Tweens::Active::start() {
  from = read(*node, property);
  if (property == TweenProperty::Rotation) {
    // Turn the short way: start from the angle that lies within half a turn of the end.
    const float turn = std::remainder(from.x - to.x, 360.0f);
    from.x = to.x + turn;
  }
  started = true;
}

inline bool Tweens::Active::apply(double begin, double now) {
  if (!started) [[unlikely]]
    start();
  const double elapsed = now - begin;
  if (duration <= 0 || elapsed >= duration - kTimeTolerance) [[unlikely]] {
    write(*node, property, to);
    return true;
  }
  const float t = ease(static_cast<float>(elapsed / duration));
  // Only the floats the property covers: this runs for every live tween in every frame.
  switch (property) {
    case TweenProperty::Scale:
      node->scale = lerp(from, to, t);
      break;
    case TweenProperty::Position:
      node->position = lerp(from, to, t);
      break;
    case TweenProperty::PositionX:
      node->position.x = from.x + (to.x - from.x) * t;
      break;
    case TweenProperty::PositionY:
      node->position.y = from.x + (to.x - from.x) * t;
      break;
    case TweenProperty::Rotation:
      node->rotation = from.x + (to.x - from.x) * t;
      break;
  }
  return false;
}

// A duration too short for the clock to tell apart from none is none.
static float usable(float duration) {
  return duration >= kTimeTolerance ? duration : 0.0f;
}

void Tweens::add(Node& node, TweenProperty property, Vec3 to, float duration, float delay) {
  singles_.push_back({nextOrder_++, clock_.time + std::max(0.0f, delay),
                      Active{&node, property, {}, to, usable(duration)}});
}

void Tweens::addSequence(std::span<const TweenStep> steps, float delay, bool endless) {
  if (steps.empty()) return;
  Sequence s{nextOrder_++, {}, endless, 0, 0, clock_.time + std::max(0.0f, delay)};
  s.steps.reserve(steps.size());
  for (const auto& st : steps) {
    if (!st.node) continue;
    s.steps.push_back(Active{st.node, st.property, {}, st.to, usable(st.duration)});
    s.passLength += s.steps.back().duration;
  }
  if (s.steps.empty()) return;
  // A pass that takes no time cannot repeat forever.
  if (s.passLength < kTimeTolerance) s.endless = false;
  sequences_.push_back(std::move(s));
}

bool Tweens::Sequence::apply(double now) {
  while (now >= stepBegin - kTimeTolerance) {
    Active& step = steps[index];
    if (!step.apply(stepBegin, now)) return false;
    stepBegin += step.duration;
    if (++index < steps.size()) continue;
    if (!endless) return true;
    index = 0;
    // After a long stall, skip whole passes rather than replaying each one.
    const double behind = now - stepBegin;
    if (behind > passLength) stepBegin += std::floor(behind / passLength) * passLength;
  }
  return false;
}

void Tweens::update() {
  const double now = clock_.time;
  bool ended = false;
  // Both lists are in creation order; walk them as one: the singles made before the next
  // sequence, then that sequence.
  std::size_t i = 0;
  const std::size_t singles = singles_.size();
  for (std::size_t j = 0; j <= sequences_.size(); ++j) {
    const bool last = j == sequences_.size();
    const std::uint64_t until = last ? UINT64_MAX : sequences_[j].order;
    for (; i < singles && singles_[i].order < until; ++i) {
      Single& s = singles_[i];
      if (now < s.begin - kTimeTolerance) continue;
      if (s.tween.apply(s.begin, now)) [[unlikely]] {
        s.tween.node = nullptr;
        ended = true;
      }
    }
    if (last) break;
    Sequence& s = sequences_[j];
    if (s.apply(now)) {
      s.steps.clear();
      ended = true;
    }
  }
  if (!ended) return;
  std::erase_if(singles_, [](const Single& s) { return s.tween.node == nullptr; });
  std::erase_if(sequences_, [](const Sequence& s) { return s.steps.empty(); });
}

void Tweens::clear() {
  singles_.clear();
  sequences_.clear();
}

}  // namespace budaya
