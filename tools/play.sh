#!/usr/bin/env bash
# The play command: builds the game and opens it in a window. While the game's own scene list
# names no scene yet, it plays the fixture scenes instead and says so. Without a display the
# game itself says what to do instead. Extra arguments go to budaya (for example --seed 7,
# --window 1024x768 or --fullscreen). BUDAYA_BUILD_DIR picks the build folder (default build).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$ROOT"

build_dir="${BUDAYA_BUILD_DIR:-build}"
bash tools/setup.sh
configure_and_build "$build_dir" budaya -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2

scenes=assets/scenes
# An empty list reads "scenes": [] whatever the spacing.
if tr -d ' \t\r\n' <"$scenes/scenes.json" | grep -q '"scenes":\[\]'; then
  echo "== the game's scene list is still empty: playing the fixture scenes" >&2
  scenes=tests/fixtures/assets/scenes
fi

echo "== budaya --scenes $scenes $*" >&2
exec "$build_dir/app/budaya" --scenes "$scenes" "$@"
