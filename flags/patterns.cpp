#include "flags/patterns.h"

namespace budaya {

void pressPulse(Tweens& tweens, Node& node, PressPulse pulse) {
  const float s = pulse.scale, t = pulse.seconds, r = pulse.rest;
  tweens.add(node, TweenProperty::Scale, {s, s, 1}, t);
  tweens.add(node, TweenProperty::Scale, {r, r, 1}, t, t);
}

void popOut(Tweens& tweens, Node& node, float endZ) {
  tweens.add(node, TweenProperty::Scale, {1.2f, 1.2f, 1}, 0.5f, 1);
  tweens.add(node, TweenProperty::Scale, {0, 0, endZ}, 1, 1.5f);
}

}  // namespace budaya
