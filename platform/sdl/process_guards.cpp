#include "platform/sdl/process_guards.h"

#if defined(__linux__) && !defined(__ANDROID__)
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#endif

namespace budaya::sdl {

#if defined(__linux__) && !defined(__ANDROID__)

namespace {

// libdbus knows no transport of this name: connecting fails at once, with no socket made and no
// program started.
constexpr const char* kNoBus = "disabled:";

bool isSocket(const std::string& path) {
  struct stat s {};
  return stat(path.c_str(), &s) == 0 && S_ISSOCK(s.st_mode);
}

// What the handlers share with the code that installs them. Only the handlers write it while
// they are installed.
constexpr int kStopSignals[] = {SIGINT, SIGTERM};
struct sigaction previous[2];
volatile sig_atomic_t stopSignal = 0;  // the first stop signal received, 0 before
timer_t countdown;
itimerspec grace{};

void endNow(int signal) {
  _exit(stopStatus(signal));
}

void onCountdown(int) {
  endNow(stopSignal);
}

void onStop(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  if (stopSignal != 0) endNow(signal);
  stopSignal = signal;
  timer_settime(countdown, 0, &grace, nullptr);
  // SDL's handler queues the quit event; it puts itself back as the signal's handler, so ours
  // goes back after it.
  const int slot = signal == SIGINT ? 0 : 1;
  const struct sigaction& sdl = previous[slot];
  if (sdl.sa_flags & SA_SIGINFO)
    sdl.sa_sigaction(signal, info, context);
  else if (sdl.sa_handler != SIG_DFL && sdl.sa_handler != SIG_IGN)
    sdl.sa_handler(signal);
  struct sigaction ours {};
  ours.sa_sigaction = onStop;
  ours.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&ours.sa_mask);
  sigaction(signal, &ours, nullptr);
  errno = savedErrno;
}

bool handledBySomeone(const struct sigaction& a) {
  if (a.sa_flags & SA_SIGINFO) return a.sa_sigaction != nullptr;
  return a.sa_handler != SIG_DFL && a.sa_handler != SIG_IGN;
}

}  // namespace

void keepOffLaunchedBuses() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return;
  // libdbus's own next choice, the user's bus of a systemd session, starts nothing.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && isSocket(std::string(runtime) + "/bus")) return;
  setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
}

StopSignalGuard::StopSignalGuard(double graceSeconds) {
  for (int i = 0; i < 2; ++i) sigaction(kStopSignals[i], nullptr, &previous[i]);
  if (!handledBySomeone(previous[0]) && !handledBySomeone(previous[1])) return;
  struct sigaction alarm {};
  alarm.sa_handler = onCountdown;
  sigemptyset(&alarm.sa_mask);
  sigaction(SIGALRM, &alarm, nullptr);
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGALRM;
  if (timer_create(CLOCK_MONOTONIC, &event, &countdown) != 0) return;
  const double whole = std::floor(graceSeconds);
  grace.it_value.tv_sec = static_cast<time_t>(whole);
  grace.it_value.tv_nsec = static_cast<long>((graceSeconds - whole) * 1e9);
  if (grace.it_value.tv_sec == 0 && grace.it_value.tv_nsec == 0) grace.it_value.tv_nsec = 1;
  stopSignal = 0;
  struct sigaction ours {};
  ours.sa_sigaction = onStop;
  ours.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&ours.sa_mask);
  for (int i = 0; i < 2; ++i)
    if (handledBySomeone(previous[i])) sigaction(kStopSignals[i], &ours, nullptr);
  installed_ = true;
}

void StopSignalGuard::loopEnded() {
  if (!installed_) return;
  const itimerspec off{};
  timer_settime(countdown, 0, &off, nullptr);
}

StopSignalGuard::~StopSignalGuard() {
  if (!installed_) return;
  for (int i = 0; i < 2; ++i)
    if (handledBySomeone(previous[i])) sigaction(kStopSignals[i], &previous[i], nullptr);
  timer_delete(countdown);
  stopSignal = 0;
}

#else  // A phone's system ends its apps by its own means and has no session bus to launch.

void keepOffLaunchedBuses() {}
StopSignalGuard::StopSignalGuard(double) {}
StopSignalGuard::~StopSignalGuard() = default;
void StopSignalGuard::loopEnded() {}

#endif

}  // namespace budaya::sdl
