/*
 * Plays one named state at a time by writing the values of its tracks into the node. Starting a
 * state notes the clock's time and applies its first instant at once; update() then takes the
 * state's age from the clock, follows the chain of next states as far as that age reaches, and
 * applies the one it arrives at. The current state is a pointer into `states`, so that vector must
 * not be altered while one is current.
 */
#include "platform/state_animator.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "platform/node.h"

namespace budaya {

const AnimState* StateAnimator::find(const std::string& state) const {
  for (const auto& s : states)
    if (s.name == state) return &s;
  return nullptr;
}

void StateAnimator::enter(const AnimState* state) {
  current_ = state;
  startedAt_ = services_.clock.time;
  // A state entered while disabled is only remembered; enabling replaces it with the default one.
  if (state && enabled_) apply(*state, 0);
}

void StateAnimator::begin() {
  enter(find(defaultState));
}

void StateAnimator::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (enabled_) begin();
}

void StateAnimator::setTrigger(const std::string& trigger) {
  if (services_.events) services_.events->trigger(name, trigger);
  auto it = triggers.find(trigger);
  if (it != triggers.end()) play(it->second);
}

void StateAnimator::play(const std::string& state) {
  const AnimState* s = find(state);
  if (!s) return;
  if (services_.events) services_.events->state(name, s->name);
  enter(s);
}

void StateAnimator::update() {
  if (!enabled_) return;
  // States that end at once may lead into each other: each of those is passed at most once a
  // frame. States that take time hand over where they ended, not where the frame noticed it.
  std::size_t instant = 0;
  while (current_) {
    const AnimState& s = *current_;
    const float t = static_cast<float>(services_.clock.time - startedAt_);
    if (s.loop && s.duration > 0) return apply(s, std::fmod(t, s.duration));
    if (t < s.duration) return apply(s, t);
    const AnimState* next = s.next.empty() ? nullptr : find(s.next);
    // Holds the end values when no other state follows. The count stops a ring of zero-length
    // states from spinning here forever.
    if (!next || next == &s || (s.duration <= 0 && ++instant > states.size()))
      return apply(s, s.duration);
    // A 0.5 s state begun at 10 and seen at 10.6 hands over at 10.5, so the next is applied at
    // 0.1.
    startedAt_ += s.duration;
    current_ = next;
  }
}

namespace {

// The last key at or before t; a key that falls on a frame counts in that frame.
Vec3 step(const AnimTrack& track, float t) {
  const auto& k = track.keys;
  auto after = std::upper_bound(k.begin(), k.end(), t + static_cast<float>(kTimeTolerance),
                                [](float v, const AnimTrack::Key& key) { return v < key.time; });
  return after == k.begin() ? k.front().value : (after - 1)->value;
}

// Needs at least one key, which apply() ensures.
Vec3 sample(const AnimTrack& track, float t) {
  const auto& k = track.keys;
  if (t <= k.front().time) return k.front().value;
  if (t >= k.back().time) return k.back().value;
  // Here t lies strictly between the first and last key times, so both neighbours exist. Keys of
  // 10 at 0 s and 20 at 2 s give 12.5 at 0.5 s.
  auto hi = std::upper_bound(k.begin(), k.end(), t,
                             [](float v, const AnimTrack::Key& key) { return v < key.time; });
  auto lo = hi - 1;
  const float span = hi->time - lo->time;
  const float u = span > 0 ? (t - lo->time) / span : 1;
  return {lo->value.x + (hi->value.x - lo->value.x) * u,
          lo->value.y + (hi->value.y - lo->value.y) * u,
          lo->value.z + (hi->value.z - lo->value.z) * u};
}

}  // namespace

void StateAnimator::apply(const AnimState& state, float t) {
  for (const auto& track : state.tracks) {
    if (track.keys.empty()) continue;
    if (track.property == AnimTrack::Property::Cover) {
      node_.cover = step(track, t).x != 0;
      continue;
    }
    const Vec3 v = sample(track, t);
    switch (track.property) {
      case AnimTrack::Property::Alpha:
        node_.alpha = v.x;
        break;
      case AnimTrack::Property::Scale:
        node_.scale = v;
        break;
      case AnimTrack::Property::Position:
        node_.position = v;
        break;
      case AnimTrack::Property::Rotation:
        node_.rotation = v.x;
        break;
      // Handled before the switch, since blending would give values between yes and no.
      case AnimTrack::Property::Cover:
        break;
    }
  }
}

}  // namespace budaya
