#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/trace.h"
#include "platform/headless/headless_game.h"
#include "scene/scene_library.h"
#include "tests/support/code_scene.h"

namespace budaya::testkit {

// The game's own scene list, with empty stand-ins for the scenes it does not have yet, so that a
// load of one of them shows in the trace. A scene the list has is the real one.
class WithStandIns final : public SceneSource {
 public:
  explicit WithStandIns(SceneLibrary& real) : real_(real) {
    for (int n = 0; n < kNumbered; ++n) standIns_.add("stand-in " + std::to_string(n));
    standIns_.addUnlisted("Story");
  }
  static constexpr int kNumbered = 5;

  int sceneCount() const override { return std::max(real_.sceneCount(), kNumbered); }
  bool hasNamed(const std::string& name) const override {
    return real_.hasNamed(name) || standIns_.hasNamed(name);
  }
  std::unique_ptr<Scene> build(int number, Services& s, Stage& stage) override {
    return real_.hasNumbered(number) ? real_.build(number, s, stage)
                                     : standIns_.build(number, s, stage);
  }
  std::unique_ptr<Scene> build(const std::string& name, Services& s, Stage& stage) override {
    return real_.hasNamed(name) ? real_.build(name, s, stage) : standIns_.build(name, s, stage);
  }

 private:
  SceneLibrary& real_;
  CodeScenes standIns_;
};

// The game headless, with every event traced as budaya-sim prints it. Inputs go into the frame
// at their time, as budaya-sim's do.
class TracedGame {
 public:
  // On the game's own scenes (assets/scenes). `standIns`: the scenes the list lacks load as
  // empty stand-ins instead of being refused.
  explicit TracedGame(bool standIns = true);
  // On another scenes folder, whose scenes may use the fixture controllers too.
  explicit TracedGame(const std::filesystem::path& scenes);
  ~TracedGame();

  void launch(std::uint32_t seed = 1);
  // Opens straight on the scene of that name ("Story"), as if the launch had loaded it; scene 0
  // and every later load come as usual.
  void launchOn(const std::string& named);
  void runTo(double t);
  void tap(double t, const std::string& name);
  void back(double t);

  Scene& scene() { return game_->scene(); }
  HeadlessGame& game() { return *game_; }
  // A controller field ("Button_Pilihan_Belajar[2]") or a node name; fails the test if missing.
  Node& node(const std::string& name);
  // The trace lines so far, "T event ...".
  std::vector<std::string> trace() const;
  // Trace lines that contain `text`.
  std::vector<std::string> traced(const std::string& text) const;
  // The scenes loaded after the first, "T scene N" (or "T scene NAME"), whichever controller
  // they have: a stand-in now, the real scene once it exists.
  std::vector<std::string> sceneLoads() const;

 private:
  TracedGame(const std::filesystem::path& scenes, bool fixtures);
  void into(double t);
  SceneSource& scenes();  // with the stand-ins, or the library alone
  ControllerRegistry registry_;
  std::unique_ptr<SceneLibrary> library_;
  std::unique_ptr<SceneSource> source_;
  std::unique_ptr<SceneSource> opening_;  // launchOn's first scene
  std::ostringstream out_;
  sim::TracePrinter printer_{out_};
  std::unique_ptr<HeadlessGame> game_;
};

}  // namespace budaya::testkit
