// State animators: triggers, states, chains and loops, and switching an animator off and on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_game.h"
#include "platform/node.h"
#include "platform/state_animator.h"
#include "tests/support/code_scene.h"

namespace budaya {
namespace {

using testkit::EventLog;

// A state whose one track moves the node's x linearly from `x0` at 0 to `x1` at its end.
AnimState slide(std::string name, float duration, float x0, float x1, bool loop = false,
                std::string next = {}) {
  AnimTrack track;
  track.property = AnimTrack::Property::Position;
  track.keys = {{0, {x0, 0, 0}}, {duration, {x1, 0, 0}}};
  return {std::move(name), duration, loop, std::move(next), {track}};
}

// A door: Closed (holds at 0), Opening (0 -> 10 over 1 s, then Open), Open (loops 100 -> 200
// over 2 s), Shut (10 -> 0 over 0.5 s, then Closed).
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    services.events = &events;
    animator.name = "door";
    animator.states = {slide("Closed", 0, 0, 0), slide("Opening", 1, 0, 10, false, "Open"),
                       slide("Open", 2, 100, 200, true),
                       slide("Shut", 0.5f, 10, 0, false, "Closed")};
    animator.triggers = {{"Buka", "Opening"}, {"Tutup", "Shut"}};
    animator.defaultState = "Closed";
    animator.begin();
  }
  // A frame at `time`, as the frame loop runs the animator.
  void frameAt(double time) {
    services.clock.time = time;
    ++services.clock.frame;
    animator.update();
  }
  float x() const { return node.position.x; }
  std::string state() const { return animator.current() ? animator.current()->name : "none"; }

  EventLog events;
  Services services;
  Node node{"door"};
  StateAnimator animator{node, services};
};

TEST_F(AnimatorTest, ATriggerPlaysItsStateAndBothAreReported) {
  EXPECT_TRUE(events.lines.empty());  // opening in the default state is not reported
  frameAt(0.5);
  animator.setTrigger("Buka");
  EXPECT_EQ(events.lines, (std::vector<std::string>{"trigger door Buka", "state door Opening"}));
  EXPECT_EQ(state(), "Opening");
  EXPECT_EQ(x(), 0);
  frameAt(1.0);
  EXPECT_FLOAT_EQ(x(), 5);  // half way, from the moment of the trigger
}

TEST_F(AnimatorTest, ATriggerWithNoStateIsReportedAndChangesNothing) {
  animator.play("Open");
  events.lines.clear();
  animator.setTrigger("Ketuk");
  EXPECT_EQ(events.lines, (std::vector<std::string>{"trigger door Ketuk"}));
  EXPECT_EQ(state(), "Open");
}

TEST_F(AnimatorTest, PlayStartsAStateFromItsBeginning) {
  animator.play("Open");
  frameAt(1.0);
  EXPECT_FLOAT_EQ(x(), 150);
  animator.play("Open");  // the same state again: from its start, not where it was
  EXPECT_FLOAT_EQ(x(), 100);
  frameAt(1.5);
  EXPECT_FLOAT_EQ(x(), 125);
  animator.play("Tidak ada");
  EXPECT_EQ(state(), "Open");
}

TEST_F(AnimatorTest, ANonLoopingStateHandsOverToItsNextStateWhenItEnds) {
  animator.play("Opening");
  frameAt(59.0 / 60);
  EXPECT_EQ(state(), "Opening");
  // Frames do not fall on the end: the next state is timed from the end, not from the frame.
  frameAt(1.25);
  EXPECT_EQ(state(), "Open");
  EXPECT_FLOAT_EQ(x(), 112.5f);
  frameAt(2.0);
  EXPECT_FLOAT_EQ(x(), 150);
}

TEST_F(AnimatorTest, OneFrameCanCrossSeveralStates) {
  animator.play("Shut");
  frameAt(0.75);  // Shut ends at 0.5; Closed holds
  EXPECT_EQ(state(), "Closed");
  EXPECT_EQ(x(), 0);
  animator.play("Opening");
  frameAt(0.75 + 1 + 2 * 10 + 0.5);  // through Opening and ten loops of Open
  EXPECT_EQ(state(), "Open");
  EXPECT_FLOAT_EQ(x(), 125);
}

TEST_F(AnimatorTest, ALoopingStateWraps) {
  animator.play("Open");
  const struct {
    double time;
    float x;
  } frames[] = {{0.5, 125}, {1.999, 199.95f}, {2.0, 100}, {2.5, 125}, {7.0, 150}, {1000.5, 125}};
  for (const auto& f : frames) {
    frameAt(f.time);
    EXPECT_NEAR(x(), f.x, 1e-3) << "at " << f.time;
  }
  EXPECT_EQ(state(), "Open");
}

TEST_F(AnimatorTest, ANonLoopingStateWithoutANextStateHoldsItsEnd) {
  AnimState hold = slide("Sekali", 1, 0, 30);
  animator.states.push_back(hold);
  animator.play("Sekali");
  frameAt(5);
  EXPECT_EQ(state(), "Sekali");
  EXPECT_EQ(x(), 30);
}

TEST_F(AnimatorTest, ADisabledAnimatorLeavesItsNodeAlone) {
  animator.play("Open");
  frameAt(0.5);
  animator.setEnabled(false);
  node.position.x = -7;
  frameAt(1.0);
  EXPECT_EQ(x(), -7);
  animator.play("Opening");  // even a state played while it is off
  animator.setTrigger("Tutup");
  frameAt(1.5);
  EXPECT_EQ(x(), -7);
}

TEST_F(AnimatorTest, EnablingAgainStartsTheDefaultStateOver) {
  animator.defaultState = "Opening";
  animator.play("Open");
  frameAt(0.5);
  animator.setEnabled(false);
  frameAt(3);
  animator.setEnabled(true);
  EXPECT_EQ(state(), "Opening");
  EXPECT_EQ(x(), 0);
  frameAt(3.5);
  EXPECT_FLOAT_EQ(x(), 5);
  animator.setEnabled(true);  // already on: nothing restarts
  frameAt(3.75);
  EXPECT_FLOAT_EQ(x(), 7.5f);
}

// In the running game the frame loop drives every animator of an active node after the tweens.
TEST(AnimatorInTheGame, TheFrameLoopDrivesActiveAnimatorsAfterTheTweens) {
  testkit::CodeScenes scenes;
  EventLog events;
  Node *lamp = nullptr, *hidden = nullptr;
  scenes.add("Main", [&](Scene& s, testkit::CodeController& c) {
    for (Node** n : {&lamp, &hidden}) {
      *n = &testkit::addNode(s.root(), "lamp", {10, 10});
      (*n)->animator = std::make_unique<StateAnimator>(**n, s.services);
      (*n)->animator->states = {slide("Glow", 1, 0, 50, true)};
      (*n)->animator->defaultState = "Glow";
    }
    hidden->active = false;
    c.started = [&](testkit::CodeController& c) {
      c.tween(*lamp, TweenProperty::PositionX, {-300, 0, 0}, 10);  // loses to the animator
      hidden->position.x = -1;
    };
  });
  HeadlessGame game(scenes, events);
  game.launch();
  game.advanceTo(0.25);
  EXPECT_FLOAT_EQ(lamp->position.x, 12.5f);
  EXPECT_EQ(hidden->position.x, -1);
  EXPECT_EQ(events.lines, (std::vector<std::string>{"scene 0 Main"}));
}

}  // namespace
}  // namespace budaya

namespace budaya {
namespace {

// A cycle of two states that take time, crossed many times over by one long frame: the animator
// lands where steady frames would have put it, and stays in step afterwards.
TEST_F(AnimatorTest, ALongFrameAcrossACycleLandsWhereSteadyFramesWould) {
  animator.states.push_back(slide("A", 1, 0, 1, false, "B"));
  animator.states.push_back(slide("B", 1, 10, 11, false, "A"));
  animator.play("A");
  frameAt(10.25);  // five cycles and a quarter of A
  EXPECT_EQ(state(), "A");
  EXPECT_FLOAT_EQ(x(), 0.25f);
  frameAt(10.25 + 1.0 / 60);
  EXPECT_EQ(state(), "A");
  frameAt(11.5);
  EXPECT_EQ(state(), "B");
  EXPECT_FLOAT_EQ(x(), 10.5f);
}

// States that end at once and lead into each other cannot hold the frame up.
TEST_F(AnimatorTest, InstantStatesLeadingIntoEachOtherDoNotSpin) {
  animator.states.push_back(slide("X", 0, 1, 1, false, "Y"));
  animator.states.push_back(slide("Y", 0, 2, 2, false, "X"));
  animator.play("X");
  frameAt(1);
  EXPECT_TRUE(state() == "X" || state() == "Y");
}

}  // namespace
}  // namespace budaya
