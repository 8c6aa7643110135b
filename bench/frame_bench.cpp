// What drawing costs: the main menu, the story, the learning scene, the three games and a busier
// stand-in, with their loops running and a child playing, drawn off screen at 1280x720 with the
// software renderer, against two floors measured in the same run: a bare loop that only clears and
// presents the same screen, and each frame drawn again by a bare loop, every quad the engine drew
// copied upright from the engine's ready textures (the least that frame can cost). Pictures are
// rasterised as the game rasterises them, in the background where a texture shows meanwhile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/lib/controllers.h"
#include "bench/figure_table.h"
#include "bench/quad_recorder.h"
#include "bench/timing_reporter.h"
#include "flags/global_variabel.h"
#include "platform/events.h"
#include "platform/headless/headless_game.h"
#include "platform/node.h"
#include "platform/sdl/node_renderer.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/picture_cache.h"
#include "play/bermain_2.h"
#include "play/game_frame.h"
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
// Which frame of its pass that was (0 is the first measured).
std::map<std::string, int>& worstFrameNumbers() {
  static std::map<std::string, int> at;
  return at;
}

// Each scene's frames drawn again the bare way: seconds in all, and frames.
struct Floor {
  double seconds = 0;
  long frames = 0;
  std::size_t quads = 0;  // in all the frames
};
std::map<std::string, Floor>& floors() {
  static std::map<std::string, Floor> f;
  return f;
}

// The frames drawn in one pass of each scene, for the cost of one frame.
std::map<std::string, int>& passFrames() {
  static std::map<std::string, int> frames;
  return frames;
}

// How a scene is brought on and played while it is measured.
struct Drive {
  // Unmeasured, before the first frame drawn: the scene to open and how far to play it.
  std::function<void(budaya::HeadlessGame&)> open;
  // Before each frame: what the child taps.
  std::function<void(budaya::HeadlessGame&)> child;
  int frames = kFrames;  // a pass
  // `open` runs again, unmeasured, before every pass, so that each pass draws the same moment
  // (one that does not last a whole pass); otherwise the scene plays on from pass to pass.
  bool anew = false;
};

// Scene 0 of a scene list (or the one `open` asks for), with its idle loops running; the child
// may tap something before each frame.
void DrawScene(benchmark::State& state, const char* name, const std::string& assets,
               const Drive& drive = {}) {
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
  // An `open` that cannot reach its moment throws: the scene is not measured.
  const auto open = [&] {
    if (!drive.open) return true;
    try {
      drive.open(game);
    } catch (const std::runtime_error& e) {
      state.SkipWithError(e.what());
      return false;
    }
    game.step();
    return true;
  };
  if (!open()) return;
  // As the game draws: pictures with a texture to show meanwhile are rasterised by a worker.
  budaya::sdl::rasterisePicturesInBackground(true);
  budaya::sdl::NodeRenderer renderer(screen().renderer(), assets, BUDAYA_FONT_DIR);
  renderer.draw(game.scene());  // the first frame rasterises; the benchmark measures the rest
  double& worst = worstFrames()[name];
  passFrames()[name] = drive.frames;
  Floor& floor = floors()[name];
  floor = {};
  budaya::bench::QuadRecorder recorder;
  bool first = true;
  for (auto _ : state) {
    if (drive.anew && !first) {
      state.PauseTiming();
      const bool opened = open();
      if (opened) renderer.draw(game.scene());
      state.ResumeTiming();
      if (!opened) return;
    }
    first = false;
    for (int f = 0; f < drive.frames; ++f) {
      recorder.record();
      const auto begin = std::chrono::steady_clock::now();
      if (drive.child) drive.child(game);
      game.step();
      renderer.draw(game.scene());
      screen().present();
      const auto drawn = std::chrono::steady_clock::now();
      if (const double took = std::chrono::duration<double>(drawn - begin).count(); took > worst) {
        worst = took;
        worstFrameNumbers()[name] = f;
      }
      // The same frame the bare way, outside the engine's time.
      state.PauseTiming();
      floor.quads += recorder.recordedQuads();
      const auto bare = std::chrono::steady_clock::now();
      recorder.replay(screen().renderer());
      screen().present();
      floor.seconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - bare).count();
      ++floor.frames;
      state.ResumeTiming();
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
  const auto open = [](budaya::HeadlessGame& game) { game.game().loadScene("Story"); };
  const auto child = [&tapped](budaya::HeadlessGame& game) {
    auto& story = static_cast<budaya::StoryController&>(*game.scene().controller);
    const int s = story.storyState;
    if (s < 1 || s > 3) tapped = -1;  // nothing offered: the next offer is new
    if (s < 1 || s > 3 || s == tapped) return;
    game.tap(s == 3 ? *story.button_Reply : *story.button_Next);
    tapped = s;
  };
  DrawScene(state, "Story", BUDAYA_ASSETS_DIR, {open, child});
}
// The learning scene on the clothing topic, with a child who browses two cards on, opens the
// grid and taps a tile whose card pops up over it: new pictures at every step.
void Learning(benchmark::State& state) {
  const auto open = [](budaya::HeadlessGame& game) {
    budaya::GlobalVariabel::BELAJAR = 1;
    budaya::GlobalVariabel::isTutorialBelajar = false;
    game.game().loadScene(1);
  };
  // What the child taps, by frame of a pass: the scene has swollen in by frame 150.
  static const std::map<int, const char*> taps{
      {150, "Button_Next"}, {240, "Button_Next"}, {330, "Button_Small"}, {420, "Ubin_Pakaian_4"}};
  int frame = 0;
  const auto child = [&frame](budaya::HeadlessGame& game) {
    const auto tap = taps.find(frame++ % kFrames);
    if (tap == taps.end()) return;
    if (budaya::Node* n = game.scene().findByName(tap->second)) game.tap(*n);
  };
  DrawScene(state, "Learning", BUDAYA_ASSETS_DIR, {open, child});
}

// A child playing a quiz: an answer tapped as soon as the answer buttons take a tap again (game
// 1: every 6 s, when the answers are back; game 3: every 4 s, as the balloons open again), one
// button after the other, so that right and wrong marks both come. `buttons` names the answer
// buttons but for their number; `tapped` is the count of answers at the last tap: a tap the game
// has not taken yet is not made again.
struct QuizChild {
  std::string buttons;
  int taps = 0;
  int tapped = -1;
  void operator()(budaya::HeadlessGame& game) {
    auto& quiz = static_cast<budaya::GameFrame&>(*game.scene().controller);
    if (!quiz.Countdown || quiz.counterSoal == tapped) return;
    budaya::Node* answers[3];
    for (int i = 0; i < 3; ++i) {
      answers[i] = game.scene().findByName(buttons + std::to_string(i + 1));
      if (!answers[i] || !answers[i]->button->interactable) return;
    }
    game.tap(*answers[taps++ % 3]);
    tapped = quiz.counterSoal;
  }
};

// A child playing the food matching game: as soon as the board stands at full size with a dish
// free, the first free dish is taken, carried toward its place in five moves and let go on it
// half a second after it was taken; every fifth carry goes to the next dish's place instead, so
// the dish goes home and is carried again. A third of a second between carries.
struct FoodChild {
  static constexpr int kCarry = 30, kMoves = 6, kRest = 20;
  int carries = 0;
  int dish = -1;  // the dish carried, 0 to 2
  int frame = 0;  // frames into the carry, or of rest after it
  budaya::Vec2 from{}, to{};
  void operator()(budaya::HeadlessGame& game) {
    auto& food = static_cast<budaya::Bermain_2&>(*game.scene().controller);
    if (!food.Countdown) return;
    budaya::Scene& scene = game.scene();
    if (dish >= 0) {
      if (++frame < kCarry) {
        if (frame % (kCarry / kMoves) == 0) {
          const float u = static_cast<float>(frame) / kCarry;
          game.move({from.x + (to.x - from.x) * u, from.y + (to.y - from.y) * u});
        }
        return;
      }
      game.release(to);
      dish = -1;
      frame = 0;
      return;
    }
    if (++frame < kRest) return;
    const budaya::Node* board = scene.findByName("Transform_Makanan");
    if (!board || board->scale.x != 1) return;
    const bool locked[3] = {food.Makanan_1_Locked, food.Makanan_2_Locked, food.Makanan_3_Locked};
    for (int n = 0; n < 3; ++n) {
      if (locked[n]) continue;
      const int place = carries++ % 5 == 4 ? (n + 1) % 3 : n;
      const budaya::Node* d = scene.findByName("Makanan_" + std::to_string(n + 1));
      const budaya::Node* p = scene.findByName("Makanan_" + std::to_string(place + 1) + "_Jawaban");
      if (!d || !p) return;
      from = d->screenPosition();
      to = p->screenPosition();
      game.press(from);
      dish = n;
      frame = 0;
      return;
    }
  }
};

// Steps the game, undrawn, until `done`; false if that takes more than `seconds` of game time.
bool playUntil(budaya::HeadlessGame& game, const std::function<bool()>& done, double seconds,
               const std::function<void(budaya::HeadlessGame&)>& child = {}) {
  for (const double end = game.time() + seconds; !done(); game.step()) {
    if (game.time() > end) return false;
    if (child) child(game);
  }
  return true;
}

const char* const kClothes = "Pakaian_Button_Container_";
const char* const kBalloons = "Baloon_Button_Container_";

// A game opened with its tutorial already closed once this launch, played undrawn through the
// title to the moment the board starts to swell in.
void openGame(budaya::HeadlessGame& game, int scene, bool& tutorialFlag, const char* which) {
  tutorialFlag = false;
  game.game().loadScene(scene);
  game.step();
  const budaya::Node* board = game.scene().findByName("Scene_Bermain");
  const auto boardComes = [board] { return board->scale.x > 0; };
  if (!board || !playUntil(game, boardComes, 10))
    throw std::runtime_error(std::string(which) + "'s board did not come");
}
void openGame1(budaya::HeadlessGame& game) {
  openGame(game, 2, budaya::GlobalVariabel::isTutorialBermain1, "game 1");
}
void openGame2(budaya::HeadlessGame& game) {
  openGame(game, 3, budaya::GlobalVariabel::isTutorialBermain2, "game 2");
}
void openGame3(budaya::HeadlessGame& game) {
  openGame(game, 4, budaya::GlobalVariabel::isTutorialBermain3, "game 3");
}

// `open`, then the game played undrawn, the child playing, to its end (the tenth answer or set,
// or the time up).
void openToTheEnd(budaya::HeadlessGame& game, void (*open)(budaya::HeadlessGame&),
                  const std::function<void(budaya::HeadlessGame&)>& child, double seconds,
                  const char* which) {
  open(game);
  const auto& frame = static_cast<budaya::GameFrame&>(*game.scene().controller);
  const auto ended = [&frame] { return frame.gameState == "selesai"; };
  if (!playUntil(game, ended, seconds, child))
    throw std::runtime_error(std::string(which) + " did not end");
}

// Game 1 from the board swelling in, with a child answering: the question ribbon and the answers
// pop in, then every 6 s a mark on the tapped picture, the answers swelling and shrinking away
// and growing back with new pictures, and the timer text changing every second. The three passes
// play on: 30 s of the game.
void Game1(benchmark::State& state) {
  QuizChild child{kClothes};
  DrawScene(state, "Game1", BUDAYA_ASSETS_DIR, {openGame1, std::ref(child)});
}
// Game 1's result panel coming in, from the tenth answer, 2.5 s a pass: the board shrinks away,
// the panel grows in with its stars and the child's picture, and settles. Each pass plays the
// game anew to there, undrawn.
void Game1Results(benchmark::State& state) {
  const auto open = [](budaya::HeadlessGame& game) {
    openToTheEnd(game, openGame1, QuizChild{kClothes}, 90, "game 1");
  };
  DrawScene(state, "Game1Results", BUDAYA_ASSETS_DIR, {open, {}, 150, true});
}
// Game 2 from the board swelling in with its title, with a child carrying the dishes as soon as
// the board stands at full size: the dish group swelling in, a dish following the finger over
// the others, the marks of the placed dishes, a failed carry going home now and then, the board
// swelling and shrinking away and growing back with the next set's pictures and names, and the
// timer text changing every second. The three passes play on: 30 s of the game.
void Game2(benchmark::State& state) {
  FoodChild child;
  DrawScene(state, "Game2", BUDAYA_ASSETS_DIR, {openGame2, std::ref(child)});
}
// Game 2's result panel coming in, from its end, 2.5 s a pass, as game 1's; behind it the last
// set's change-over (after the tenth set) or the set the time cut short. Each pass plays the game
// anew to there, undrawn.
void Game2Results(benchmark::State& state) {
  const auto open = [](budaya::HeadlessGame& game) {
    openToTheEnd(game, openGame2, FoodChild{}, 90, "game 2");
  };
  DrawScene(state, "Game2Results", BUDAYA_ASSETS_DIR, {open, {}, 150, true});
}
// Game 3 from the board swelling in, with a child answering every 4 s, as soon as the balloons
// take a tap again, the first time while the first bunch still rises: the swaying balloons with
// their houses rising, a mark on the tapped one, the bunch floating up while the next one comes
// up behind it (each new flight takes over from the rise), the jumps aside and below, and the
// timer text changing every second. The three passes play on: 30 s of the game.
void Game3(benchmark::State& state) {
  QuizChild child{kBalloons};
  DrawScene(state, "Game3", BUDAYA_ASSETS_DIR, {openGame3, std::ref(child)});
}
// Game 3's result panel coming in, from the tenth answer, 2.5 s a pass, as game 1's; the
// bunch flies away behind it. Each pass plays the game anew to there, undrawn.
void Game3Results(benchmark::State& state) {
  const auto open = [](budaya::HeadlessGame& game) {
    openToTheEnd(game, openGame3, QuizChild{kBalloons}, 90, "game 3");
  };
  DrawScene(state, "Game3Results", BUDAYA_ASSETS_DIR, {open, {}, 150, true});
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
BENCHMARK(Game1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Game1Results)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Game2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Game2Results)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Game3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Game3Results)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BusyScene)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FixtureScene)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  budaya::bench::TimingReporter reporter;
  if (!budaya::bench::runBenchmarks(argc, argv, reporter)) return 1;
  const auto floor = reporter.seconds.find("BareLoop/iterations:3");
  if (floor == reporter.seconds.end()) return 1;
  const double clearFrame = floor->second / kFrames;
  std::printf(
      "\nframe cost at %dx%d, software renderer; clear-and-present %.3f ms a frame; the bare "
      "redraw copies each frame's quads upright from ready textures:\n",
      kWidth, kHeight, clearFrame * 1000);
  double slowest = 0;
  const char* slowestScene = "";
  double menuRatio = 0, menuToBare = 0;
  for (const char* name : {"MainMenu", "Story", "Learning", "Game1", "Game1Results", "Game2",
                           "Game2Results", "Game3", "Game3Results", "BusyScene", "FixtureScene"}) {
    const auto it = reporter.seconds.find(std::string(name) + "/iterations:3");
    if (it == reporter.seconds.end()) continue;
    const double frame = it->second / passFrames()[name];
    const Floor& bare = floors()[name];
    const double bareFrame = bare.frames ? bare.seconds / bare.frames : 0;
    std::printf(
        "  %-12s %7.3f ms a frame: %6.2fx clear-and-present, %5.2fx its bare redraw (%.3f ms, "
        "%.0f quads); slowest frame %5.1f ms (frame %d of a pass)\n",
        name, frame * 1000, frame / clearFrame, bareFrame > 0 ? frame / bareFrame : 0,
        bareFrame * 1000, bare.frames ? static_cast<double>(bare.quads) / bare.frames : 0,
        worstFrames()[name] * 1000, worstFrameNumbers()[name]);
    if (std::string(name) == "MainMenu") {
      menuRatio = frame / clearFrame;
      menuToBare = bareFrame > 0 ? frame / bareFrame : 0;
    }
    // The stand-ins are not the game's scenes.
    if (worstFrames()[name] > slowest && std::string(name) != "BusyScene" &&
        std::string(name) != "FixtureScene") {
      slowest = worstFrames()[name];
      slowestScene = name;
    }
  }
  std::printf("\n");
  using budaya::bench::milliseconds;
  using budaya::bench::printRow;
  printRow("main menu frame, software renderer (frame_bench), vs clear-and-present", menuRatio, 3);
  printRow("the same vs its bare redraw (each quad upright from ready textures)", menuToBare, 3);
  printRow(std::string("slowest frame of any scene (") + slowestScene + ") vs 16 ms",
           slowest / 0.016, 1, "(" + milliseconds(slowest) + ")");
  return 0;
}
