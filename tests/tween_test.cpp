// Tweens: where they start from, where they end, and who wins when they overlap.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/tween.h"

namespace budaya {
namespace {

constexpr double kFps = 60;

// The tweens of one scene on a clock that the test moves frame by frame.
class TweenTest : public ::testing::Test {
 protected:
  // One frame at `time`, as the frame loop runs it.
  void frameAt(double time) {
    clock.time = time;
    ++clock.frame;
    tweens.update();
  }
  // Every frame of the 60 fps grid up to and including `time`.
  void runTo(double time) {
    for (long k = std::lround(clock.time * kFps) + 1; k <= std::lround(time * kFps); ++k)
      frameAt(k / kFps);
  }
  static float ease(double t) { return Tweens::ease(static_cast<float>(t)); }

  Clock clock;
  Tweens tweens{clock};
  Node node{"node"};
};

// Each property begins from the value the node has once the delay is over, not from the value
// it had when the tween was made, and lands exactly on its end value.
struct PropertyCase {
  std::string name;
  TweenProperty property;
  Vec3 to;
  std::function<void(Node&, float)> set;  // what the node holds, in the property's terms
  std::function<float(const Node&)> get;
  std::function<float(const Node&)> untouched;  // a value the tween must leave alone
};

class TweenProperties : public TweenTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(TweenProperties, BeginsAfterItsDelayFromTheValueThenAndEndsExactly) {
  const PropertyCase& c = GetParam();
  c.set(node, 1);
  node.position.z = 7;
  const float untouchedBefore = c.untouched(node);
  tweens.add(node, c.property, c.to, /*duration=*/2, /*delay=*/1);
  runTo(0.5);
  EXPECT_EQ(c.get(node), 1) << "moved during its delay";
  c.set(node, 5);  // changed while the tween waits
  runTo(1.0);
  EXPECT_FLOAT_EQ(c.get(node), 5);
  runTo(2.0);
  EXPECT_FLOAT_EQ(c.get(node), 5 + (c.to.x - 5) * ease(0.5));
  runTo(3.0 - 1 / kFps);
  EXPECT_NE(c.get(node), c.to.x);
  runTo(3.0);
  EXPECT_EQ(c.get(node), c.to.x);
  EXPECT_EQ(c.untouched(node), untouchedBefore);
  EXPECT_EQ(tweens.live(), 0u);
  runTo(4.0);
  EXPECT_EQ(c.get(node), c.to.x);
}

void PrintTo(const PropertyCase& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Properties, TweenProperties,
    ::testing::Values(PropertyCase{"Scale",
                                   TweenProperty::Scale,
                                   {2, 2, 2},
                                   [](Node& n, float v) {
                                     n.scale = {v, v, v};
                                   },
                                   [](const Node& n) { return n.scale.y; },
                                   [](const Node& n) { return n.position.x; }},
                      PropertyCase{"Position",
                                   TweenProperty::Position,
                                   {40, 40, 7},
                                   [](Node& n, float v) {
                                     n.position = {v, v, 7};
                                   },
                                   [](const Node& n) { return n.position.y; },
                                   [](const Node& n) { return n.position.z; }},
                      PropertyCase{"PositionX",
                                   TweenProperty::PositionX,
                                   {-30, 0, 0},
                                   [](Node& n, float v) { n.position.x = v; },
                                   [](const Node& n) { return n.position.x; },
                                   [](const Node& n) { return n.position.y + 100 * n.position.z; }},
                      PropertyCase{"PositionY",
                                   TweenProperty::PositionY,
                                   {25, 0, 0},
                                   [](Node& n, float v) { n.position.y = v; },
                                   [](const Node& n) { return n.position.y; },
                                   [](const Node& n) { return n.position.x + 100 * n.position.z; }},
                      PropertyCase{"Rotation",
                                   TweenProperty::Rotation,
                                   {90, 0, 0},
                                   [](Node& n, float v) { n.rotation = v; },
                                   [](const Node& n) { return n.rotation; },
                                   [](const Node& n) { return n.scale.x; }}),
    [](const auto& info) { return info.param.name; });

// Durations that the 60 fps grid does not hit exactly still end on the end value.
TEST_F(TweenTest, EndsExactlyOnItsEndValueWhateverTheFrameGrid) {
  for (const float duration : {0.25f, 0.3f, 0.7f, 1.0f / 3, 2.05f}) {
    SCOPED_TRACE(duration);
    node.position.x = 0;
    tweens.add(node, TweenProperty::PositionX, {123.456f, 0, 0}, duration);
    runTo(clock.time + duration + 1 / kFps);
    EXPECT_EQ(node.position.x, 123.456f);
    EXPECT_EQ(tweens.live(), 0u);
  }
}

TEST_F(TweenTest, ZeroDurationJumpsWhenItBegins) {
  tweens.add(node, TweenProperty::PositionX, {5, 0, 0}, 0);
  tweens.add(node, TweenProperty::PositionY, {9, 0, 0}, 0, /*delay=*/0.5f);
  runTo(1 / kFps);
  EXPECT_EQ(node.position.x, 5);
  EXPECT_EQ(node.position.y, 0);
  EXPECT_EQ(tweens.live(), 1u);
  runTo(0.5);
  EXPECT_EQ(node.position.y, 9);
  EXPECT_EQ(tweens.live(), 0u);
}

TEST_F(TweenTest, TheLaterMadeOfTwoOverlappingTweensDecidesWhileBothRun) {
  tweens.add(node, TweenProperty::PositionX, {100, 0, 0}, 2);  // earlier: 0 -> 100 over 0..2
  runTo(0.5 - 1 / kFps);
  // The later one is made during the frame at 0.5, as a tap's action would make it.
  clock.time = 0.5;
  ++clock.frame;
  tweens.add(node, TweenProperty::PositionX, {-100, 0, 0}, 1);  // later: -> -100 over 0.5..1.5
  tweens.update();
  const float whenSecondBegins = node.position.x;
  EXPECT_FLOAT_EQ(whenSecondBegins, 100 * ease(0.25));
  runTo(1.0);
  EXPECT_FLOAT_EQ(node.position.x, whenSecondBegins + (-100 - whenSecondBegins) * ease(0.5));
  runTo(1.5);
  EXPECT_EQ(node.position.x, -100);
  runTo(1.75);  // the earlier one writes again, on its own curve
  EXPECT_FLOAT_EQ(node.position.x, 100 * ease(0.875));
  runTo(2.0);
  EXPECT_EQ(node.position.x, 100);
}

// Singles and sequences are applied together in the order they were made: the one made last
// writes last, whichever kind it is.
TEST_F(TweenTest, SinglesAndSequencesApplyInCreationOrder) {
  struct Case {
    const char* name;
    std::vector<char> made;  // 's' a single to 10, 'q' a sequence to 20, in this order
    float expected;
  };
  const Case cases[] = {
      {"single then sequence", {'s', 'q'}, 20},
      {"sequence then single", {'q', 's'}, 10},
      {"single, sequence, single", {'s', 'q', 's'}, 10},
      {"sequence, single, sequence", {'q', 's', 'q'}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clock clock;
    Tweens tweens(clock);
    Node n("n");
    const TweenStep step{&n, TweenProperty::PositionX, {20, 0, 0}, 0};
    for (char kind : c.made) {
      if (kind == 's') tweens.add(n, TweenProperty::PositionX, {10, 0, 0}, 0);
      if (kind == 'q') tweens.addSequence({&step, 1}, 0, false);
    }
    clock.time = 0.1;
    ++clock.frame;
    tweens.update();
    EXPECT_EQ(n.position.x, c.expected);
  }
}

// The game's breathing pulse: 1 -> 0.8 over 3 s -> 1.2 over 3 s, forever, after a 1 s delay.
class Pulse : public TweenTest {
 protected:
  void SetUp() override {
    const TweenStep steps[] = {{&node, TweenProperty::Scale, {0.8f, 0.8f, 1}, 3},
                               {&node, TweenProperty::Scale, {1.2f, 1.2f, 1}, 3}};
    tweens.addSequence(steps, /*delay=*/1, /*endless=*/true);
  }
  float scale() const { return node.scale.x; }
  static float shrinking(double t) { return 1 + (0.8f - 1) * ease(t / 3); }
  static float growing(double t) { return 0.8f + (1.2f - 0.8f) * ease(t / 3); }
};

TEST_F(Pulse, EveryPassStartsFromTheFirstPassValues) {
  runTo(0.5);
  EXPECT_EQ(scale(), 1);
  runTo(2.5);
  EXPECT_FLOAT_EQ(scale(), shrinking(1.5));
  runTo(4);
  EXPECT_FLOAT_EQ(scale(), 0.8f);
  runTo(5.5);
  EXPECT_FLOAT_EQ(scale(), growing(1.5));
  runTo(7 - 1 / kFps);
  EXPECT_GT(scale(), 1.19f);
  // The pass boundary: back to 1 at once, then shrinking toward 0.8 again. The delay is not
  // repeated.
  runTo(7);
  EXPECT_FLOAT_EQ(scale(), 1);
  runTo(7 + 1 / kFps);
  EXPECT_FLOAT_EQ(scale(), shrinking(1 / kFps));
  EXPECT_LT(scale(), 1);
  runTo(8.5);
  EXPECT_FLOAT_EQ(scale(), shrinking(1.5));
  runTo(13 + 4.5);  // third pass, growing
  EXPECT_FLOAT_EQ(scale(), growing(1.5));
  EXPECT_EQ(tweens.live(), 1u);
}

TEST_F(Pulse, ABigFrameStepLandsWhereSteadyFramesWouldHave) {
  struct Case {
    double time;
    float expected;
  };
  const Case cases[] = {
      {2.5, shrinking(1.5)},     // inside the first step, from a standing start
      {5.5, growing(1.5)},       // across a whole step
      {9.5, shrinking(2.5)},     // across a pass boundary
      {100.5, growing(0.5)},     // across many passes: 99.5 s = 16 passes + 3.5 s
      {1000.25, growing(0.25)},  // 999.25 s = 166 passes + 3.25 s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    frameAt(c.time);
    EXPECT_NEAR(scale(), c.expected, 1e-5);
  }
}

TEST_F(TweenTest, ASequenceCrossedInOneFrameLeavesEachStepAtItsEnd) {
  Node other("other");
  other.rotation = 15;
  const TweenStep steps[] = {{&node, TweenProperty::PositionX, {10, 0, 0}, 1},
                             {&other, TweenProperty::Rotation, {45, 0, 0}, 1},
                             {&node, TweenProperty::PositionX, {30, 0, 0}, 1}};
  tweens.addSequence(steps, 0, false);
  frameAt(2.5);
  EXPECT_EQ(other.rotation, 45);
  // The third step started from where the first left the node.
  EXPECT_FLOAT_EQ(node.position.x, 10 + 20 * ease(0.5));
  EXPECT_EQ(tweens.live(), 1u);
  frameAt(3);
  EXPECT_EQ(node.position.x, 30);
  EXPECT_EQ(tweens.live(), 0u);
}

// Rotation turns the short way round: the angle it shows stays on the short arc, and its
// distance to the end shrinks on the tween's curve.
TEST_F(TweenTest, RotationTakesTheShortestWay) {
  struct Case {
    float from, to;
    float shortTurn;  // the signed turn from `from` to `to` the short way
  };
  const Case cases[] = {
      {350, 10, 20}, {10, 350, -20}, {0, 270, -90}, {720, 30, 30}, {-170, 170, -20}, {90, 90, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    Clock clock;
    Tweens tweens(clock);
    Node n("n");
    n.rotation = c.from;
    tweens.add(n, TweenProperty::Rotation, {c.to, 0, 0}, 1);
    for (int k = 1; k <= 60; ++k) {
      clock.time = k / kFps;
      ++clock.frame;
      tweens.update();
      const float left = c.shortTurn * (1 - ease(k / kFps));  // turn still to go
      EXPECT_NEAR(std::remainder(c.to - n.rotation - left, 360.0f), 0, 1e-3) << "frame " << k;
    }
    EXPECT_EQ(n.rotation, c.to);
  }
}

}  // namespace
}  // namespace budaya

namespace budaya {
namespace {

// A pass too short for the clock to tell apart from none does not repeat forever in one frame.
TEST_F(TweenTest, AnEndlessLoopOfNoLengthEndsAtOnce) {
  const TweenStep steps[] = {{&node, TweenProperty::Scale, {2, 2, 1}, 1e-20f},
                             {&node, TweenProperty::Scale, {3, 3, 1}, 1e-12f}};
  tweens.addSequence(steps, 0, /*endless=*/true);
  frameAt(1.0 / kFps);
  EXPECT_EQ(node.scale, (Vec3{3, 3, 1}));
  EXPECT_EQ(tweens.live(), 0u);
}

// A sequence step without a node (a reference the scene did not fill) is left out.
TEST_F(TweenTest, ASequenceStepWithoutANodeIsLeftOut) {
  const TweenStep steps[] = {{nullptr, TweenProperty::Scale, {2, 2, 1}, 1},
                             {&node, TweenProperty::PositionX, {10, 0, 0}, 1}};
  tweens.addSequence(steps, 0, false);
  runTo(1);
  EXPECT_EQ(node.position.x, 10);
}

}  // namespace
}  // namespace budaya
