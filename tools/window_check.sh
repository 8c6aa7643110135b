#!/usr/bin/env bash
# Checks the game in a real X window on a virtual screen: starts Xvfb on a free display, then
# with xdotool
#   - on the fixture scenes: presses Escape, drags the fixture's object and clicks its quit
#     button;
#   - on the game's own main menu: opens and cancels the exit panel with Escape, opens the
#     learning submenu, picks a topic; in the learning scene closes the tutorial, browses one card
#     on and goes back with Escape; back on the menu closes the submenu, opens the play submenu and
#     starts game 1; in game 1 closes the tutorial, answers the first question and leaves with
#     Escape; back on the menu closes the submenu, opens the play submenu again and starts game 2;
#     in game 2 closes the tutorial, carries a dish onto its own place and another onto a wrong
#     place with the mouse held down, and leaves with Escape; back on the menu closes the submenu
#     and quits with "Ya";
#   - on the fixture scenes again: switches full screen with F11, where the window must cover the
#     screen and a drag land where it is let go, and back, where the quit button takes a click;
#   - on the game's own main menu: closes the window with its close button, and then a second
#     game with SIGTERM: each must be gone within 0.3 s;
# and shows the game's log lines that prove each reached the scene's controller. Games 1 and 2 log
# nothing there: game 1's answer is proved by the screenshot, where the right mark has come up on
# the tapped picture, and game 2's drags by theirs: the placed mark on the dish carried to its
# place, and the other dish away from home while carried and back home once let go. It saves a
# screenshot of each window on the way.
# Usage: tools/window_check.sh [SCREENSHOT.png]   (default: BUILD/window-check.png; the menu's
# is the same name with -menu before .png, the learning scene's -belajar and -kartu, game 1's
# -bermain (its tutorial), -soal (the first question) and -benar (the answer's mark), game 2's
# -makanan (the first set), -bawa (a dish carried to a wrong place) and -taruh (one dish placed,
# the other back home), and -layar-penuh the fixture scene full screen)
# BUDAYA_BUILD_DIR picks the build folder (default build); one already configured keeps its
# configuration (the test command runs the check on its plain and its sanitized build).
# BUDAYA_CLOSE_MS is how soon the game must be gone after it is closed (default 300; the sanitized
# game scans for leaks as it ends).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$ROOT"

build_dir="${BUDAYA_BUILD_DIR:-build}"
shot="${1:-$build_dir/window-check.png}"
menu_shot="${shot%.png}-menu.png"
learn_shot="${shot%.png}-belajar.png" card_shot="${shot%.png}-kartu.png"
play_shot="${shot%.png}-bermain.png" question_shot="${shot%.png}-soal.png"
answer_shot="${shot%.png}-benar.png"
food_shot="${shot%.png}-makanan.png" carry_shot="${shot%.png}-bawa.png"
placed_shot="${shot%.png}-taruh.png"
full_shot="${shot%.png}-layar-penuh.png"
width=1280 height=720

close_ms="${BUDAYA_CLOSE_MS:-300}"

bash tools/setup.sh
if [[ -f "$build_dir/CMakeCache.txt" ]]; then
  cmake --build "$build_dir" --target budaya --parallel "$(ncpu)" >&2
else
  configure_and_build "$build_dir" budaya -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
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

# until_ok SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds, for at most SECONDS.
until_ok() {
  local tries=$(($1 * 10))
  shift
  for ((i = 0; i < tries; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# until_ms MS COMMAND...: runs COMMAND every 5 ms until it succeeds, for at most MS milliseconds.
until_ms() {
  local until=$(($(date +%s%N) + $1 * 1000000))
  shift
  while (($(date +%s%N) < until)); do
    "$@" && return 0
    sleep 0.005
  done
  "$@"
}

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
until_ok 10 grep -q . "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
echo "== Xvfb on $DISPLAY" >&2

# where SCENES NAME [T [SCRIPT]]: where a node is at T s (default 0.1), after budaya-sim's
# script lines SCRIPT, on a screen of the window's size, in window pixels from the top-left.
where() {
  printf '%s\nat %s probe %s screen\nat %s end\n' "${4:-}" "${3:-0.1}" "$2" "${3:-0.1}" |
    "$build_dir/app/budaya-sim" --scenes "$1" --size "${width}x${height}" - |
    awk -v h="$height" '$2 == "probe" { printf "%.0f %.0f\n", $5, h - $6 }'
}

window_id() { xdotool search --onlyvisible --name '^Budaya Nusantara$' 2>/dev/null | head -n1; }
has_window() { [[ -n "$(window_id)" ]]; }

# start SCENES: runs the game in a window on a scene list and waits for its window.
start() {
  : >"$work/out"
  SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
    "$build_dir/app/budaya" --scenes "$1" --window "${width}x${height}" >"$work/out" 2>"$work/err" &
  game_pid=$!
  until_ok 15 has_window || fail "no window titled \"Budaya Nusantara\" appeared"
  wid="$(window_id)"
  echo "== window $wid: $(xdotool getwindowgeometry "$wid" | tr -s ' \n' ' ')" >&2
}

# expect LINE [TIMES]: the game logs exactly LINE (TIMES times in all, default 1) before long.
expect() {
  logged() { [[ "$(grep -cxF "$1" "$work/out")" -ge "$2" ]]; }
  until_ok 10 logged "$1" "${2:-1}" || fail "the game never logged \"$1\""
  echo "   log: $1"
}

# right_button SCENES SCRIPT: which of game 1's answer buttons (1 to 3) is right for the first
# question, by budaya-sim's own game after SCRIPT has closed the tutorial: the one whose tap earns
# points. The window's game draws the same question: both are seeded 1, and only the quiz draws.
right_button() {
  local n
  for n in 1 2 3; do
    printf '%s\nat 40 tap Pakaian_Button_Container_%s\nat 40.1 probe Score\n' "$2" "$n" |
      "$build_dir/app/budaya-sim" --scenes "$1" - | grep -qx '40.100 probe Score 10' && {
      echo "$n"
      return 0
    }
  done
  return 1
}

# mark_colour SHOT X Y: "right", "wrong" or "none": whether the 12x12 patch of SHOT centred 32
# pixels below (X, Y), inside the disc of an answer's mark centred there and below its glyph, is
# all the right mark's green or the wrong mark's pink.
mark_colour() {
  local at="12x12+$(($2 - 6))+$(($3 + 26))" colour
  for colour in right:'#5b8c3a' wrong:'#e07a8f'; do
    [[ "$(compare -metric AE -fuzz 10% "$1[$at]" -size 12x12 "xc:${colour#*:}" null: 2>&1)" == 0 ]] &&
      { echo "${colour%%:*}"; return 0; }
  done
  echo none
}

# watch_mark WID X Y SECONDS READY: reads the patch of mark_colour straight from the window every
# few milliseconds until it is all one mark's colour, for at most SECONDS; prints "right", "wrong"
# or "none", and writes the file READY once it has read the patch the first time. A mark rests for less than half a second, which screenshots taken one after another by
# `import` can miss on a busy machine.
watch_mark() {
  python3 - "$@" <<'PY'
import ctypes, sys, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XGetImage.restype = ctypes.c_void_p
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x.XGetPixel.restype = ctypes.c_ulong
x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
window, cx, cy, seconds = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
ready = sys.argv[5]
display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
marks = {"right": (0x5b, 0x8c, 0x3a), "wrong": (0xe0, 0x7a, 0x8f)}
near = 0.1 * 255  # compare's -fuzz 10%
def patch():
    image = x.XGetImage(display, window, cx - 6, cy + 26, 12, 12, 0xFFFFFFFF, 2)  # ZPixmap
    px = [x.XGetPixel(image, i, j) for j in range(12) for i in range(12)]
    return [((p >> 16) & 255, (p >> 8) & 255, p & 255) for p in px]
seen = "none"
until = time.monotonic() + seconds
while seen == "none" and time.monotonic() < until:
    pixels = patch()
    if ready:
        open(ready, "w").close()
        ready = None
    for name, colour in marks.items():
        if all(sum((a - b) ** 2 for a, b in zip(p, colour)) ** 0.5 <= near for p in pixels):
            seen = name
    time.sleep(0.005)
print(seen)
x.XCloseDisplay(display)
PY
}

# placed_mark SHOT X Y: whether the placed mark of game 2 (leaf green disc, cream tick) shows
# centred at (X, Y) in SHOT: a 4x4 patch of the disc below the tick's bend is leaf green and a 3x3
# patch on the bend is cream. The window is 1280x720, so the 110-pixel mark is drawn 73 pixels
# wide: the bend is 7 left of and 7 below its centre, the patch of the disc 20 below. The dish
# pictures have greens of their own, but not with the tick over them.
placed_mark() {
  local disc="4x4+$(($2 - 6))+$(($3 + 18))" bend="3x3+$(($2 - 8))+$(($3 + 6))"
  [[ "$(compare -metric AE -fuzz 10% "$1[$disc]" -size 4x4 'xc:#5b8c3a' null: 2>&1)" == 0 ]] &&
    [[ "$(compare -metric AE -fuzz 10% "$1[$bend]" -size 3x3 'xc:#fff4dc' null: 2>&1)" == 0 ]]
}

# same_spot A B X Y: whether the 120x120 patch centred at (X, Y) is the same in shots A and B.
same_spot() {
  local at="120x120+$(($3 - 60))+$(($4 - 60))"
  [[ "$(compare -metric AE -fuzz 5% "$1[$at]" "$2[$at]" null: 2>&1)" == 0 ]]
}

shoot() {
  import -window "$wid" "$1"
  echo "== screenshot: $1 ($(identify -format '%wx%h' "$1"))"
}

click() {
  echo "== click $1 at ($2, $3)"
  xdotool mousemove --window "$wid" "$2" "$3" click 1
}

# carry WHAT FROM_X FROM_Y TO_X TO_Y: presses the mouse on FROM and moves it to TO in eight steps,
# as a finger carries a dish; the button stays down until let_go.
carry() {
  echo "== carry $1 from ($2, $3) to ($4, $5)"
  xdotool mousemove --window "$wid" "$2" "$3" mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$wid" $(($2 + ($4 - $2) * step / 8)) $(($3 + ($5 - $3) * step / 8))
    sleep 0.04
  done
}
let_go() {
  echo "== let go"
  xdotool mouseup 1
}

escape() {
  echo "== Escape"
  xdotool key Escape
}

# finish: the game quits by itself with status 0; its log is shown.
finish() {
  game_ended() { ! kill -0 "$game_pid" 2>/dev/null; }
  until_ok 10 game_ended || fail "the game did not quit"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [[ $status -eq 0 ]] || fail "the game exited with status $status"
  echo "== the game's log:"
  sed 's/^/   /' "$work/out"
}

fixture_check() {
  local scenes=tests/fixtures/assets/scenes
  read -r benda_x benda_y < <(where "$scenes" Benda)
  read -r keluar_x keluar_y < <(where "$scenes" Tombol_Keluar)
  start "$scenes"

  xdotool mousemove --window "$wid" $((width / 2)) $((height / 2))
  escape
  expect "kembali 1"

  local to_x=900 to_y=200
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
  shoot "$shot"

  click Tombol_Keluar "$keluar_x" "$keluar_y"
  expect "Berhasil Quit"
  finish
}

# The menu's timings are its own: it answers from 1 s after it opens, the learning submenu has
# settled 6 s after its button, a closing 4.5 s after Back.
menu_check() {
  local scenes=assets/scenes
  read -r tidak_x tidak_y < <(where "$scenes" Button_BackToMainMenu 3 "at 1.5 back")
  read -r ya_x ya_y < <(where "$scenes" Button_Exit 3 "at 1.5 back")
  read -r belajar_x belajar_y < <(where "$scenes" Button_Belajar 2.5)
  read -r makanan_x makanan_y < <(where "$scenes" Belajar3Btn 0.1)
  local visit=$'at 2 tap Button_Belajar\nat 8 tap Button_Pilihan_Belajar[2]'
  read -r tutup_x tutup_y < <(where "$scenes" Tutorial_Tutup 15 "$visit")
  read -r next_x next_y < <(where "$scenes" Button_Next 15 "$visit")
  read -r bermain_x bermain_y < <(where "$scenes" Button_Bermain 2.5)
  read -r game_x game_y < <(where "$scenes" Bermain1Btn 8 "at 2 tap Button_Bermain")
  # Game 1 waits on its tutorial however long its title takes to say; its answers have popped in
  # well before 40 s.
  local play=$'at 2 tap Button_Bermain\nat 8 tap Bermain1Btn'
  read -r main_x main_y < <(where "$scenes" Tutorial_Tutup 25 "$play")
  play+=$'\nat 25 tap Tutorial_Tutup'
  local right
  right="$(right_button "$scenes" "$play")" || fail "budaya-sim found no right answer to game 1's first question"
  read -r answer_x answer_y < <(where "$scenes" "Pakaian_Button_Container_$right" 40 "$play")
  read -r mark_x mark_y < <(where "$scenes" "Image_True_$right" 40 "$play")
  # Game 2: its tutorial comes 2 s after the scene, its dish group has swollen in by 40 s after
  # the tutorial is closed at 25. Dish 1 goes to its own place, dish 2 to dish 3's; the mark of
  # dish 1 is probed once budaya-sim's game has placed it there (budaya-sim's screen pixels count
  # from the bottom).
  local food=$'at 2 tap Button_Bermain\nat 8 tap Bermain2Btn'
  read -r game2_x game2_y < <(where "$scenes" Bermain2Btn 8 "at 2 tap Button_Bermain")
  read -r main2_x main2_y < <(where "$scenes" Tutorial_Tutup 25 "$food")
  food+=$'\nat 25 tap Tutorial_Tutup'
  read -r dish1_x dish1_y < <(where "$scenes" Makanan_1 40 "$food")
  read -r dish2_x dish2_y < <(where "$scenes" Makanan_2 40 "$food")
  read -r own_x own_y < <(where "$scenes" Makanan_1_Jawaban 40 "$food")
  read -r other_x other_y < <(where "$scenes" Makanan_3_Jawaban 40 "$food")
  read -r placed_x placed_y < <(where "$scenes" Tanda_Taruh_1 41 \
    "$food"$'\n'"at 40 drag Makanan_1 $own_x $((height - own_y))"$'\nat 40.5 release')
  start "$scenes"

  sleep 2.5
  escape  # the exit panel
  sleep 1.2
  click Tidak "$tidak_x" "$tidak_y"
  expect "Berhasil Cancel"

  sleep 2
  click Belajar "$belajar_x" "$belajar_y"
  sleep 6.5
  shoot "$menu_shot"
  click "Makanan Khas" "$makanan_x" "$makanan_y"
  expect "0"  # the topic before this choice

  # The learning scene opens 4 s after the choice, its tutorial a second later (the first visit
  # of a launch): close it, browse one card on, and leave with Escape. Quitting from the menu it
  # comes back to proves the way back.
  sleep 6.5
  shoot "$learn_shot"
  click "Ayo mulai!" "$tutup_x" "$tutup_y"
  sleep 1
  click "the right arrow" "$next_x" "$next_y"
  sleep 1.5
  shoot "$card_shot"
  escape  # back to the menu, which reopens its learning submenu
  sleep 10
  escape  # closes the submenu
  sleep 5

  # Game 1 opens 4 s after its button; on the first visit of a launch its tutorial fades in two
  # seconds and the title's length later. Closed, it pops the answers in, says "Ayo tebak!" and
  # the first question. The tapped picture's right mark in the screenshot proves the answer
  # reached the game; leaving with Escape and quitting from the menu it comes back to proves the
  # way back.
  click Bermain "$bermain_x" "$bermain_y"
  sleep 6.5
  click "game 1" "$game_x" "$game_y"
  sleep 10
  shoot "$play_shot"
  click "Ayo main!" "$main_x" "$main_y"
  sleep 3
  shoot "$question_shot"
  [[ "$(mark_colour "$question_shot" "$mark_x" "$mark_y")" == none ]] ||
    fail "a mark shows on answer $right before it was tapped (see $question_shot)"
  # The mark rests where it belongs from the end of the button's press pulse (0.6 s) until the
  # answers swell away (1 s): the watch looks from before the click until it is there.
  watch_mark "$wid" "$mark_x" "$mark_y" 5 "$work/watching" >"$work/mark" &
  local watch_pid=$! seen
  until_ok 10 test -e "$work/watching" || fail "the mark's watch did not start"
  click "answer $right, the right one" "$answer_x" "$answer_y"
  wait "$watch_pid" || fail "the mark's watch failed"
  seen="$(cat "$work/mark")"
  import -window "$wid" "$answer_shot"
  [[ "$seen" != wrong ]] || fail "the wrong mark came up on answer $right (see $answer_shot)"
  [[ "$seen" == right ]] || fail "no right mark came up on answer $right (see $answer_shot)"
  echo "   the right mark shows on answer $right: $answer_shot"
  escape  # leaves from the board; the menu reopens its play submenu
  sleep 10
  escape  # closes the submenu
  sleep 5

  # Game 2 opens 4 s after its button and fades its tutorial in 2 s later, on the first visit of a
  # launch; closed, its dish group swells in over 1.5 s. A dish carried onto its own place snaps
  # above it and shows its mark; one let go on a wrong place goes back home. Leaving with Escape
  # and quitting from the menu it comes back to proves the way back.
  click Bermain "$bermain_x" "$bermain_y"
  sleep 6.5
  click "game 2" "$game2_x" "$game2_y"
  sleep 8
  click "Ayo main!" "$main2_x" "$main2_y"
  sleep 2.5
  shoot "$food_shot"
  ! placed_mark "$food_shot" "$placed_x" "$placed_y" ||
    fail "a placed mark shows before any dish was placed (see $food_shot)"
  carry "dish 1 to its own place" "$dish1_x" "$dish1_y" "$own_x" "$own_y"
  let_go
  sleep 0.3
  carry "dish 2 to dish 3's place" "$dish2_x" "$dish2_y" "$other_x" "$other_y"
  sleep 0.3  # a few frames, so that the dish is drawn where the mouse holds it
  shoot "$carry_shot"
  ! same_spot "$food_shot" "$carry_shot" "$dish2_x" "$dish2_y" ||
    fail "dish 2 did not leave home while carried (see $carry_shot)"
  ! same_spot "$food_shot" "$carry_shot" "$other_x" "$other_y" ||
    fail "dish 2 is not over dish 3's place while carried there (see $carry_shot)"
  let_go
  sleep 0.3
  shoot "$placed_shot"
  placed_mark "$placed_shot" "$placed_x" "$placed_y" ||
    fail "no placed mark shows on dish 1 on its place (see $placed_shot)"
  echo "   dish 1 is placed with its mark: $placed_shot"
  same_spot "$food_shot" "$placed_shot" "$dish2_x" "$dish2_y" ||
    fail "dish 2 is not back home after a wrong place (see $placed_shot)"
  same_spot "$food_shot" "$placed_shot" "$other_x" "$other_y" ||
    fail "dish 2 stayed on dish 3's place (see $placed_shot)"
  echo "   dish 2 is back home and dish 3's place empty again: $placed_shot"
  escape  # leaves from the board; the menu reopens its play submenu
  sleep 10
  escape  # closes the submenu
  sleep 5
  escape  # the exit panel again
  sleep 1.2
  click Ya "$ya_x" "$ya_y"
  expect "Berhasil Quit"
  finish
}

# geometry WID: the window's place and size on the screen, "X,Y WxH".
geometry() {
  xdotool getwindowgeometry "$1" |
    awk '$1 == "Position:" { p = $2 } $1 == "Geometry:" { g = $2 } END { print p, g }'
}

# Xvfb has no window manager: F11 must still make the window cover the screen, the game lay out
# for it and the pointer follow, and F11 again put the window back as it was.
fullscreen_check() {
  local scenes=tests/fixtures/assets/scenes screen_w screen_h
  read -r screen_w screen_h < <(xdotool getdisplaygeometry)
  read -r keluar_x keluar_y < <(where "$scenes" Tombol_Keluar)
  read -r benda_x benda_y < <(width=$screen_w height=$screen_h where "$scenes" Benda)
  start "$scenes"
  local windowed
  windowed="$(geometry "$wid")"

  echo "== F11"
  xdotool key F11
  covers() { [[ "$(geometry "$wid")" == "0,0 ${screen_w}x${screen_h}" ]]; }
  until_ok 5 covers || fail "full screen, the window is at $(geometry "$wid"), not over the screen"
  sleep 0.3  # a few frames at the new size
  local to_x=1200 to_y=250
  echo "== drag Benda from ($benda_x, $benda_y) to ($to_x, $to_y) on the screen"
  xdotool mousemove "$benda_x" "$benda_y" mousedown 1
  for step in 1 2 3 4 5; do
    xdotool mousemove $((benda_x + (to_x - benda_x) * step / 5)) \
      $((benda_y + (to_y - benda_y) * step / 5))
    sleep 0.05
  done
  xdotool mouseup 1
  expect "lepas $to_x $((screen_h - to_y))"
  sleep 0.3
  import -window root "$full_shot"
  echo "== screenshot: $full_shot ($(identify -format '%wx%h' "$full_shot"))"

  echo "== F11 again"
  xdotool key F11
  restored() { [[ "$(geometry "$wid")" == "$windowed" ]]; }
  until_ok 5 restored || fail "back from full screen, the window is at $(geometry "$wid"), not $windowed"
  sleep 0.3
  click Tombol_Keluar "$keluar_x" "$keluar_y"
  expect "Berhasil Quit"
  finish
}

# close_button WID: sends what a window manager sends for the close button of a window's title bar
# (the WM_DELETE_WINDOW message), and prints the time it did in nanoseconds; Xvfb has no window
# manager to send it, and xdotool's windowclose would destroy the window under the game instead.
close_button() {
  python3 - "$1" <<'PY'
import ctypes, sys, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = int(sys.argv[1])
e = Event()
e.xclient.type = 33  # ClientMessage
e.xclient.window = window
e.xclient.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, window, 0, 0, ctypes.byref(e))
x.XFlush(display)
print(time.time_ns())  # when it was sent
x.XCloseDisplay(display)
PY
}

# A player closing the game expects it gone at once: with the window's close button, and when the
# system asks with SIGTERM, the game's process must have ended 0.3 s later (BUDAYA_CLOSE_MS), with
# status 0.
close_check() {
  local how
  for how in "the close button" SIGTERM; do
    start assets/scenes
    sleep 3  # the menu has swollen in and plays
    echo "== close the game: $how"
    local began ended_at
    if [[ $how == SIGTERM ]]; then
      began="$(date +%s%N)"
      kill -TERM "$game_pid"
    else
      began="$(close_button "$wid")"
    fi
    # An ended child stays a zombie until it is waited for.
    gone() { [[ "$(ps -o stat= -p "$game_pid" 2>/dev/null | tr -d ' ')" != [^Z]* ]]; }
    until_ms "$close_ms" gone || fail "the game still runs $close_ms ms after $how"
    ended_at="$(date +%s%N)"
    local status=0
    wait "$game_pid" || status=$?
    game_pid=""
    [[ $status -eq 0 ]] || fail "the game exited with status $status after $how"
    echo "   gone $(((ended_at - began) / 1000000)) ms after $how"
  done
}

echo "=== the fixture scenes"
fixture_check
echo "=== the main menu"
menu_check
echo "=== full screen on the fixture scenes"
fullscreen_check
echo "=== closing the game"
close_check
echo "== window check passed"
