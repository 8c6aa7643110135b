#!/usr/bin/env bash
# The test command: installs what is missing, then builds and runs every test twice with GCC,
# plainly in build/ and under AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/,
# builds GCC's Release in build-release/,
# the window check (tools/window_check.sh) on both,
# once more with clang in build-clang/, and runs each fuzzer briefly in build-fuzz/.
# Exits non-zero on any build error, failed test or sanitizer report.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$ROOT"

bash tools/setup.sh

run_ctest() {
  local dir="$1"
  echo "== test $dir" >&2
  # Each test has its own time limit (tests/CMakeLists.txt); --timeout is the one for any without.
  ctest --test-dir "$dir" --output-on-failure --no-tests=error --timeout 900 -j"$(ncpu)"
}

# Plain build: warnings are errors, and the benchmarks must build too.
configure_and_build build all \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUDAYA_WERROR=ON -DBUDAYA_BENCH=ON
run_ctest build
# The game in a real window on a virtual X screen, played through as a player would.
BUDAYA_BUILD_DIR=build bash tools/window_check.sh build/window-check.png

# GCC's full optimisation warns where the plain build does not (-Wrestrict's false positives at
# -O3): the Release build must build too, warnings fatal.
configure_and_build build-release all \
  -DCMAKE_BUILD_TYPE=Release -DBUDAYA_WERROR=ON -DBUDAYA_BENCH=ON

# Sanitized build. Warnings are already held to account by the plain build; the extra
# ones GCC raises under -fsanitize are not made fatal here.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
configure_and_build build-asan all \
  -DCMAKE_BUILD_TYPE=Debug -DBUDAYA_SANITIZE=ON -DBUDAYA_WERROR=OFF -DBUDAYA_BENCH=OFF
run_ctest build-asan
# The window check on the sanitized game. It leaves its window, OpenGL context and sound device
# to the system as it ends; what libdbus keeps behind them is suppressed (tools/lsan.supp), and
# the leak scan at its end gives it longer than the plain game to be gone once closed.
LSAN_OPTIONS="suppressions=$ROOT/tools/lsan.supp" BUDAYA_CLOSE_MS=10000 BUDAYA_BUILD_DIR=build-asan \
  bash tools/window_check.sh build-asan/window-check.png

# Debian's clang 14 (the compiler of the web build) builds it too, warnings fatal, and its tests run.
export CC=clang CXX=clang++
configure_and_build build-clang all \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUDAYA_WERROR=ON -DBUDAYA_BENCH=ON
run_ctest build-clang

# The fuzzers (fuzz/), under clang's sanitizers, each for a short run from its seed corpus.
configure_and_build build-fuzz fuzzers \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUDAYA_SANITIZE=ON -DBUDAYA_FUZZ=ON -DBUDAYA_BENCH=OFF
echo "== fuzz build-fuzz" >&2
ctest --test-dir build-fuzz -L fuzz --output-on-failure --no-tests=error -j3
unset CC CXX

# The web build, played in headless Chromium against budaya-sim's pictures (build-web/); the
# sounds, budaya-sim and the native game it compares with are the plain build's.
echo "== web build-web" >&2
BUDAYA_WEB_HOST=build bash tools/web/test.sh

echo "== all tests passed, plain, sanitized, with clang, fuzzed and in a browser" >&2
