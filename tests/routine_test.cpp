// Timed routines: when their steps run, relative to the frames of the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/headless_game.h"
#include "tests/support/code_scene.h"

namespace budaya {
namespace {

using testkit::CodeController;
using testkit::CodeScenes;
using testkit::controllerOf;
using testkit::EventLog;
using testkit::SceneBuilder;

// One step of a routine: the frame it ran in and the game time of that frame.
struct Mark {
  std::string what;
  std::uint64_t frame;
  double time;
};

class RoutineTest : public ::testing::Test {
 protected:
  // Scene 0 is built by `build`; scene 1 is empty, to leave for.
  void launch(SceneBuilder build, double fps = 60) {
    scenes.add("Main", std::move(build));
    scenes.add("Next");
    game = std::make_unique<HeadlessGame>(scenes, events, 1, fps);
    game->launch();
  }
  CodeController& controller() { return controllerOf(game->scene()); }
  std::uint64_t frame() const { return game->game().clock().frame; }

  CodeScenes scenes;
  EventLog events;
  std::unique_ptr<HeadlessGame> game;
  std::vector<Mark> marks;
};

Routine waitOnce(CodeController& c, std::vector<Mark>& marks, double seconds, std::string name) {
  marks.push_back({name + " begins", c.scene().services.clock.frame, c.stage().time()});
  co_await c.wait(seconds);
  marks.push_back({name + " resumes", c.scene().services.clock.frame, c.stage().time()});
}

TEST_F(RoutineTest, FirstStepRunsInsideTheCallThatStartsIt) {
  std::size_t marksRightAfterStart = 0;
  launch([&](Scene&, CodeController& c) {
    c.started = [&](CodeController& c) {
      c.start(waitOnce(c, marks, 1, "a"));
      marksRightAfterStart = marks.size();
    };
  });
  EXPECT_EQ(marksRightAfterStart, 1u);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].what, "a begins");
  EXPECT_EQ(marks[0].frame, 0u);
  EXPECT_EQ(game->scene().routines.live(), 1u);
}

// A wait started in the scene's start step (t = 0) resumes in the first frame whose time has
// reached its end: the frame number is exact, not one early or one late.
struct WaitCase {
  double fps;
  double seconds;
  std::uint64_t resumeFrame;
};

void PrintTo(const WaitCase& w, std::ostream* os) {
  *os << w.seconds << " s at " << w.fps << " fps";
}

class WaitTiming : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTiming, ResumesInTheFirstFrameThatReachesTheEnd) {
  const WaitCase w = GetParam();
  launch(
      [&](Scene&, CodeController& c) {
        c.started = [&](CodeController& c) { c.start(waitOnce(c, marks, w.seconds, "w")); };
      },
      w.fps);
  game->advance(std::max(w.seconds, 0.0) + 1);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[1].frame, w.resumeFrame);
  EXPECT_GE(marks[1].time, w.seconds - 1e-9);
  EXPECT_EQ(game->scene().routines.live(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Frames, WaitTiming,
                         ::testing::Values(WaitCase{60, 3, 180},    // t = 3.000 exactly
                                           WaitCase{60, 0.5, 30},   //
                                           WaitCase{30, 0.1, 3},    //
                                           WaitCase{24, 1, 24},     //
                                           WaitCase{60, 0.01, 1},   // shorter than a frame
                                           WaitCase{60, 0.02, 2},   // between frames 1 and 2
                                           WaitCase{60, 0, 1},      // no wait: next frame
                                           WaitCase{60, -2, 1},     // negative: next frame
                                           WaitCase{60, 100, 6000}  // no drift over a long run
                                           ));

TEST_F(RoutineTest, WaitStartedByAnActionCountsFromThatFrame) {
  Node* button = nullptr;
  launch([&](Scene& s, CodeController& c) {
    button = &testkit::addNode(s.root(), "Mulai", {100, 100});
    button->button = std::make_unique<PushButton>(*button);
    button->button->onClick = [&] { c.start(waitOnce(c, marks, 1, "click")); };
  });
  game->advanceTo(1.0);  // frame 60
  game->tap(*button);
  game->advanceTo(3);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].frame, 61u);   // the click's frame, first step at once
  EXPECT_EQ(marks[1].frame, 121u);  // 61/60 + 1 s is reached exactly at frame 121
  EXPECT_NEAR(marks[1].time - marks[0].time, 1.0, 1e-9);
}

// Wherever a wait is made, it never resumes in the frame that made it, even when its end has
// already been reached: a zero wait and nextFrame both resume exactly one frame later.
enum class MadeIn { StartStep, FrameStep, Action, ResumedRoutine };
enum class Kind { ZeroWait, NextFrame };

Routine twoWaits(CodeController& c, std::vector<std::uint64_t>& frames, Kind kind) {
  const auto& clock = c.scene().services.clock;
  frames.push_back(clock.frame);
  co_await (kind == Kind::ZeroWait ? c.wait(0) : c.nextFrame());
  frames.push_back(clock.frame);
  co_await (kind == Kind::ZeroWait ? c.wait(0) : c.nextFrame());
  frames.push_back(clock.frame);
}

Routine startAfterWait(CodeController& c, std::vector<std::uint64_t>& frames, Kind kind) {
  co_await c.wait(0.5);
  c.start(twoWaits(c, frames, kind));
}

class NeverInTheSameFrame : public RoutineTest,
                            public ::testing::WithParamInterface<std::tuple<MadeIn, Kind>> {};

TEST_P(NeverInTheSameFrame, ResumesOneFrameLater) {
  // Named one by one: clang 14 lets no lambda capture a structured binding.
  const MadeIn where = std::get<0>(GetParam());
  const Kind kind = std::get<1>(GetParam());
  std::vector<std::uint64_t> frames;
  Node* button = nullptr;
  launch([&](Scene& s, CodeController& c) {
    button = &testkit::addNode(s.root(), "b", {50, 50});
    button->button = std::make_unique<PushButton>(*button);
    button->button->onClick = [&] { c.start(twoWaits(c, frames, kind)); };
    c.started = [&](CodeController& c) {
      if (where == MadeIn::StartStep) c.start(twoWaits(c, frames, kind));
      if (where == MadeIn::ResumedRoutine) c.start(startAfterWait(c, frames, kind));
    };
    c.everyFrame = [&](CodeController& c) {
      if (where == MadeIn::FrameStep && c.scene().services.clock.frame == 5)
        c.start(twoWaits(c, frames, kind));
    };
  });
  if (where == MadeIn::Action) {
    game->advanceTo(0.25);
    game->tap(*button);
  }
  game->advance(1);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[1], frames[0] + 1);
  EXPECT_EQ(frames[2], frames[0] + 2);
  const std::uint64_t expectedFirst[] = {0, 5, 16, 30};
  EXPECT_EQ(frames[0], expectedFirst[static_cast<int>(where)]);
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<MadeIn, Kind>>& info) {
  static const char* const where[] = {"StartStep", "FrameStep", "Action", "ResumedRoutine"};
  return std::string(where[static_cast<int>(std::get<0>(info.param))]) +
         (std::get<1>(info.param) == Kind::ZeroWait ? "_ZeroWait" : "_NextFrame");
}

INSTANTIATE_TEST_SUITE_P(Everywhere, NeverInTheSameFrame,
                         ::testing::Combine(::testing::Values(MadeIn::StartStep, MadeIn::FrameStep,
                                                              MadeIn::Action,
                                                              MadeIn::ResumedRoutine),
                                            ::testing::Values(Kind::ZeroWait, Kind::NextFrame)),
                         caseName);

Routine every(CodeController& c, std::vector<double>& times, double period, int count) {
  for (int i = 0; i < count; ++i) {
    co_await c.wait(period);
    times.push_back(c.stage().time());
  }
}

Routine parent(CodeController& c, std::vector<double>& mine, std::vector<double>& child) {
  co_await c.wait(0.5);
  c.start(every(c, child, 0.25, 2));  // a routine started by a routine runs beside it
  mine.push_back(c.stage().time());
  co_await c.wait(1);
  mine.push_back(c.stage().time());
}

TEST_F(RoutineTest, SeveralRoutinesRunSideBySide) {
  std::vector<double> slow, fast, mine, child;
  launch([&](Scene&, CodeController& c) {
    c.started = [&](CodeController& c) {
      c.start(every(c, slow, 1, 3));
      c.start(every(c, fast, 0.5, 4));
      c.start(parent(c, mine, child));
    };
  });
  EXPECT_EQ(game->scene().routines.live(), 3u);
  game->advanceTo(0.6);
  EXPECT_EQ(game->scene().routines.live(), 4u);
  game->advanceTo(1);
  EXPECT_EQ(game->scene().routines.live(), 3u);  // the child has finished
  game->advanceTo(5);
  const auto near = [](const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
  };
  near(slow, {1, 2, 3});
  near(fast, {0.5, 1, 1.5, 2});
  near(mine, {0.5, 1.5});
  near(child, {0.75, 1});
  EXPECT_EQ(game->scene().routines.live(), 0u);
}

Routine throwAfter(CodeController& c, double seconds) {
  co_await c.wait(seconds);
  throw std::runtime_error("the routine failed");
}

Routine throwAtOnce() {
  throw std::runtime_error("failed before its first wait");
  co_return;
}

TEST_F(RoutineTest, AnErrorInARoutineReachesTheFrameLoop) {
  std::vector<double> other;
  launch([&](Scene&, CodeController& c) {
    c.started = [&](CodeController& c) {
      c.start(throwAfter(c, 1));
      c.start(every(c, other, 1, 2));  // due in the same frame as the failing one
    };
  });
  game->advanceTo(59.0 / 60);
  EXPECT_THROW(game->advanceTo(1), std::runtime_error);
  EXPECT_EQ(frame(), 60u);
  // The failure ends only the routine that threw: the one due beside it ran in that frame
  // and goes on.
  ASSERT_EQ(other.size(), 1u);
  EXPECT_NEAR(other[0], 1, 1e-9);
  EXPECT_EQ(game->scene().routines.live(), 1u);
  EXPECT_NO_THROW(game->advanceTo(3));
  EXPECT_EQ(other.size(), 2u);
  EXPECT_EQ(game->scene().routines.live(), 0u);
}

TEST_F(RoutineTest, AnErrorBeforeTheFirstWaitReachesTheCallThatStartsIt) {
  launch({});
  EXPECT_THROW(controller().start(throwAtOnce()), std::runtime_error);
  EXPECT_EQ(game->scene().routines.live(), 0u);
}

TEST(Scheduler, ResumeDueRethrowsWhatARoutineThrew) {
  Clock clock;
  Scheduler scheduler(clock);
  auto failing = [](Scheduler& s) -> Routine {
    co_await s.seconds(0.5);
    throw std::logic_error("late failure");
  };
  scheduler.start(failing(scheduler));
  clock.frame = 1;
  clock.time = 0.4;
  EXPECT_NO_THROW(scheduler.resumeDue());
  clock.frame = 2;
  clock.time = 0.5;
  EXPECT_THROW(scheduler.resumeDue(), std::logic_error);
  EXPECT_EQ(scheduler.live(), 0u);
}

// Something the coroutine holds while it waits: its end is counted.
struct Held {
  int* ended;
  ~Held() { ++*ended; }
};

Routine holdAndWait(CodeController& c, int& ended, bool& resumed, double seconds) {
  Held held{&ended};
  co_await c.wait(seconds);
  resumed = true;
}

Routine holdAndNextFrame(CodeController& c, int& ended, int& frames) {
  Held held{&ended};
  for (;;) {
    co_await c.nextFrame();
    ++frames;
  }
}

TEST_F(RoutineTest, LoadingASceneEndsEveryRoutineAndTweenOfTheOldOne) {
  int ended = 0, frames = 0;
  bool resumed = false;
  Node outside("outside");  // outlives the scene, so the old tween could still reach it
  launch([&](Scene&, CodeController& c) {
    c.started = [&](CodeController& c) {
      c.start(holdAndWait(c, ended, resumed, 10));
      c.start(holdAndNextFrame(c, ended, frames));
      c.tween(outside, TweenProperty::PositionX, {100, 0, 0}, 2);
    };
  });
  game->advanceTo(0.5);
  EXPECT_EQ(ended, 0);
  const float xWhenLeaving = outside.position.x;
  EXPECT_GT(xWhenLeaving, 0);
  game->game().loadScene(1);
  game->step();  // the load happens at the end of this frame
  EXPECT_EQ(game->scene().name, "Next");
  EXPECT_EQ(ended, 2);  // both coroutine frames were destroyed
  const int framesWhenLeft = frames;
  const float xWhenLeft = outside.position.x;
  game->advanceTo(12);
  EXPECT_FALSE(resumed);
  EXPECT_EQ(frames, framesWhenLeft);
  EXPECT_EQ(outside.position.x, xWhenLeft);
  EXPECT_LT(outside.position.x, 100);
  EXPECT_EQ(game->scene().routines.live(), 0u);
  EXPECT_EQ(game->scene().tweens.live(), 0u);
}

TEST_F(RoutineTest, EndingTheGameEndsItsWaitingRoutines) {
  int ended = 0;
  bool resumed = false;
  launch([&](Scene&, CodeController& c) {
    c.started = [&](CodeController& c) { c.start(holdAndWait(c, ended, resumed, 10)); };
  });
  game->advanceTo(1);
  game.reset();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(resumed);
}

}  // namespace
}  // namespace budaya

namespace budaya {
namespace {

// A routine that is made but not started belongs to whoever holds it: the scene does not resume
// it, and destroying it (or starting it later) is safe.
TEST_F(RoutineTest, AnUnstartedRoutineWaitsForItsHolder) {
  std::unique_ptr<Routine> held;
  launch([&](Scene&, CodeController& c) {
    c.started = [&](CodeController& c) {
      held = std::make_unique<Routine>(waitOnce(c, marks, 0.5, "held"));
    };
  });
  game->advanceTo(1);
  EXPECT_EQ(marks.size(), 1u);  // it began, and was not resumed

  controller().start(std::move(*held));
  held.reset();
  game->step();
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[1].what, "held resumes");

  // One made and dropped again is simply gone.
  held = std::make_unique<Routine>(waitOnce(controller(), marks, 0.5, "dropped"));
  held.reset();
  game->advanceTo(3);
  EXPECT_EQ(marks.back().what, "dropped begins");
}

}  // namespace
}  // namespace budaya
