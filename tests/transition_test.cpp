// The full-screen fade between scenes, in every scene of the game's scene list, on a wide and a
// tall screen. While it covers the screen, as a scene opens and while the scene is left, every
// touch lands on it and no button beneath it reacts; at the opening it holds touches for the
// scene's first second, until the scene's start routine has begun, and then takes none.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flags/global_variabel.h"
#include "platform/input.h"
#include "platform/node.h"
#include "tests/support/menu_game.h"
#include "tests/support/scene_faults.h"

namespace budaya {
namespace {

using G = GlobalVariabel;
using ::testing::IsEmpty;
using testkit::TracedGame;

constexpr double kFrame = 1.0 / 60;
constexpr double kHold = 1;  // every scene's start routine begins after its first second

// The scenes of the game's own list: the numbered ones built so far, then the named ones.
std::vector<std::string> listedScenes() {
  std::ifstream in(BUDAYA_ASSETS_DIR "/scenes/scenes.json");
  const nlohmann::json list = nlohmann::json::parse(in);
  std::vector<std::string> scenes;
  for (std::size_t n = 0; n < list.at("scenes").size(); ++n)
    if (!list["scenes"][n].is_null()) scenes.push_back(std::to_string(n));
  for (const auto& [name, file] : list.at("named").items()) scenes.push_back(name);
  return scenes;
}

struct Screen {
  const char* name;
  float width, height;
};

void PrintTo(const Screen& s, std::ostream* os) {
  *os << s.width << "x" << s.height;
}

const Screen kScreens[] = {{"Wide", 1920, 1080}, {"Tall", 1080, 1920}};

class Transition : public ::testing::TestWithParam<std::tuple<std::string, Screen>> {
 public:  // the table of ways to leave drives it too
  const std::string& sceneName() const { return std::get<0>(GetParam()); }
  const Screen& screen() const { return std::get<1>(GetParam()); }

  // Opens the scene straight from the launch, every tutorial seen, on the screen of the case;
  // t0 is the moment it loaded.
  void enter() {
    G::isTutorialBelajar = G::isTutorialBermain1 = G::isTutorialBermain2 = G::isTutorialBermain3 =
        false;
    if (sceneName() == "0") {
      game.launch();
    } else if (std::isdigit(static_cast<unsigned char>(sceneName()[0]))) {
      game.launch();
      game.game().game().loadScene(std::stoi(sceneName()));
      game.game().step();
    } else {
      game.launchOn(sceneName());
    }
    game.game().game().setScreen(screen().width, screen().height);
    t0 = game.game().time();
    countClicks();
  }

  double sinceLoad() { return game.game().time() - t0; }
  double nextFrameSinceLoad() { return game.game().nextStepTime() - t0; }

  // Points of a grid over the whole window, its corners and edges included, that a touch in the
  // next frame would not put on the fade, with what it would land on instead.
  std::vector<std::string> pastTheFade() {
    Scene& scene = game.scene();
    const Node* fade = scene.findByName("transition");
    std::vector<std::string> missed;
    for (int i = 0; i <= 6; ++i)
      for (int j = 0; j <= 6; ++j) {
        const Vec2 p{0.5f + (screen().width - 1) * i / 6, 0.5f + (screen().height - 1) * j / 6};
        const Node* hit = hitTest(scene, p);
        if (hit == fade) continue;
        // Appended piece by piece: GCC 12 at -O3 takes `"(" + text` for an overlapping copy.
        std::string where = "(";
        where += std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ") on ";
        where += hit ? hit->name : "nothing";
        missed.push_back(where);
      }
    return missed;
  }
  bool fadeTakesATouchAnywhere() { return pastTheFade().size() < 49; }

  // Every button of the scene reports its clicks into `clicked`, and still does what it does.
  void countClicks() {
    buttons.clear();
    game.scene().root().visit([&](Node& n) {
      if (!n.button) return;
      buttons.push_back(&n);
      n.button->onClick = [this, name = n.name, act = n.button->onClick] {
        clicked.push_back(name);
        if (act) act();
      };
    });
  }
  // A tap on the next of the scene's buttons, at its centre, in the next frame.
  void tapTheNextButton() {
    if (buttons.empty()) return;
    game.game().tap(*buttons[nextButton++ % buttons.size()]);
  }

  // Runs frame by frame until the named button would take a tap at its centre, then taps it.
  void tapOnceReachable(const std::string& name, double limit = 20) {
    Node& button = game.node(name);
    while (hitTest(game.scene(), button.screenCentre()) != &button) {
      const Node* hit = hitTest(game.scene(), button.screenCentre());
      ASSERT_LT(sinceLoad(), limit)
          << name << " never became reachable: " << (hit ? hit->name : std::string("nothing"))
          << " over it";
      game.game().step();
    }
    game.game().tap(button);
    game.game().step();
  }

  TracedGame game;
  double t0 = 0;
  std::vector<Node*> buttons;
  std::size_t nextButton = 0;
  std::vector<std::string> clicked;
};

// How a child leaves each scene, with taps after its opening: those taps must land. Every scene of
// the list needs its row.
const std::map<std::string, std::function<void(Transition&)>> kLeave = {
    {"0",
     [](Transition& t) {
       t.tapOnceReachable("Button_Belajar");
       t.tapOnceReachable("Belajar1Btn");
     }},
    {"1", [](Transition& t) { t.tapOnceReachable("Button_Back_To_MainMenu"); }},
    {"2", [](Transition& t) { t.tapOnceReachable("Button_Back_1"); }},
    {"3", [](Transition& t) { t.tapOnceReachable("Button_Back_1"); }},
    {"4", [](Transition& t) { t.tapOnceReachable("Button_Back_1"); }},
    // Next, once it is live on each of the three panels: the last one leaves at once.
    {"Story",
     [](Transition& t) {
       for (double at : {8.0, 15.0, 22.0}) {
         t.game.runTo(t.t0 + at - kFrame);
         t.tapOnceReachable("button_Next");
       }
     }},
};

TEST_P(Transition, HoldsEveryTouchForTheScenesFirstSecond) {
  enter();
  // Each frame up to and including the one at 1 s routes its touches before the start routine
  // and the fade move on: all of them land on the fade. A button is tapped in each.
  while (nextFrameSinceLoad() <= kHold + 1e-6) {
    ASSERT_THAT(pastTheFade(), IsEmpty()) << "at " << nextFrameSinceLoad() << " s";
    tapTheNextButton();
    game.game().step();
  }
  EXPECT_THAT(clicked, IsEmpty());
  // From the next frame on the fade takes no touch.
  EXPECT_FALSE(fadeTakesATouchAnywhere()) << "at " << nextFrameSinceLoad() << " s";
  EXPECT_EQ(game.node("transition").alpha, 0) << "the fade has faded";
}

TEST_P(Transition, HoldsEveryTouchWhileTheSceneIsLeft) {
  enter();
  auto leave = kLeave.find(sceneName());
  ASSERT_NE(leave, kLeave.end()) << "no way to leave scene " << sceneName() << " in the table";
  const std::size_t traced = game.trace().size();
  leave->second(*this);
  if (HasFatalFailure()) return;
  ASSERT_THAT(clicked, ::testing::Not(IsEmpty())) << "the taps that leave the scene landed";
  clicked.clear();
  // The leaving routine's lead-in: until the fade closes, the scene is the scene's business.
  const auto triggered = [&] {
    const auto lines = game.trace();
    for (std::size_t i = traced; i < lines.size(); ++i)
      if (lines[i].find("trigger transition Start") != std::string::npos) return true;
    return false;
  };
  const double left = sinceLoad();
  while (!triggered()) {
    ASSERT_LT(sinceLoad(), left + 5) << "the scene is never left";
    game.game().step();
  }
  // From the frame of the trigger to the load, a second later, every touch lands on the fade,
  // with a button tapped in each frame.
  const double closing = sinceLoad();
  const std::uint64_t serial = game.scene().serial;
  while (game.scene().serial == serial) {
    ASSERT_THAT(pastTheFade(), IsEmpty()) << closing << " s + " << sinceLoad() - closing << " s";
    ASSERT_LT(sinceLoad(), closing + 1.5) << "no scene loaded";
    tapTheNextButton();
    game.game().step();
  }
  EXPECT_THAT(clicked, IsEmpty());
  EXPECT_NEAR(sinceLoad() - closing, 1, 1e-6) << "the next scene loads a second after the trigger";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Transition,
                         ::testing::Combine(::testing::ValuesIn(listedScenes()),
                                            ::testing::ValuesIn(kScreens)),
                         [](const auto& info) {
                           return "Scene_" + std::get<0>(info.param) + "_" +
                                  std::get<1>(info.param).name;
                         });

// The menu's first second: a tap on the learning, play, story or free-ads button opens nothing,
// not even at 1 s, in the frame whose start routine step brings the title in; one frame later
// the same tap opens its submenu or panel.
TEST(MenuOpening, TakesItsFirstTapOnceTheStartRoutineHasBegun) {
  const struct {
    const char* button;
    const char* opened;  // gameState once it has acted
  } cases[] = {
      {"Button_Belajar", "belajar"},
      {"Button_Bermain", "bermain"},
      {"story_Btn", "story"},
      {"FreeAdsButton", "rewarded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    TracedGame menu;
    menu.launch();
    const auto state = [&] {
      return *std::get<const std::string*>(menu.scene().stateValues.at("gameState"));
    };
    const std::string klik = std::string("sound ") + c.button + " oneshot klik";
    for (double at : {0.0 + kFrame, 0.3, 0.6, 0.9, 1.0}) menu.tap(at, c.button);
    EXPECT_THAT(menu.traced(klik), IsEmpty());
    EXPECT_EQ(state(), "utama");
    menu.tap(1 + kFrame, c.button);
    EXPECT_EQ(state(), c.opened);
    EXPECT_THAT(menu.traced(klik), ::testing::ElementsAre("1.017 " + klik));
  }
}

// The issue a child met: the early tap opened the learning submenu under the main screen, and Back
// then asked to quit over it.
TEST(MenuOpening, ABackAfterAnEarlyTapAsksToQuitOverTheMainScreenAlone) {
  TracedGame menu;
  menu.launch();
  menu.tap(0.5, "Button_Belajar");
  menu.tap(0.99, "Button_Bermain");
  menu.back(6);
  menu.runTo(7);
  EXPECT_EQ(*std::get<const std::string*>(menu.scene().stateValues.at("gameState")), "exit");
  for (const char* topic : {"Belajar1Btn", "Belajar2Btn", "Bermain1Btn"})
    EXPECT_EQ(menu.node(topic).scale.x, 0) << topic << " never came in";
}

// A fade whose cover is mistyped is a fault of its scene file, not a fade that lets touches
// through.
TEST(TransitionFile, RefusesACoverThatIsNotYesOrNo) {
  const struct {
    const char* what;
    std::function<void(nlohmann::json& fade)> change;
    const char* message;
  } faults[] = {
      {"a number for yes",
       [](nlohmann::json& f) { f["animator"]["states"]["Tutup"]["tracks"][1]["keys"][0][1] = 1; },
       "node \"transition\".animator.states.Tutup.tracks[1].keys[0]: the value: expected true or "
       "false, found the number 1"},
      {"a key without its value",
       [](nlohmann::json& f) { f["animator"]["states"]["Buka"]["tracks"][1]["keys"][1] = {1}; },
       "node \"transition\".animator.states.Buka.tracks[1].keys[1]: expected [time, true or "
       "false]"},
      {"bleed as a word", [](nlohmann::json& f) { f["bleed"] = "ya"; },
       "node \"transition\".bleed: expected true or false"},
  };
  std::ifstream in(BUDAYA_ASSETS_DIR "/scenes/story.json");
  const nlohmann::json story = nlohmann::json::parse(in);
  for (const auto& f : faults) {
    SCOPED_TRACE(f.what);
    nlohmann::json scene = story;
    for (auto& node : scene["nodes"])
      if (node["name"] == "transition") f.change(node);
    EXPECT_THAT(testkit::loadingMessages("story.json", scene),
                ::testing::HasSubstr(std::string("story.json: ") + f.message));
  }
}

}  // namespace
}  // namespace budaya
