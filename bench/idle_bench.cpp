// The game left on its main menu in a window (an X display: run under Xvfb, as bench/run.sh
// does): the CPU it takes once the menu's entrance is over, against a bare SDL loop paced the same
// way, on the OpenGL renderer (Mesa's llvmpipe on Xvfb) and on SDL's software renderer; its peak
// memory at the end, against the bare window's; and how long each takes to end on SIGTERM. The
// game and its floor run one after the other in the same run, with the dummy sound driver (the
// mixer still mixes, as on a machine with sound).
//
//   idle_bench [--seconds 30] [--settle 5] [--game PATH] [--bare PATH]
//
// --seconds is how long each program runs (the peak memory is read at its end), --settle how much
// of that passes before the CPU is counted; --game and --bare measure other builds.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "bench/figure_table.h"

namespace {

using budaya::bench::ChildProcess;

struct Idle {
  double cpu;  // share of one core while the menu idles
  long peakKb;
  long residentKb;
  int libraries;
  double closing;  // seconds from SIGTERM to its end
};

std::optional<Idle> idle(const std::vector<std::string>& argv, double settle, double seconds) {
  ChildProcess child(argv, false);
  if (!child.started()) return std::nullopt;
  budaya::bench::sleepSeconds(settle);
  if (!child.running()) return std::nullopt;
  const double cpu0 = child.cpuSeconds(), t0 = budaya::bench::monotonicSeconds();
  budaya::bench::sleepSeconds(seconds - settle);
  if (!child.running()) return std::nullopt;
  const double cpu1 = child.cpuSeconds(), t1 = budaya::bench::monotonicSeconds();
  Idle r{(cpu1 - cpu0) / (t1 - t0), child.statusKb("VmHWM:"), child.statusKb("VmRSS:"),
         child.sharedLibraries(), 0};
  r.closing = child.terminate();
  return r;
}

struct Renderer {
  const char* name;
  const char* driver;  // SDL_RENDER_DRIVER; null: the one SDL picks (OpenGL on X11)
};

}  // namespace

int main(int argc, char** argv) {
  double seconds = 30, settle = 5;
  std::string game = BUDAYA_GAME, bare = BUDAYA_BARE_WINDOW;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--seconds")
      seconds = std::atof(argv[i + 1]);
    else if (key == "--settle")
      settle = std::atof(argv[i + 1]);
    else if (key == "--game")
      game = argv[i + 1];
    else if (key == "--bare")
      bare = argv[i + 1];
    else {
      std::fprintf(stderr, "idle_bench: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "idle_bench: needs an X display (bench/run.sh runs it under Xvfb)\n");
    return 1;
  }
  if (settle >= seconds) settle = seconds / 2;
  unsetenv("SDL_VIDEODRIVER");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const Renderer renderers[] = {{"OpenGL", nullptr}, {"software renderer", "software"}};
  int failed = 0;
  for (const Renderer& r : renderers) {
    if (r.driver) {
      setenv("SDL_RENDER_DRIVER", r.driver, 1);
      setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    } else {
      unsetenv("SDL_RENDER_DRIVER");
      unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    }
    const auto floor = idle({bare, "--seconds", std::to_string(seconds + 5)}, settle, seconds);
    const auto menu = idle({game, "--window", "1280x720"}, settle, seconds);
    if (!floor || !menu) {
      std::fprintf(stderr, "idle_bench: the %s did not stay up on the %s\n",
                   floor ? "game" : "bare window", r.name);
      failed = 1;
      continue;
    }
    std::printf(
        "%s, %.0f s in a 1280x720 window: main menu %.1f%% of a core, bare loop %.1f%%; peak "
        "memory %.1f MB vs %.1f MB (resident now %.1f MB vs %.1f MB); %d shared libraries vs %d; "
        "ends %s after SIGTERM vs %s\n",
        r.name, seconds, menu->cpu * 100, floor->cpu * 100, menu->peakKb / 1024.0,
        floor->peakKb / 1024.0, menu->residentKb / 1024.0, floor->residentKb / 1024.0,
        menu->libraries, floor->libraries, budaya::bench::milliseconds(menu->closing).c_str(),
        budaya::bench::milliseconds(floor->closing).c_str());
    const std::string span = "(" + std::to_string(static_cast<int>(seconds)) + " s)";
    budaya::bench::printRow(std::string("idle main menu CPU in a window vs a bare SDL loop paced "
                                        "the same, ") +
                                r.name,
                            menu->cpu / floor->cpu, 2);
    budaya::bench::printRow(
        std::string("peak memory after idling in a window vs a bare SDL window, ") + r.name + " " +
            span,
        static_cast<double>(menu->peakKb) / static_cast<double>(floor->peakKb), 1.3);
  }
  return failed;
}
