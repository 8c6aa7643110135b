#pragma once

namespace budaya::sdl {

// Before SDL starts. Where no session bus is set up (neither DBUS_SESSION_BUS_ADDRESS nor the
// user's bus socket in XDG_RUNTIME_DIR), libdbus would start `dbus-launch` to make one, searching
// PATH for it; the game starts no program, so SDL's use of D-Bus (the screensaver, the input
// method, the sound thread's priority) then finds no bus and does without.
void keepOffLaunchedBuses();

// Ends the game on SIGINT and SIGTERM even when a frame never finishes. SDL turns the two signals
// into a quit event that the frame loop reads between frames; while the guard is armed, a stop
// signal also starts a countdown of `graceSeconds` that ends the process should the loop not
// have come round by then, and a second stop signal ends it at once. Installed after SDL's video
// has started (SDL's own handlers are in place then); a signal that is ignored, or that SDL
// left to its default (which ends the process anyway), is left as it is.
class StopSignalGuard {
 public:
  explicit StopSignalGuard(double graceSeconds = 2.0);
  ~StopSignalGuard();
  StopSignalGuard(const StopSignalGuard&) = delete;
  StopSignalGuard& operator=(const StopSignalGuard&) = delete;

  // The loop has ended: a countdown under way stops, as the game is now leaving by itself.
  void loopEnded();

 private:
  [[maybe_unused]] bool installed_ = false;  // used only where the guard installs handlers
};

// A process ended by the guard's countdown exits with this status for `signal`, as a shell
// reports a process the signal ended.
constexpr int stopStatus(int signal) {
  return 128 + signal;
}

}  // namespace budaya::sdl
