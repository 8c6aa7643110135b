// The scene list against the scenes the game's controllers load: a list that lacks one is refused
// when the game loads it, so that no way out of a scene ends in front of an empty screen; and a
// child's random play over the real game loads no scene that its controller does not declare.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/lib/controllers.h"
#include "flags/global_variabel.h"
#include "flags/scene_table.h"
#include "scene/controller_registry.h"
#include "scene/scene_error.h"
#include "scene/scene_library.h"
#include "tests/support/menu_game.h"
#include "tests/support/programs.h"
#include "tests/support/scene_faults.h"

namespace budaya {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

ControllerRegistry gameRegistry() {
  ControllerRegistry registry;
  registerGameControllers(registry);
  return registry;
}

// A copy of the game's assets whose scene list a test changes; load() gives the loader's
// messages, none when the list is taken.
class GameList {
 public:
  GameList() : scenes_(testkit::copyGameAssets(dir_.path())) {
    list = json::parse(testkit::readFile(scenes_ / "scenes.json"));
  }
  std::vector<std::string> load(const ControllerRegistry& registry = gameRegistry()) {
    testkit::writeFile(scenes_ / "scenes.json", list.dump());
    library_ =
        std::make_unique<SceneLibrary>(scenes_, registry, BUDAYA_VOICE_DIR, BUDAYA_SOUND_DIR);
    try {
      library_->load();
    } catch (const SceneError& e) {
      return e.messages();
    }
    return {};
  }
  SceneLibrary& library() { return *library_; }
  const fs::path& scenes() const { return scenes_; }

  json list;

 private:
  testkit::TempDir dir_;
  fs::path scenes_;
  std::unique_ptr<SceneLibrary> library_;
};

struct Refused {
  const char* what;
  std::function<void(json& list)> change;
  std::vector<std::string> messages;  // every message, whole
};

TEST(SceneList, ALackingSceneThatAControllerLoadsIsRefusedWithOneMessageEach) {
  const auto notBuilt = [](int n) {
    return "scenes.json: scenes[" + std::to_string(n) +
           "]: missing; expected a scene file or null (a scene not built yet) (the list has 2), as "
           "it is loaded by MainMenu (menu.json)";
  };
  const Refused cases[] = {
      {"without the story, which the story offer loads",
       [](json& l) { l["named"].erase("Story"); },
       {"scenes.json: named: missing \"Story\"; expected a scene file under that name, as it is "
        "loaded by MainMenu (menu.json)"}},
      {"the story under another name",
       [](json& l) {
         l["named"] = {{"Cerita", "story.json"}};
       },
       {"scenes.json: named: missing \"Story\"; expected a scene file under that name, as it is "
        "loaded by MainMenu (menu.json)"}},
      {"the learning scene kept for later: the menu has no way back from its topics",
       [](json& l) { l["scenes"][1] = nullptr; },
       {"scenes.json: scenes[1]: found null (a scene not built yet); expected a scene file, as it "
        "is loaded by MainMenu (menu.json)"}},
      {"the list cut after the learning scene: the games' places are not even kept",
       [](json& l) {
         l["scenes"] = {"menu.json", "belajar.json"};
       },
       {notBuilt(2), notBuilt(3), notBuilt(4)}},
      {"game 1 one place on: its restart would load the empty place it left",
       [](json& l) {
         l["scenes"] = {"menu.json", "belajar.json", nullptr, "bermain_1.json"};
       },
       {"scenes.json: scenes[2]: found null (a scene not built yet); expected a scene file, as it "
        "is loaded by Bermain_1 (bermain_1.json)",
        "scenes.json: scenes[4]: missing; expected a scene file or null (a scene not built yet) "
        "(the list has 4), as it is loaded by MainMenu (menu.json)"}},
      {"an empty scene name",
       [](json& l) { l["named"][""] = "story.json"; },
       {"scenes.json: named: expected a scene name of at least one character, found the empty "
        "name \"\" (for the text \"story.json\")"}},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.what);
    GameList game;
    c.change(game.list);
    EXPECT_THAT(game.load(), ElementsAreArray(c.messages));
  }
}

TEST(SceneList, AGameKeptForLaterAndANameNoControllerLoadsAreTaken) {
  const std::pair<const char*, std::function<void(json&)>> cases[] = {
      {"the game's own list", [](json&) {}},
      {"every game kept for later",
       [](json& l) {
         l["scenes"] = {"menu.json", "belajar.json", nullptr, nullptr, nullptr};
       }},
      {"game 2 kept for later", [](json& l) { l["scenes"][3] = nullptr; }},
      {"a named scene nothing loads", [](json& l) { l["named"]["Lagi"] = "belajar.json"; }},
  };
  for (const auto& [what, change] : cases) {
    SCOPED_TRACE(what);
    GameList game;
    change(game.list);
    EXPECT_THAT(game.load(), IsEmpty());
  }
  GameList kept;
  kept.list["scenes"][3] = nullptr;
  ASSERT_THAT(kept.load(), IsEmpty());
  EXPECT_FALSE(kept.library().hasNumbered(scenes::game(2)));
  EXPECT_TRUE(kept.library().hasNumbered(scenes::game(3)));
}

// The loads a scene's components declare count as much as its controller's.
TEST(SceneList, AComponentsLoadsAreCheckedToo) {
  ControllerRegistry registry = gameRegistry();
  registry.add("PopUpPanels", [] { return gameRegistry().make("PopUpPanels"); },
               {SceneOpening::named("Iklan"), SceneOpening::numberOrAwaited(7)});
  GameList game;
  EXPECT_THAT(game.load(registry),
              ElementsAre("scenes.json: scenes[7]: missing; expected a scene file or null (a scene "
                          "not built yet) (the list has 5), as it is loaded by PopUpPanels "
                          "(menu.json)",
                          "scenes.json: named: missing \"Iklan\"; expected a scene file under that "
                          "name, as it is loaded by PopUpPanels (menu.json)"));
  game.list["named"]["Iklan"] = "story.json";
  game.list["scenes"] = {"menu.json",      "belajar.json", "bermain_1.json", "bermain_2.json",
                         "bermain_3.json", nullptr,        nullptr,          nullptr};
  EXPECT_THAT(game.load(registry), IsEmpty());
}

// A list with other faults is not checked for what it lacks: its numbers may be off, and its own
// messages say what is wrong.
TEST(SceneList, AListWithAFaultOfItsOwnSaysOnlyThat) {
  GameList game;
  game.list["scenes"][1] = "../belajar.json";
  game.list["named"].erase("Story");
  const auto messages = game.load();
  ASSERT_EQ(messages.size(), 1u) << testing::PrintToString(messages);
  EXPECT_THAT(messages[0], HasSubstr("scenes.json: scenes[1]: expected the name of a file"));
}

TEST(SceneList, TheGameRefusesToStartOnAListWithoutTheStory) {
  GameList game;
  game.list["named"].erase("Story");
  testkit::writeFile(game.scenes() / "scenes.json", game.list.dump());
  const std::vector<std::string> env =
      testkit::environmentWithout({"DISPLAY=", "WAYLAND_DISPLAY="}, {"SDL_VIDEODRIVER=offscreen"});
  const testkit::Outcome r =
      testkit::runProgram({BUDAYA_GAME, "--scenes", game.scenes().string()}, {}, &env);
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(
      r.err,
      "scenes.json: named: missing \"Story\"; expected a scene file under that name, as it is "
      "loaded by MainMenu (menu.json)\n");
}

// ---- What the controllers declare against what they do -----------------------------------------

// The classes of a scene of the game's own: its controller and its components.
std::vector<std::string> classesOfScene(const Scene& scene) {
  const json doc =
      json::parse(testkit::readFile(fs::path(BUDAYA_ASSETS_DIR) / "scenes" / scene.file));
  std::vector<std::string> classes{doc["controller"]["class"].get<std::string>()};
  for (const json& c : doc.value("components", json::array()))
    classes.push_back(c["class"].get<std::string>());
  return classes;
}

std::string targetName(const std::variant<int, std::string>& target) {
  if (const int* n = std::get_if<int>(&target)) return "scene " + std::to_string(*n);
  return "scene \"" + std::get<std::string>(target) + "\"";
}

// A child's random play over the whole game: taps on any button that takes one, Back now and
// then, a few seconds of looking. Every scene that gets loaded must be one that the scene it was
// loaded from declares, or the list check would let a list through that strands the child. Each
// game's restart, which random taps rarely reach before the child leaves, is played on purpose.
class Walk {
 public:
  explicit Walk(const ControllerRegistry& registry) {
    for (const std::string& cls : registry.names())
      for (const SceneOpening& o : registry.opens(cls))
        declared_.insert(cls + " -> " + targetName(o.scene));
  }

  void play(std::uint32_t seed, double seconds) {
    std::mt19937 random(seed);
    auto roll = [&](int from, int to) {
      return std::uniform_int_distribution<int>(from, to)(random);
    };
    relaunch(seed);
    double t = 0;
    while (t < seconds && !::testing::Test::HasFatalFailure()) {
      if (game_->game().game().quitting()) relaunch(++seed);  // the exit panel's yes
      t = std::max(t, game_->game().time()) + roll(1, 90) / 60.0;
      runTo(t - game_->game().stepSeconds());  // the frame before the act's
      // Mostly taps; now and then Back, or a few seconds of looking.
      const int action = roll(0, 39);
      if (action == 0) {
        game_->game().back();
      } else if (action < 4) {
        t += roll(1, 5);
      } else {
        std::vector<Node*> buttons;
        game_->scene().root().visit([&](Node& n) {
          if (n.button && n.button->interactable && n.activeInHierarchy()) buttons.push_back(&n);
        });
        if (!buttons.empty()) {
          // A curious child: every other tap goes to the button of this scene tapped least.
          Node* chosen =
              buttons[static_cast<std::size_t>(roll(0, static_cast<int>(buttons.size()) - 1))];
          if (roll(0, 1) == 0)
            for (Node* b : buttons)
              if (taps_[file_ + ":" + b->name] < taps_[file_ + ":" + chosen->name]) chosen = b;
          ++taps_[file_ + ":" + chosen->name];
          game_->game().tap(*chosen);
        }
      }
      step();
    }
  }

  // A game opened straight, left alone until its time is up, then its restart on the result
  // panel: the one way out that random taps rarely reach.
  void restart(int scene) {
    relaunch(1);
    for (bool* tutorial : {&GlobalVariabel::isTutorialBermain1, &GlobalVariabel::isTutorialBermain2,
                           &GlobalVariabel::isTutorialBermain3})
      *tutorial = false;  // seen: the game's time runs from the start
    game_->game().game().loadScene(scene);
    game_->game().step();
    watch();
    runTo(game_->game().time() + 300);  // past the longest game's time
    Node* restart = game_->scene().findByName("Button_Restart");
    ASSERT_NE(restart, nullptr) << "scene " << scene;
    game_->game().tap(*restart);
    const std::uint64_t serial = serial_;
    runTo(game_->game().time() + 10);
    EXPECT_NE(serial_, serial) << "scene " << scene << " was not loaded again";
  }

  int loads() const { return loads_; }  // scenes the game itself loaded

 private:
  void relaunch(std::uint32_t seed) {
    game_.reset();
    game_ = std::make_unique<testkit::TracedGame>(false);
    game_->launch(seed);
    watch();
  }
  void watch() {
    serial_ = game_->scene().serial;
    file_ = game_->scene().file;
    classes_ = classesOfScene(game_->scene());
  }
  void runTo(double t) {
    while (game_->game().time() < t - 1e-9 && !game_->game().game().quitting()) step();
  }
  // One frame; a load at its end must be one the scene left declares.
  void step() {
    game_->game().step();
    const Scene& to = game_->scene();
    if (to.serial == serial_) return;
    const std::variant<int, std::string> target =
        to.number >= 0 ? std::variant<int, std::string>(to.number) : to.name;
    bool allowed = false;
    for (const std::string& cls : classes_)
      allowed = allowed || declared_.count(cls + " -> " + targetName(target)) > 0;
    ++loads_;
    ASSERT_TRUE(allowed) << "at " << game_->game().time() << " s, " << file_ << " ("
                         << testing::PrintToString(classes_) << ") loaded " << targetName(target)
                         << ", which none of its classes declares";
    watch();
  }

  int loads_ = 0;
  std::set<std::string> declared_;
  std::map<std::string, int> taps_;  // by "file:node"
  std::unique_ptr<testkit::TracedGame> game_;
  std::uint64_t serial_ = 0;
  std::string file_;
  std::vector<std::string> classes_;
};

TEST(SceneList, RandomPlayLoadsOnlyScenesTheirLoadersDeclare) {
  Walk walk(gameRegistry());
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    walk.play(seed, 600);
  }
  for (int game = 1; game <= 3; ++game) walk.restart(scenes::game(game));
  EXPECT_GT(walk.loads(), 30) << "the walk should go from scene to scene";
}

}  // namespace
}  // namespace budaya
