#!/usr/bin/env bash
# Checks the game in a real X window on a virtual screen: starts Xvfb on a free display, runs
# budaya on the fixture scenes, and with xdotool presses Escape, drags the fixture's object and
# clicks its quit button, then shows the game's log lines that prove each reached the scene's
# controller. It saves a screenshot of the window on the way.
# Usage: tools/window_check.sh [SCREENSHOT.png]   (default: BUILD/window-check.png)
# BUDAYA_BUILD_DIR picks the build folder (default build).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$ROOT"

build_dir="${BUDAYA_BUILD_DIR:-build}"
shot="${1:-$build_dir/window-check.png}"
scenes=tests/fixtures/assets/scenes
width=1280 height=720

bash tools/setup.sh
configure_and_build "$build_dir" budaya -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$build_dir" --target budaya-sim --parallel "$(ncpu)" >&2

work="$(mktemp -d)"
xvfb_pid="" game_pid=""
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "window check: FAILED: $*" >&2
  echo "-- the game's output:" >&2
  cat "$work/out" "$work/err" >&2 2>/dev/null || true
  exit 1
}

# until SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds, for at most SECONDS.
until_ok() {
  local tries=$(($1 * 10))
  shift
  for ((i = 0; i < tries; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
until_ok 10 grep -q . "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
echo "== Xvfb on $DISPLAY" >&2

# Where the fixture's nodes are on a screen of the window's size, from budaya-sim (y up).
where() {
  printf 'at 0.1 probe %s screen\nat 0.2 end\n' "$1" |
    "$build_dir/app/budaya-sim" --scenes "$scenes" --size "${width}x${height}" - |
    awk -v h="$height" '$2 == "probe" { printf "%.0f %.0f\n", $5, h - $6 }'
}
read -r benda_x benda_y < <(where Benda)
read -r keluar_x keluar_y < <(where Tombol_Keluar)

SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  "$build_dir/app/budaya" --scenes "$scenes" --window "${width}x${height}" >"$work/out" 2>"$work/err" &
game_pid=$!

window_id() { xdotool search --onlyvisible --name '^Budaya Nusantara$' 2>/dev/null | head -n1; }
has_window() { [[ -n "$(window_id)" ]]; }
until_ok 15 has_window || fail "no window titled \"Budaya Nusantara\" appeared"
wid="$(window_id)"
echo "== window $wid: $(xdotool getwindowgeometry "$wid" | tr -s ' \n' ' ')" >&2

# expect LINE: the game logs exactly LINE before long.
expect() {
  until_ok 10 grep -qxF "$1" "$work/out" || fail "the game never logged \"$1\""
  echo "   log: $1"
}

echo "== Escape"
xdotool mousemove --window "$wid" $((width / 2)) $((height / 2))
xdotool key Escape
expect "kembali 1"

to_x=900 to_y=200
echo "== drag Benda from ($benda_x, $benda_y) to ($to_x, $to_y) in the window"
xdotool mousemove --window "$wid" "$benda_x" "$benda_y" mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove --window "$wid" $((benda_x + (to_x - benda_x) * step / 5)) \
    $((benda_y + (to_y - benda_y) * step / 5))
  sleep 0.05
done
xdotool mouseup 1
# The game counts from the bottom-left.
expect "lepas $to_x $((height - to_y))"

sleep 0.3  # a few frames, so that the object is drawn where it was let go
import -window "$wid" "$shot"
echo "== screenshot: $shot ($(identify -format '%wx%h' "$shot"))"

echo "== click Tombol_Keluar at ($keluar_x, $keluar_y)"
xdotool mousemove --window "$wid" "$keluar_x" "$keluar_y" click 1
expect "Berhasil Quit"
game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
until_ok 10 game_ended || fail "the game did not quit"
status=0
wait "$game_pid" || status=$?
game_pid=""
[[ $status -eq 0 ]] || fail "the game exited with status $status"

echo "== the game's log:"
sed 's/^/   /' "$work/out"
echo "== window check passed"
