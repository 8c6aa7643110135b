#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/math.h"
#include "platform/tween.h"

namespace budaya {

class Node;

// Choreography kept as tables: each row is (delay, node, property and end value, duration), the
// nodes named by a scene's own enum so that its tables are constant data a reader can check row
// by row, and resolved to the scene's nodes only when a table is played.

// What a row does to its node: a property and the value it ends at.
struct Move {
  TweenProperty property;
  Vec3 to;
};
namespace moves {
constexpr Move scale(float x, float y, float z) {
  return {TweenProperty::Scale, {x, y, z}};
}
constexpr Move localX(float x) {
  return {TweenProperty::PositionX, {x, 0, 0}};
}
constexpr Move localY(float y) {
  return {TweenProperty::PositionY, {y, 0, 0}};
}
constexpr Move rotationZ(float degrees) {
  return {TweenProperty::Rotation, {degrees, 0, 0}};
}
}  // namespace moves

template <typename NodeId>
struct TimelineRow {
  float delay;  // seconds after the moment the table is played
  NodeId node;
  Move move;
  float duration;
};

// A timeline: its rows in table order, kept in parts that several timelines may share. All rows
// are made at the same moment, in order, so that a later row decides where two overlap.
template <typename NodeId>
struct Timeline {
  std::array<std::span<const TimelineRow<NodeId>>, 3> parts;
};

// One tween of an endless idle loop, and the loop.
template <typename NodeId>
struct LoopStep {
  NodeId node;
  Move move;
  float duration;
};
template <typename NodeId>
struct IdleLoop {
  std::span<const LoopStep<NodeId>> steps;
  float firstPassDelay;
};

// Makes every row of a timeline on the nodes `nodeOf` names (a node it has no answer for is
// skipped).
template <typename NodeId, typename NodeOf>
void play(Tweens& tweens, const Timeline<NodeId>& timeline, NodeOf nodeOf) {
  for (std::span<const TimelineRow<NodeId>> part : timeline.parts)
    for (const TimelineRow<NodeId>& r : part)
      if (Node* n = nodeOf(r.node)) tweens.add(*n, r.move.property, r.move.to, r.duration, r.delay);
}

// Starts an idle loop; nothing if one of its nodes is missing.
template <typename NodeId, typename NodeOf>
void play(Tweens& tweens, const IdleLoop<NodeId>& loop, NodeOf nodeOf) {
  std::vector<TweenStep> steps;
  steps.reserve(loop.steps.size());
  for (const LoopStep<NodeId>& s : loop.steps) {
    Node* n = nodeOf(s.node);
    if (!n) return;
    steps.push_back({n, s.move.property, s.move.to, s.duration});
  }
  tweens.addSequence(steps, loop.firstPassDelay, true);
}

}  // namespace budaya
