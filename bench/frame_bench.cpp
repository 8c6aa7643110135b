// What drawing costs: the main menu, the story and a busier stand-in, with their loops running,
// drawn for 600 frames off screen at 1280x720 with the software renderer, against the floor of a
// bare loop that only clears and presents the same screen in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/lib/controllers.h"
#include "bench/timing_reporter.h"
#include "flags/global_variabel.h"
#include "platform/events.h"
#include "platform/headless/headless_game.h"
#include "platform/node.h"
#include "platform/sdl/node_renderer.h"
#include "platform/sdl/offscreen.h"
#include "scene/controller_registry.h"
#include "scene/scene_library.h"
#include "story/story_controller.h"
#include "tests/fixtures/controller/fixture_controllers.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kFrames = 600;

budaya::sdl::OffscreenScreen& screen() {
  static budaya::sdl::OffscreenScreen s(kWidth, kHeight);
  return s;
}

void BareLoop(benchmark::State& state) {
  SDL_Renderer* r = screen().renderer();
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      SDL_SetRenderDrawColor(r, 0xff, 0xf4, 0xdc, 0xff);
      SDL_RenderClear(r);
      screen().present();
    }
  }
}

// The slowest frame of each scene, in seconds: a hitch the average hides.
std::map<std::string, double>& worstFrames() {
  static std::map<std::string, double> worst;
  return worst;
}

// Scene 0 of a scene list (or the one `open` asks for), with its idle loops running; `child` may
// tap something before each frame.
void DrawScene(benchmark::State& state, const char* name, const std::string& assets,
               const std::function<void(budaya::Game&)>& open = {},
               const std::function<void(budaya::HeadlessGame&)>& child = {}) {
  budaya::ControllerRegistry registry;
  budaya::registerGameControllers(registry);
  budaya::registerFixtureControllers(registry);
  budaya::SceneLibrary scenes(assets + "/scenes", registry, BUDAYA_VOICE_DIR, BUDAYA_SOUND_DIR);
  scenes.load();
  budaya::GlobalVariabel::launch();
  budaya::GameEvents events;
  budaya::HeadlessGame game(scenes, events);
  game.game().setScreen(kWidth, kHeight);
  game.launch();
  if (open) {
    open(game.game());
    game.step();
  }
  budaya::sdl::NodeRenderer renderer(screen().renderer(), assets, BUDAYA_FONT_DIR);
  renderer.draw(game.scene());  // the first frame rasterises; the benchmark measures the rest
  double& worst = worstFrames()[name];
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) {
      const auto begin = std::chrono::steady_clock::now();
      if (child) child(game);
      game.step();
      renderer.draw(game.scene());
      screen().present();
      worst = std::max(
          worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
  }
}

// The game's main menu from its launch: the fade, the entrance that swells the whole screen, then
// the title pulsing, the buttons rocking and the story button's highlight.
void MainMenu(benchmark::State& state) {
  DrawScene(state, "MainMenu", BUDAYA_ASSETS_DIR);
}
// The story from its opening, with a child who taps Next as soon as it is offered and Replay on
// the last panel: every 6.2 s the strip slides two panels past the curtains.
void Story(benchmark::State& state) {
  int tapped = -1;  // the storyState of the last tap: one tap an offer
  const auto open = [](budaya::Game& game) { game.loadScene("Story"); };
  DrawScene(state, "Story", BUDAYA_ASSETS_DIR, open, [&tapped](budaya::HeadlessGame& game) {
    auto& story = static_cast<budaya::StoryController&>(*game.scene().controller);
    const int s = story.storyState;
    if (s < 1 || s > 3) tapped = -1;  // nothing offered: the next offer is new
    if (s < 1 || s > 3 || s == tapped) return;
    game.tap(s == 3 ? *story.button_Reply : *story.button_Next);
    tapped = s;
  });
}
// The learning scene on the clothing topic, with a child who browses two cards on, opens the
// grid and taps a tile whose card pops up over it: new pictures at every step.
void Learning(benchmark::State& state) {
  const auto open = [](budaya::Game& game) {
    budaya::GlobalVariabel::BELAJAR = 1;
    budaya::GlobalVariabel::isTutorialBelajar = false;
    game.loadScene(1);
  };
  // What the child taps, by frame of a pass: the scene has swollen in by frame 150.
  static const std::map<int, const char*> taps{
      {150, "Button_Next"}, {240, "Button_Next"}, {330, "Button_Small"}, {420, "Ubin_Pakaian_4"}};
  int frame = 0;
  DrawScene(state, "Learning", BUDAYA_ASSETS_DIR, open, [&frame](budaya::HeadlessGame& game) {
    const auto tap = taps.find(frame++ % kFrames);
    if (tap == taps.end()) return;
    if (budaya::Node* n = game.scene().findByName(tap->second)) game.tap(*n);
  });
}
// The busy scene: the pictures, texts and idle loops of a crowded menu.
void BusyScene(benchmark::State& state) {
  DrawScene(state, "BusyScene", std::string(BUDAYA_SOURCE_DIR) + "/bench/fixtures/assets");
}
// The first scene of the fixtures: a few still pictures and texts.
void FixtureScene(benchmark::State& state) {
  DrawScene(state, "FixtureScene", std::string(BUDAYA_SOURCE_DIR) + "/tests/fixtures/assets");
}

BENCHMARK(BareLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(MainMenu)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Story)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Learning)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BusyScene)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FixtureScene)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  budaya::bench::TimingReporter reporter;
  if (!budaya::bench::runBenchmarks(argc, argv, reporter)) return 1;
  const auto floor = reporter.seconds.find("BareLoop/iterations:3");
  if (floor == reporter.seconds.end()) return 1;
  std::printf("\nframe cost at %dx%d, software renderer, floor %.3f ms a frame:\n", kWidth, kHeight,
              floor->second * 1000 / kFrames);
  for (const char* name : {"MainMenu", "Story", "Learning", "BusyScene", "FixtureScene"}) {
    const auto it = reporter.seconds.find(std::string(name) + "/iterations:3");
    if (it == reporter.seconds.end()) continue;
    const double ratio = it->second / floor->second;
    std::printf("  %s: %.3f ms a frame, %.2fx the floor%s; slowest frame %.1f ms\n", name,
                it->second * 1000 / kFrames, ratio,
                ratio <= 3 ? "  (goal 3x: met)" : "  (goal 3x: MISSED)",
                worstFrames()[name] * 1000);
  }
  return 0;
}
