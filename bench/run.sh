#!/usr/bin/env bash
# Runs the front end's benchmarks on a virtual X screen (Xvfb, 1920x1080, so that a 1280x720
# window fits; Mesa's llvmpipe behind OpenGL) and prints, at the end, the table of their figures,
# each a ratio to a floor measured in the same run.
#
#   bench/run.sh [--build DIR] [--quick]
#
# DIR is a build with the benchmarks (default: build, as tools/test.sh makes it). --quick idles
# for 8 s instead of 30 s and starts each program 5 times instead of 11, for a first look; the
# table's memory figure is the one after 30 s.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
idle=(--seconds 30 --settle 5)
runs=(--runs 11)
while (($#)); do
  case "$1" in
    --build) build="$(cd "$2" && pwd)"; shift 2 ;;
    --quick) idle=(--seconds 8 --settle 3); runs=(--runs 5); shift ;;
    *) echo "bench/run.sh: unknown option $1 (takes --build DIR and --quick)" >&2; exit 2 ;;
  esac
done
for program in startup_bench idle_bench frame_bench; do
  if [[ ! -x "$build/bench/$program" ]]; then
    echo "bench/run.sh: no $build/bench/$program; build with -DBUDAYA_BENCH=ON first" >&2
    exit 1
  fi
done

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# Each benchmark on a screen of its own, so that none waits on another's.
on_screen() { xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; }
on_screen "$build/bench/startup_bench" "${runs[@]}" | tee -a "$log"
on_screen "$build/bench/idle_bench" "${idle[@]}" | tee -a "$log"
on_screen "$build/bench/frame_bench" --benchmark_color=false | tee -a "$log"

echo
echo "| figure | now | goal | |"
echo "|---|---|---|---|"
grep '^| ' "$log"
