// The `budaya` program as a player or a script starts it: its options, and how it refuses to
// start, each with its own exit status and one clear line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kFixtureScenes = std::string(BUDAYA_FIXTURES_DIR) + "/assets/scenes";

class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "budaya-game-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string readFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Outcome {
  int status = -1;  // -1 when it did not exit normally
  std::string out, err;
};

// The variables that tell SDL where to show a window are left out; `extra` adds some back.
std::vector<std::string> environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        v.rfind("SDL_", 0) == 0)
      continue;
    env.push_back(v);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

Outcome runGame(std::vector<std::string> args, const std::vector<std::string>& extraEnv = {}) {
  Folder dir;
  const fs::path out = dir.path() / "out", err = dir.path() / "err";
  args.insert(args.begin(), BUDAYA_GAME);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = environment(extraEnv);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  Outcome r;
  if (spawned != 0) {
    r.err = "cannot start " + args[0];
    return r;
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  r.out = readFile(out);
  r.err = readFile(err);
  return r;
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
  Folder assets;
  fs::create_directory(assets.path() / "scenes");
  std::ofstream(assets.path() / "scenes" / "scenes.json") << "{ \"scenes\": [ ] }";
  const Outcome r = runGame({"--scenes", (assets.path() / "scenes").string()});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(lineCount(r.err), 1u) << r.err;
  EXPECT_NE(r.err.find("lists no scene yet"), std::string::npos) << r.err;
}

TEST(GameProgram, ABrokenSceneListPrintsTheLoadersMessagesAndShowsNothing) {
  Folder assets;
  fs::create_directory(assets.path() / "scenes");
  std::ofstream(assets.path() / "scenes" / "scenes.json") << R"({ "scenes": ["hilang.json"] })";
  // With a display named, it would open a window if it got that far.
  const Outcome r =
      runGame({"--scenes", (assets.path() / "scenes").string()}, {"SDL_VIDEODRIVER=offscreen"});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("hilang.json"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("lists no scene yet"), std::string::npos) << r.err;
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
