// The `budaya` program as the system sees it: a stop signal ends it in every state, and it
// starts no other program.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/process_guards.h"
#include "tests/support/programs.h"
#include "tests/support/running_program.h"

namespace {

namespace fs = std::filesystem;
using namespace budaya::testkit;

const std::string kFixtureScenes = std::string(BUDAYA_FIXTURES_DIR) + "/assets/scenes";

// This process's environment without what points the game at a display, a session bus, or SDL
// drivers; `extra` adds some back.
std::vector<std::string> environment(const std::vector<std::string>& extra) {
  return environmentWithout({"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_",
                             "DBUS_SESSION_BUS_ADDRESS=", "XDG_RUNTIME_DIR=", "PATH="},
                            extra);
}

// A frame that never finishes (a draw that never returns, say) still lets SIGTERM and SIGINT end
// the game, a moment after the loop failed to come round; between frames they end it at once,
// as the game leaves by itself.
TEST(GameGuards, StopSignalsEndTheGameEvenWhenAFrameNeverFinishes) {
  struct Case {
    const char* what;
    int signal;
    bool stalled;
  };
  const Case cases[] = {
      {"SIGTERM while frames run", SIGTERM, false},
      {"SIGTERM in a frame that never finishes", SIGTERM, true},
      {"SIGINT in a frame that never finishes", SIGINT, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> env =
        environment({"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "PATH=/usr/bin:/bin"});
    if (c.stalled) env.push_back("BUDAYA_TEST_STALL_AT_FRAME=5");
    RunningProgram game({BUDAYA_GAME, "--scenes", kFixtureScenes, "--window", "320x180"}, env);
    ASSERT_TRUE(game.started());
    if (c.stalled) {
      ASSERT_TRUE(game.waitForLine("stalled at frame 5", 30)) << game.err();
    } else {
      // The fixture scene logs this once its greeting has sounded, 3.5 s after it opened.
      ASSERT_TRUE(game.waitForLine("selesai bicara", 30)) << game.err();
    }
    // Generous for a loaded machine: the fault is a game that never ends.
    const std::optional<double> took = game.stop(c.signal, 20);
    ASSERT_TRUE(took) << "still running 20 s after the signal\n" << game.err();
    EXPECT_LT(*took, 5.0);
    EXPECT_EQ(game.status(), c.stalled ? budaya::sdl::stopStatus(c.signal) : 0) << game.err();
  }
}

// A virtual X screen of the test's own, on a display number the server picks.
class VirtualScreen {
 public:
  VirtualScreen()
      : server_(
            {"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"},
            currentEnvironment()) {
    const bool ready = server_.waitFor(
        [](const std::string& l) {
          return !l.empty() && std::all_of(l.begin(), l.end(),
                                           [](unsigned char c) { return std::isdigit(c) != 0; });
        },
        30);
    // Appended, not `":" + text`, which GCC 12 at -O3 takes for an overlapping copy.
    if (ready) display_.append(":").append(server_.out().substr(0, server_.out().find('\n')));
  }
  ~VirtualScreen() { server_.stop(SIGTERM, 10); }
  const std::string& display() const { return display_; }  // empty when none started
  std::string err() const { return server_.err(); }

 private:
  RunningProgram server_;
  std::string display_;
};

// With no session bus set up, SDL's use of D-Bus on X11 would have libdbus start `dbus-launch`
// from PATH to make one. A fake one there says whether it ran.
TEST(GameGuards, StartsNoProgramWhereNoSessionBusIsSetUp) {
  ASSERT_TRUE(fs::exists("/usr/bin/Xvfb")) << "tools/setup.sh installs xvfb";
  VirtualScreen screen;
  ASSERT_FALSE(screen.display().empty()) << screen.err();
  TempDir dir;
  const fs::path ran = dir.path() / "ran";
  writeFile(dir.path() / "bin" / "dbus-launch",
            "#!/bin/sh\necho \"$@\" >> '" + ran.string() + "'\nexit 1\n");
  fs::permissions(dir.path() / "bin" / "dbus-launch", fs::perms::owner_all);
  const std::vector<std::string> env =
      environment({"DISPLAY=" + screen.display(), "SDL_AUDIODRIVER=dummy",
                   "PATH=" + (dir.path() / "bin").string() + ":/usr/bin:/bin"});
  const Outcome r = runProgram(
      {BUDAYA_GAME, "--scenes", kFixtureScenes, "--window", "320x180", "--frames", "30"}, {}, &env);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(ran)) << "dbus-launch ran with " << readFile(ran);
}

}  // namespace
