// Components: behaviours a scene carries beside its controller, each with its own fields,
// actions, every-frame step and routines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "flags/global_variabel.h"
#include "platform/headless/headless_game.h"
#include "scene/scene_error.h"
#include "scene/scene_library.h"
#include "tests/fixtures/controller/fixture_controllers.h"
#include "tests/fixtures/controller/fixture_guard.h"
#include "tests/support/code_scene.h"

namespace budaya {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the fixture scenes whose first scene carries the given components and a button that
// calls the guard's action by its qualified name.
class ComponentScene : public ::testing::Test {
 protected:
  // Each test works on its own folder, told apart by the test's name, so the shared fixtures stay
  // untouched. Leftovers are removed first because a plain recursive copy fails on files that
  // already exist.
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() /
        ("budaya-component-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::copy(BUDAYA_FIXTURES_DIR "/assets", dir_, fs::copy_options::recursive);
    registerFixtureControllers(registry_);
    GlobalVariabel::launch();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Changes awal.json in the copy only. The components are replaced but the button is appended, so
  // a second call on the same folder would leave two nodes named Tombol_Tutup.
  void write(const json& components, const std::string& action = "FixtureGuard.Tutup") {
    const fs::path file = dir_ / "scenes" / "awal.json";
    json doc = json::parse(std::ifstream(file));
    doc["components"] = components;
    doc["nodes"].push_back({{"name", "Tombol_Tutup"},
                            {"pos", {0, -100}},
                            {"size", {200, 100}},
                            {"button", {{"onClick", action}}}});
    // The temporary stream closes at the end of this statement, so the file is complete before
    // load() reads it.
    std::ofstream(file) << doc.dump(2);
  }

  // Reads the folder as it stands now, so write() has to come first. A faulty scene leaves here as
  // a SceneError.
  std::unique_ptr<SceneLibrary> load() {
    auto lib = std::make_unique<SceneLibrary>(dir_ / "scenes", registry_, dir_ / "voice");
    lib->load();
    return lib;
  }

  // An empty list means the folder loaded. Only SceneError is turned into messages; another
  // exception still fails the test.
  std::vector<std::string> faults() {
    try {
      load();
    } catch (const SceneError& e) {
      return e.messages();
    }
    return {};
  }

  // Loads the folder and launches the game on it.
  HeadlessGame& launch() {
    // The library goes into its member before the game is built on it, so it lives as long as the
    // fixture.
    library_ = load();
    game_ = std::make_unique<HeadlessGame>(*library_, events);
    game_->launch();
    return *game_;
  }

  // Members are destroyed in reverse order, so the game, declared last, goes before the library
  // and the log it was given.
  testkit::EventLog events;
  fs::path dir_;
  ControllerRegistry registry_;
  std::unique_ptr<SceneLibrary> library_;
  std::unique_ptr<HeadlessGame> game_;
};

// One guard without a name of its own, so it goes by its class name. Its Panel is the node Benda,
// which Tutup shrinks away.
const json kGuard = json::array({{{"class", "FixtureGuard"}, {"fields", {{"Panel", "Benda"}}}}});

TEST_F(ComponentScene, AnswersTheSameBackPressAsTheControllerAndItsOwnControls) {
  write(kGuard);
  HeadlessGame& game = launch();
  ASSERT_EQ(game.scene().components.size(), 1u);
  auto& guard = static_cast<FixtureGuard&>(*game.scene().components[0]);

  game.advanceTo(2);
  // Clears what was logged during the first two seconds, so the next check sees only the answers
  // to this press.
  events.lines.clear();
  game.back();
  // The press is handled in this step, so the guard's routine starts at 2 + 1/60 s; the later
  // check adds its one-second wait and a hair for rounding.
  game.step();
  // Both react to one press, the controller first.
  EXPECT_EQ(events.lines, (std::vector<std::string>{"log kembali 1", "log penjaga kembali"}));

  game.tap(*game.scene().findByName("Tombol_Tutup"));
  game.step();
  EXPECT_EQ(guard.closed, 1);
  game.advance(0.5);
  EXPECT_EQ(game.scene().findByName("Benda")->scale, (Vec3{0, 0, 1}));
  // Its routine waits on the scene's clock like any other.
  game.advanceTo(2 + 1.0 / 60 + 1 + 1e-6);
  EXPECT_EQ(events.lines.back(), "log penjaga selesai");
  // Its fields and state are known by qualified names, beside the controller's.
  EXPECT_EQ(game.scene().findByName("FixtureGuard.Panel"), game.scene().findByName("Benda"));
  // The component's state carries its name as a prefix, while the controller's keeps the bare one,
  // so the two can't collide.
  EXPECT_TRUE(game.scene().stateValues.count("FixtureGuard.closed"));
  EXPECT_TRUE(game.scene().stateValues.count("gameState"));
}

TEST_F(ComponentScene, EndsWithItsSceneRoutinesAndAll) {
  write(kGuard);
  HeadlessGame& game = launch();
  game.advanceTo(1.5);
  game.tap(*game.scene().findByName("Tombol_Satu"));  // scene 1 loads four seconds later
  // The load is due at about 5.5 s. A routine of one second begun at 5 s would end at about 6 s,
  // so the scene goes while it is still waiting.
  game.advanceTo(5);
  game.back();  // the guard starts a routine of one second, cut short by the load
  game.advanceTo(10);
  EXPECT_EQ(game.scene().number, 1);
  EXPECT_TRUE(game.scene().components.empty());
  // One reaction and no ending show that the routine did start and was then dropped with its
  // scene, not carried into the next.
  EXPECT_EQ(std::count(events.lines.begin(), events.lines.end(), "log penjaga kembali"), 1);
  EXPECT_EQ(std::count(events.lines.begin(), events.lines.end(), "log penjaga selesai"), 0);
}

TEST_F(ComponentScene, FaultsNameTheComponent) {
  // Each case breaks one thing and gives the text its fault must contain, which names the
  // component by index or by qualified name.
  const struct {
    const char* name;
    json components;
    std::string action;
    std::string message;
  } cases[] = {
      {"unknown class", json::array({{{"class", "Penjaga"}}}), "Pilih",
       "awal.json: components[0].class: no component class \"Penjaga\""},
      {"its field", json::array({{{"class", "FixtureGuard"}, {"fields", {{"Panel", "Tiada"}}}}}),
       "FixtureGuard.Tutup", "awal.json: FixtureGuard.Panel: no node named \"Tiada\""},
      {"two of one name",
       json::array({{{"class", "FixtureGuard"}, {"fields", {{"Panel", "Benda"}}}},
                    {{"class", "FixtureGuard"}, {"fields", {{"Panel", "Benda"}}}}}),
       "FixtureGuard.Tutup", "awal.json: components[1].name: another component"},
      {"an action by its bare name", kGuard, "Tutup", "no action \"Tutup\" in FixtureScene"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from a fresh copy, because write() would otherwise add another button to
    // the file of the case before.
    fs::remove_all(dir_);
    fs::copy(BUDAYA_FIXTURES_DIR "/assets", dir_, fs::copy_options::recursive);
    // "Pilih" is only a marker in the table: that case writes "FixtureScene" as the button's
    // action instead.
    write(c.components, c.action == "Pilih" ? "FixtureScene" : c.action);
    const auto messages = faults();
    // Must stop here when nothing was reported, since the next line reads the first message. Only
    // that one is compared, so further faults in the same file don't matter.
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find(c.message), std::string::npos) << messages[0];
  }
}

TEST_F(ComponentScene, TwoOfOneClassLiveSideBySideUnderTheirNames) {
  // Actions are qualified by the component's own name when it has one, so the button reaches Kanan
  // although both share a class.
  write(json::array(
            {{{"class", "FixtureGuard"}, {"name", "Kiri"}, {"fields", {{"Panel", "Benda"}}}},
             {{"class", "FixtureGuard"}, {"name", "Kanan"}, {"fields", {{"Panel", "Panel"}}}}}),
        "Kanan.Tutup");
  HeadlessGame& game = launch();
  game.tap(*game.scene().findByName("Tombol_Tutup"));
  game.advance(1);
  // Components keep the order of the scene file: 0 is Kiri, 1 is Kanan. Only the one addressed has
  // closed, and it shrank its own Panel node.
  EXPECT_EQ(static_cast<FixtureGuard&>(*game.scene().components[0]).closed, 0);
  EXPECT_EQ(static_cast<FixtureGuard&>(*game.scene().components[1]).closed, 1);
  EXPECT_EQ(game.scene().findByName("Panel")->scale, (Vec3{0, 0, 1}));
}

}  // namespace
}  // namespace budaya
