/*
 * Drives a headless game from a test and reads back what happened as trace lines. The constructor
 * loads the scene library, launch() makes the game over the chosen scene source and ties the
 * printer to its clock, and the input methods then advance it frame by frame. The game exists only
 * after launch() or launchOn(), so those come before any run, input or node lookup. The trace
 * methods parse the text gathered in out_, each building on the one before.
 */
#include "tests/support/menu_game.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/lib/controllers.h"
#include "flags/global_variabel.h"
#include "tests/fixtures/controller/fixture_controllers.h"

namespace budaya::testkit {

namespace {

// Serves a named scene for the launch's scene 0, and everything else as the scenes it wraps.
class OpensOn final : public SceneSource {
 public:
  OpensOn(SceneSource& scenes, std::string named) : scenes_(scenes), named_(std::move(named)) {}

  int sceneCount() const override { return scenes_.sceneCount(); }
  bool hasNamed(const std::string& name) const override { return scenes_.hasNamed(name); }
  std::unique_ptr<Scene> build(int number, Services& s, Stage& stage) override {
    if (launched_) return scenes_.build(number, s, stage);
    launched_ = true;
    return scenes_.build(named_, s, stage);
  }
  std::unique_ptr<Scene> build(const std::string& name, Services& s, Stage& stage) override {
    // A load by name uses up the redirect too, so a load by number after it is passed on
    // unchanged.
    launched_ = true;
    return scenes_.build(name, s, stage);
  }

 private:
  SceneSource& scenes_;
  std::string named_;
  bool launched_ = false;
};

}  // namespace

TracedGame::TracedGame(bool standIns) : TracedGame(BUDAYA_ASSETS_DIR "/scenes", false) {
  // The delegated constructor has already loaded the library, so the wrapper can refer to it here.
  if (standIns) source_ = std::make_unique<WithStandIns>(*library_);
}

TracedGame::TracedGame(const std::filesystem::path& scenes) : TracedGame(scenes, true) {}

TracedGame::TracedGame(const std::filesystem::path& scenes, bool fixtures) {
  GlobalVariabel::launch();
  registerGameControllers(registry_);
  if (fixtures) registerFixtureControllers(registry_);
  library_ = std::make_unique<SceneLibrary>(scenes, registry_, BUDAYA_VOICE_DIR, BUDAYA_SOUND_DIR);
  library_->load();
}

TracedGame::~TracedGame() {
  game_.reset();  // the scene ends before the library that built it
  GlobalVariabel::launch();
}

void TracedGame::launch(std::uint32_t seed) {
  game_ = std::make_unique<HeadlessGame>(opening_ ? *opening_ : scenes(), printer_, seed);
  // The clock belongs to the game just made, so the printer gets it after construction but before
  // launch() starts the game.
  printer_.watch(game_->game().clock());
  game_->launch();
}

void TracedGame::launchOn(const std::string& named) {
  opening_ = std::make_unique<OpensOn>(scenes(), named);
  launch();
}

SceneSource& TracedGame::scenes() {
  return source_ ? *source_ : *library_;
}

void TracedGame::runTo(double t) {
  game_->advanceTo(t);
}

// Runs to the frame before `t`, so that the next frame, the one that takes the input, is at t.
void TracedGame::into(double t) {
  game_->advanceTo(t - game_->stepSeconds());
}

void TracedGame::tap(double t, const std::string& name) {
  into(t);
  // The name is looked up after advancing, so a node that appeared on the way is found, and the
  // tap is given before step() runs the frame that takes it.
  game_->tap(node(name));
  game_->step();
}

void TracedGame::back(double t) {
  into(t);
  game_->back();
  game_->step();
}

Node& TracedGame::node(const std::string& name) {
  Node* n = scene().findByName(name);
  if (!n) throw std::runtime_error("the scene has no node or field " + name);
  return *n;
}

std::vector<std::string> TracedGame::trace() const {
  std::vector<std::string> lines;
  std::istringstream in(out_.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> TracedGame::traced(const std::string& text) const {
  std::vector<std::string> found;
  for (const std::string& line : trace())
    if (line.find(text) != std::string::npos) found.push_back(line);
  return found;
}

std::vector<std::string> TracedGame::sceneLoads() const {
  std::vector<std::string> loads;
  for (const std::string& line : traced(" scene ")) {
    // "T scene N CONTROLLER": the time and the scene
    loads.push_back(line.substr(0, line.find(' ', line.find(" scene ") + 7)));
  }
  if (!loads.empty()) loads.erase(loads.begin());  // the launch
  return loads;
}

}  // namespace budaya::testkit
