#include "platform/sdl/first_frame_report.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace budaya::sdl {

namespace {

// VmHWM from /proc/self/status, in kB; 0 where there is no such file.
long peakResidentKb() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  long kb = 0;
  char line[256];
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  std::fclose(status);
  return kb;
}

}  // namespace

void reportFirstFrame(std::FILE* out) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
  std::fprintf(out, "first-frame %lld %ld\n", ns, peakResidentKb());
  std::fflush(out);
}

}  // namespace budaya::sdl
