// The `budaya` program as a player or a script starts it: its options, and how it refuses to
// start, each with its own exit status and one clear line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/programs.h"

namespace {

namespace fs = std::filesystem;
using namespace budaya::testkit;

const std::string kFixtureScenes = std::string(BUDAYA_FIXTURES_DIR) + "/assets/scenes";

// The variables that tell SDL where to show a window are left out; `extra` adds some back.
std::vector<std::string> environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (const std::string& v : currentEnvironment()) {
    if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        v.rfind("SDL_", 0) == 0)
      continue;
    env.push_back(v);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

Outcome runGame(std::vector<std::string> args, const std::vector<std::string>& extraEnv = {}) {
  args.insert(args.begin(), BUDAYA_GAME);
  const std::vector<std::string> env = environment(extraEnv);
  return runProgram(args, {}, &env);
}

std::size_t lineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(GameProgram, RefusesArgumentsItDoesNotKnowWithItsUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {"--window", "12x"},
      {"--window", "0x720"},
      {"--window", "1280x720x3"},
      {"--seed", "-1"},
      {"--seed", "4294967296"},
      {"--seed"},
      {"--frames", "0"},
      {"--frames", "1.5"},
      {"--scenes", ""},
      {"--layar-penuh"},
      {"scenes"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    const Outcome r = runGame(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("usage: budaya"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST(GameProgram, AnEmptySceneListIsSaidInOneLine) {
  TempDir assets;
  fs::create_directory(assets.path() / "scenes");
  std::ofstream(assets.path() / "scenes" / "scenes.json") << "{ \"scenes\": [ ] }";
  const Outcome r = runGame({"--scenes", (assets.path() / "scenes").string()});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(lineCount(r.err), 1u) << r.err;
  EXPECT_NE(r.err.find("lists no scene"), std::string::npos) << r.err;
}

TEST(GameProgram, ABrokenSceneListPrintsTheLoadersMessagesAndShowsNothing) {
  TempDir assets;
  fs::create_directory(assets.path() / "scenes");
  std::ofstream(assets.path() / "scenes" / "scenes.json") << R"({ "scenes": ["hilang.json"] })";
  // With a display named, it would open a window if it got that far.
  const Outcome r =
      runGame({"--scenes", (assets.path() / "scenes").string()}, {"SDL_VIDEODRIVER=offscreen"});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("hilang.json"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("lists no scene"), std::string::npos) << r.err;
}

TEST(GameProgram, WithoutADisplayItSaysSoInOneLineAndPointsToThePictures) {
  const Outcome r = runGame({"--scenes", kFixtureScenes});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err,
            "budaya: there is no display to open a window on; `budaya-sim --render DIR SCRIPT` "
            "draws the game into pictures without one\n");
  EXPECT_EQ(r.out, "");
}

TEST(GameProgram, PlaysTheFixtureScenesForABudgetOfFramesOffScreen) {
  const Outcome r =
      runGame({"--scenes", kFixtureScenes, "--frames", "5", "--seed", "7", "--window", "640x360"},
              {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software",
               "SDL_FRAMEBUFFER_ACCELERATION=0"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

}  // namespace
