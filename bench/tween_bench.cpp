// What one frame of animation costs: advancing the live tweens and the timed routines of a
// scene, against a bare loop that interpolates as many floats, and the heap allocations a frame
// makes once the scene has settled (there must be none).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/timing_reporter.h"
#include "platform/clock.h"
#include "platform/node.h"
#include "platform/routine.h"
#include "platform/tween.h"

namespace {

using budaya::Clock;
using budaya::Node;
using budaya::Routine;
using budaya::Scheduler;
using budaya::TweenProperty;
using budaya::Tweens;
using budaya::TweenStep;
using budaya::Vec3;

constexpr double kFrame = 1.0 / 60.0;
// Long enough that no single tween ends while a benchmark runs (about four months of game time).
constexpr float kForever = 1e7f;
constexpr int kWarmUpFrames = 120;

void advance(Clock& clock) {
  clock.delta = kFrame;
  clock.time += kFrame;
  ++clock.frame;
}

// A scene-like tree: panels of items under a root, every node allocated on its own together
// with its picture component, as the scene loader builds them.
struct Tree {
  std::unique_ptr<Node> root = std::make_unique<Node>("SceneRoot");
  std::vector<Node*> items;

  explicit Tree(int count) {
    constexpr int kPerPanel = 12;
    Node* panel = nullptr;
    for (int i = 0; i < count; ++i) {
      if (i % kPerPanel == 0) {
        panel = &root->addChild(std::make_unique<Node>("Panel " + std::to_string(i / kPerPanel)));
        panel->image = std::make_unique<budaya::ImageView>(*panel);
      }
      Node& n = panel->addChild(std::make_unique<Node>("Collectible item " + std::to_string(i)));
      n.image = std::make_unique<budaya::ImageView>(n);
      n.position = {static_cast<float>(i % 40) * 30.0f, static_cast<float>(i / 40) * 20.0f, 0};
      n.size = {96, 96};
      items.push_back(&n);
    }
  }
};

// `count` live tweens on the items of a tree, in tree order: of every 20, 17 are single long
// tweens of scale, position y or rotation (some with a short delay) and 3 are endless
// sequences: an idle pulse, a rocking and a bobbing.
struct TweenWorld {
  Clock clock;
  Tree tree;
  Tweens tweens{clock};

  explicit TweenWorld(int count) : tree(count) {
    for (int i = 0; i < count; ++i) {
      Node& n = *tree.items[i];
      const float delay = i % 7 == 0 ? 0.25f : 0.0f;
      switch (i % 20) {
        case 5: {
          const TweenStep pulse[] = {{&n, TweenProperty::Scale, {1.1f, 1.1f, 1}, 0.4f},
                                     {&n, TweenProperty::Scale, {1, 1, 1}, 0.4f}};
          tweens.addSequence(pulse, 0, true);
          break;
        }
        case 12: {
          const TweenStep rock[] = {{&n, TweenProperty::Rotation, {-8, 0, 0}, 0.6f},
                                    {&n, TweenProperty::Rotation, {8, 0, 0}, 0.6f}};
          tweens.addSequence(rock, 0.1f, true);
          break;
        }
        case 18: {
          const float y = n.position.y;
          const TweenStep bob[] = {{&n, TweenProperty::PositionY, {y + 12, 0, 0}, 0.5f},
                                   {&n, TweenProperty::PositionY, {y, 0, 0}, 0.5f},
                                   {&n, TweenProperty::PositionY, {y - 4, 0, 0}, 0.25f}};
          tweens.addSequence(bob, 0, true);
          break;
        }
        default:
          switch (i % 3) {
            case 0:
              tweens.add(n, TweenProperty::Scale, {1.2f, 1.2f, 1}, kForever, delay);
              break;
            case 1:
              tweens.add(n, TweenProperty::PositionY, {n.position.y + 300, 0, 0}, kForever, delay);
              break;
            default:
              tweens.add(n, TweenProperty::Rotation, {350, 0, 0}, kForever, delay);
              break;
          }
      }
    }
    for (int f = 0; f < kWarmUpFrames; ++f) frame();
  }

  void frame() {
    advance(clock);
    tweens.update();
  }
};

// The same number of interpolations with nothing around them.
struct BareWorld {
  struct Item {
    double begin;
    float duration, from, to;
  };
  Clock clock;
  std::vector<Item> items;
  std::vector<float> out;

  explicit BareWorld(int count) : out(count) {
    for (int i = 0; i < count; ++i)
      items.push_back({i % 7 == 0 ? 0.25 : 0.0, kForever, static_cast<float>(i), 300.0f + i});
    for (int f = 0; f < kWarmUpFrames; ++f) frame();
  }

  void frame() {
    advance(clock);
    const double now = clock.time;
    const std::size_t n = items.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Item& it = items[i];
      const float t = std::clamp(static_cast<float>((now - it.begin) / it.duration), 0.0f, 1.0f);
      out[i] = it.from + (it.to - it.from) * Tweens::ease(t);
    }
  }
};

Routine everyFrame(Scheduler& s, std::uint64_t& steps) {
  while (true) {
    ++steps;
    co_await s.nextFrame();
  }
}

Routine shortWaits(Scheduler& s, std::uint64_t& steps) {
  while (true) {
    ++steps;
    co_await s.seconds(0.01);  // shorter than a frame: due again in the next one
  }
}

// `count` endless routines, half waiting for the next frame and half for a short time, so that
// every one of them resumes in every frame.
struct RoutineWorld {
  Clock clock;
  Scheduler routines{clock};
  std::uint64_t steps = 0;

  explicit RoutineWorld(int count) {
    for (int i = 0; i < count; ++i)
      routines.start(i % 2 == 0 ? everyFrame(routines, steps) : shortWaits(routines, steps));
    for (int f = 0; f < kWarmUpFrames; ++f) frame();
  }

  void frame() {
    advance(clock);
    routines.resumeDue();
  }
};

template <typename World>
void runFrames(benchmark::State& state, World& world) {
  const std::uint64_t before = budaya::bench::allocations();
  for (auto _ : state) {
    world.frame();
    benchmark::ClobberMemory();
  }
  const std::uint64_t made = budaya::bench::allocations() - before;
  state.counters["allocs/frame"] =
      static_cast<double>(made) /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void TweenUpdate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TweenWorld world(count);
  if (world.tweens.live() != static_cast<std::size_t>(count)) {
    state.SkipWithError("tweens ended during the warm-up");
    return;
  }
  runFrames(state, world);
  if (world.tweens.live() != static_cast<std::size_t>(count))
    state.SkipWithError("tweens ended while being measured");
}

void BareLoop(benchmark::State& state) {
  BareWorld world(static_cast<int>(state.range(0)));
  runFrames(state, world);
  benchmark::DoNotOptimize(world.out.data());
}

void RoutineResume(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  RoutineWorld world(count);
  const std::uint64_t before = world.steps;
  runFrames(state, world);
  if (world.routines.live() != static_cast<std::size_t>(count) ||
      world.steps - before != static_cast<std::uint64_t>(state.iterations()) * count)
    state.SkipWithError("not every routine resumed in every frame");
}

BENCHMARK(BareLoop)->Arg(100)->Arg(10000);
BENCHMARK(TweenUpdate)->Arg(100)->Arg(10000);
BENCHMARK(RoutineResume)->Arg(100)->Arg(10000);

void printRatios(const budaya::bench::TimingReporter& reporter) {
  constexpr double kGoal = 3.0;
  const struct {
    const char* benchmark;
    const char* label;
  } rows[] = {{"TweenUpdate", "tween update"}, {"RoutineResume", "routine resume"}};
  std::printf("\n");
  for (const auto& row : rows) {
    for (int count : {100, 10000}) {
      const std::string n = std::to_string(count);
      const auto a = reporter.seconds.find(std::string(row.benchmark).append("/").append(n));
      const auto b = reporter.seconds.find(std::string("BareLoop/").append(n));
      if (a == reporter.seconds.end() || b == reporter.seconds.end()) continue;
      const double ratio = a->second / b->second;
      std::printf("%s / bare loop, %d %s: %.1fx", row.label, count,
                  row.benchmark[0] == 'T' ? "tweens" : "routines", ratio);
      if (row.benchmark[0] == 'T')
        std::printf(ratio <= kGoal ? "  (goal 3x: met)" : "  (goal 3x: MISSED)");
      std::printf("\n");
    }
  }
}

// Many frames of a settled scene with both tweens and routines, counting what they allocate.
bool checkAllocations() {
  constexpr int kCount = 10000;
  constexpr int kFrames = 3600;  // a minute of game time: every endless sequence loops often
  TweenWorld tweens(kCount);
  RoutineWorld routines(kCount);
  const std::uint64_t before = budaya::bench::allocations();
  for (int f = 0; f < kFrames; ++f) {
    tweens.frame();
    routines.frame();
  }
  const std::uint64_t made = budaya::bench::allocations() - before;
  const bool settled = tweens.tweens.live() == kCount && routines.routines.live() == kCount;
  std::printf("allocations per frame: %g (%llu in %d frames of %d tweens and %d routines)%s\n",
              static_cast<double>(made) / kFrames, static_cast<unsigned long long>(made), kFrames,
              kCount, kCount, made == 0 ? "" : "  FAIL");
  if (!settled) std::printf("FAIL: tweens or routines ended while being counted\n");
  const bool ok = made == 0 && settled;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  budaya::bench::TimingReporter reporter;
  if (!budaya::bench::runBenchmarks(argc, argv, reporter)) return 1;
  printRatios(reporter);
  return checkAllocations() ? 0 : 1;
}
