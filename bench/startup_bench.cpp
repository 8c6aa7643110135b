// Start-up: from process start to the first presented frame of the game on its main menu, on
// game 1 and on two stand-ins, against a bare SDL window's first frame in the same run; and the
// game's peak memory then. Both run off screen (SDL's offscreen video driver) with the dummy
// audio driver.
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

// A scenes folder whose scene 0 is one of the game's own scene files, beside a copy of the game's
// pictures, made in a new temporary folder: the game opens on that scene as it opens on the main
// menu. Nothing on failure.
std::optional<fs::path> listOpeningOn(const std::string& sceneFile) {
  std::string pattern = (fs::temp_directory_path() / "budaya-startup-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return std::nullopt;
  const fs::path root(pattern);
  const fs::path assets(BUDAYA_SOURCE_DIR "/assets");
  std::error_code ec;
  fs::create_directory(root / "scenes", ec);
  // Copies: the game takes no file that leads out of its assets folder.
  if (!ec) fs::copy_file(assets / "scenes" / sceneFile, root / "scenes" / sceneFile, ec);
  if (!ec) fs::copy(assets / "pictures", root / "pictures", fs::copy_options::recursive, ec);
  std::ofstream list(root / "scenes" / "scenes.json");
  list << "{ \"scenes\": [\"" << sceneFile << "\"] }\n";
  if (ec || !list.flush()) {
    fs::remove_all(root, ec);
    return std::nullopt;
  }
  return root;
}

}  // namespace

int main() {
  // Both draw with the software renderer, so that what is measured is the game, not how long a
  // GPU driver takes to load.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  constexpr int kRuns = 11;
  const auto floor = median({BUDAYA_BARE_WINDOW}, kRuns);
  if (!floor) {
    std::fprintf(stderr, "startup_bench: the bare window did not report its first frame\n");
    return 1;
  }
  std::printf("bare SDL window: first frame after %.1f ms, peak memory %.1f MB\n",
              floor->seconds * 1000, floor->peakKb / 1024.0);
  const auto game1 = listOpeningOn("bermain_1.json");
  if (!game1) {
    std::fprintf(stderr, "startup_bench: cannot make the scenes folder that opens on game 1\n");
    return 1;
  }
  const struct {
    const char* name;
    std::string scenes;
  } games[] = {{"main menu", BUDAYA_SOURCE_DIR "/assets/scenes"},
               {"game 1", (*game1 / "scenes").string()},
               {"busy scene", BUDAYA_SOURCE_DIR "/bench/fixtures/assets/scenes"},
               {"fixture scene 0", BUDAYA_SOURCE_DIR "/tests/fixtures/assets/scenes"}};
  int failed = 0;
  for (const auto& g : games) {
    const auto game = median({BUDAYA_GAME, "--scenes", g.scenes, "--window", "1280x720", "--frames",
                              "1", "--report-first-frame"},
                             kRuns);
    if (!game) {
      std::fprintf(stderr, "startup_bench: the game did not report its first frame on %s\n",
                   g.name);
      failed = 1;
      continue;
    }
    const double ratio = game->seconds / floor->seconds;
    std::printf(
        "%s: first frame after %.1f ms, %.2fx the bare window%s; peak memory %.1f MB, "
        "%.2fx\n",
        g.name, game->seconds * 1000, ratio,
        ratio <= 2 ? "  (goal 2x: met)" : "  (goal 2x: MISSED)", game->peakKb / 1024.0,
        static_cast<double>(game->peakKb) / floor->peakKb);
  }
  std::error_code ec;
  fs::remove_all(*game1, ec);
  return failed;
}
