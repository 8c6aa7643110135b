// Start-up: from process start to the first presented frame of the game on its main menu, on
// game 1 and on two stand-ins, against a bare SDL window's first frame in the same run; and the
// game's peak memory then. Both run with the dummy audio driver, off screen on SDL's software
// renderer (SDL's offscreen video driver) and, where there is an X display (bench/run.sh runs
// this under Xvfb), in a window on the OpenGL renderer SDL picks there.
//
//   startup_bench [--runs 11] [--game PATH] [--bare PATH]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/figure_table.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct FirstFrame {
  double seconds;  // from spawn to the first present
  long peakKb;
};

long long nowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Runs the program and reads its "first-frame NS KB" line.
std::optional<FirstFrame> run(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const long long start = nowNs();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  std::optional<FirstFrame> result;
  if (spawned == 0) {
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    int status = 0;
    waitpid(pid, &status, 0);
    long long at = 0;
    long kb = 0;
    const auto line = out.find("first-frame ");
    if (line != std::string::npos &&
        std::sscanf(out.c_str() + line, "first-frame %lld %ld", &at, &kb) == 2)
      result = FirstFrame{static_cast<double>(at - start) / 1e9, kb};
  }
  close(pipeFds[0]);
  return result;
}

// The median of several runs, so that one slow start does not decide.
std::optional<FirstFrame> median(const std::vector<std::string>& argv, int runs) {
  std::vector<FirstFrame> all;
  for (int i = 0; i < runs; ++i)
    if (auto r = run(argv)) all.push_back(*r);
  if (all.empty()) return std::nullopt;
  std::sort(all.begin(), all.end(),
            [](const FirstFrame& a, const FirstFrame& b) { return a.seconds < b.seconds; });
  return all[all.size() / 2];
}

// A copy of the game's scenes and pictures in a new temporary folder, its scene list the game's
// with one of its scene files first: the game opens on that scene as it opens on the main menu,
// and every scene it leads to is there. Nothing on failure.
std::optional<fs::path> listOpeningOn(const std::string& sceneFile) {
  std::string pattern = (fs::temp_directory_path() / "budaya-startup-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return std::nullopt;
  const fs::path root(pattern);
  const fs::path assets(BUDAYA_SOURCE_DIR "/assets");
  std::error_code ec;
  fs::create_directory(root / "scenes", ec);
  // Copies: the game takes no file that leads out of its assets folder.
  if (!ec) fs::copy(assets / "scenes", root / "scenes", fs::copy_options::recursive, ec);
  if (!ec) fs::copy(assets / "pictures", root / "pictures", fs::copy_options::recursive, ec);
  std::ifstream gameList(assets / "scenes" / "scenes.json");
  auto scenes = nlohmann::json::parse(gameList, nullptr, false);
  if (!scenes.is_object() || !scenes["scenes"].is_array() || scenes["scenes"].empty())
    ec = std::make_error_code(std::errc::invalid_argument);
  else
    scenes["scenes"][0] = sceneFile;
  std::ofstream list(root / "scenes" / "scenes.json");
  list << scenes.dump() << '\n';
  if (ec || !list.flush()) {
    fs::remove_all(root, ec);
    return std::nullopt;
  }
  return root;
}

// Where the programs draw, and the goal for the game's first frame against the bare window's.
struct Screen {
  const char* name;
  bool window;  // in a window on the X display; else off screen on the software renderer
  double goal;
};

void drawOn(const Screen& screen) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (screen.window) {
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    return;
  }
  // The software renderer, so that what is measured is the game, not how long a GPU driver
  // takes to load.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 11;
  std::string game = BUDAYA_GAME, bare = BUDAYA_BARE_WINDOW;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--runs")
      runs = std::max(1, std::atoi(argv[i + 1]));
    else if (key == "--game")
      game = argv[i + 1];
    else if (key == "--bare")
      bare = argv[i + 1];
    else {
      std::fprintf(stderr, "startup_bench: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  const auto game1 = listOpeningOn("bermain_1.json");
  if (!game1) {
    std::fprintf(stderr, "startup_bench: cannot make the scenes folder that opens on game 1\n");
    return 1;
  }
  const struct {
    const char* name;
    std::string scenes;
  } scenes[] = {{"main menu", BUDAYA_SOURCE_DIR "/assets/scenes"},
                {"game 1", (*game1 / "scenes").string()},
                {"busy scene", BUDAYA_SOURCE_DIR "/bench/fixtures/assets/scenes"},
                {"fixture scene 0", BUDAYA_SOURCE_DIR "/tests/fixtures/assets/scenes"}};
  const Screen screens[] = {{"in a window (OpenGL)", true, 1.5},
                            {"offscreen, software renderer", false, 2}};
  const bool display = std::getenv("DISPLAY") != nullptr;
  int failed = 0;
  struct Row {
    std::string what;
    double ratio, goal;
    std::string note;
  };
  std::vector<Row> rows;
  for (const Screen& screen : screens) {
    if (screen.window && !display) {
      std::printf("%s: no X display (bench/run.sh runs this under Xvfb)\n", screen.name);
      continue;
    }
    drawOn(screen);
    const auto floor = median({bare}, runs);
    if (!floor) {
      std::fprintf(stderr, "startup_bench: the bare window did not report its first frame %s\n",
                   screen.name);
      failed = 1;
      continue;
    }
    std::printf("%s: bare SDL window's first frame after %.1f ms, peak memory %.1f MB\n",
                screen.name, floor->seconds * 1000, floor->peakKb / 1024.0);
    for (const auto& g : scenes) {
      const auto first = median({game, "--scenes", g.scenes, "--window", "1280x720", "--frames",
                                 "1", "--report-first-frame"},
                                runs);
      if (!first) {
        std::fprintf(stderr, "startup_bench: the game did not report its first frame on %s\n",
                     g.name);
        failed = 1;
        continue;
      }
      const double ratio = first->seconds / floor->seconds;
      std::printf(
          "  %s: first frame after %.1f ms, %.2fx the bare window; peak memory %.1f MB, "
          "%.2fx\n",
          g.name, first->seconds * 1000, ratio, first->peakKb / 1024.0,
          static_cast<double>(first->peakKb) / floor->peakKb);
      if (g.name == scenes[0].name) {
        char note[64];
        std::snprintf(note, sizeof note, "(%.1f ms vs %.1f ms)", first->seconds * 1000,
                      floor->seconds * 1000);
        rows.push_back(
            {std::string("start to first presented frame ") + screen.name + " vs a bare SDL window",
             ratio, screen.goal, note});
      }
    }
  }
  std::printf("\n");
  for (const Row& row : rows) budaya::bench::printRow(row.what, row.ratio, row.goal, row.note);
  std::error_code ec;
  fs::remove_all(*game1, ec);
  return failed;
}
