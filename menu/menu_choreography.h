#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/math.h"
#include "platform/tween.h"

namespace budaya::menu {

// The menu's nodes that its timelines move, named as the rows name them.
enum class MenuNode : std::uint8_t {
  MenuMain,
  Title,
  ButtonBelajar,
  ButtonBermain,
  MusicButton,
  StoryButton,
  FreeAdsButton,
  BelajarTitle,
  BelajarBack,
  Topic0,
  Topic1,
  Topic2,
  Topic3,
  BermainTitle,
  BermainBack,
  Game0,
  Game1,
  Game2,
  PopupStory,
  FreeAdsPanel,
  ExitPlane,
};

// What a row does to its node: a property and the value it ends at.
struct Move {
  TweenProperty property;
  Vec3 to;
};
constexpr Move scale(float x, float y, float z) {
  return {TweenProperty::Scale, {x, y, z}};
}
constexpr Move localY(float y) {
  return {TweenProperty::PositionY, {y, 0, 0}};
}
constexpr Move rotationZ(float degrees) {
  return {TweenProperty::Rotation, {degrees, 0, 0}};
}

// One row of a timeline table: delay (seconds after the moment the table is played), node,
// property and end value, duration.
struct Row {
  float delay;
  MenuNode node;
  Move move;
  float duration;
};

// A timeline: its rows in table order, kept in parts that several timelines share. All rows are
// made at the same moment, in order, so that a later row decides where two overlap.
struct Timeline {
  std::array<std::span<const Row>, 3> parts;
};

// One tween of an endless idle loop.
struct LoopStep {
  MenuNode node;
  Move move;
  float duration;
};
struct IdleLoop {
  std::span<const LoopStep> steps;
  float firstPassDelay;
};

namespace timelines {
extern const Timeline hiding;             // at creation, for a submenu reopening
extern const Timeline entrance;           // the start step, every opening
extern const Timeline learningReopening;  // the start step, back from the learning scene
extern const Timeline playReopening;      // the start step, back from a game
extern const Timeline learningOpening;    // the learning button
extern const Timeline playOpening;        // the play button
extern const Timeline learningClosing;    // the learning submenu's back button, or Back
extern const Timeline playClosing;        // the play submenu's back button, or Back

extern const Timeline storyOfferOpens;
extern const Timeline storyOfferCloses;
extern const Timeline freeAdsOpens;  // the open panel rests at 1.2
extern const Timeline freeAdsCloses;
extern const Timeline exitPanelOpens;
extern const Timeline exitPanelCloses;  // gone 1.6 s after the press

extern const std::array<IdleLoop, 3> idleLoops;  // the title pulse and the two buttons rocking
}  // namespace timelines

// Makes every row of a timeline, or starts an idle loop, on the nodes `nodeOf` names (a node it
// has no answer for is skipped).
template <typename NodeOf>
void play(Tweens& tweens, const Timeline& timeline, NodeOf nodeOf) {
  for (std::span<const Row> part : timeline.parts)
    for (const Row& r : part)
      if (Node* n = nodeOf(r.node)) tweens.add(*n, r.move.property, r.move.to, r.duration, r.delay);
}

template <typename NodeOf>
void play(Tweens& tweens, const IdleLoop& loop, NodeOf nodeOf) {
  std::array<TweenStep, 4> steps{};
  std::size_t count = 0;
  for (const LoopStep& s : loop.steps) {
    Node* n = nodeOf(s.node);
    if (!n || count == steps.size()) return;
    steps[count++] = {n, s.move.property, s.move.to, s.duration};
  }
  tweens.addSequence(std::span(steps.data(), count), loop.firstPassDelay, true);
}

}  // namespace budaya::menu
