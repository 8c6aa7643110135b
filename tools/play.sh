#!/usr/bin/env bash
# The play command: builds the game and opens it in a window on its main menu. Without a display
# the game itself says what to do instead. Extra arguments go to budaya (for example --seed 7,
# --window 1024x768 or --fullscreen). BUDAYA_BUILD_DIR picks the build folder (default build).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$ROOT"

build_dir="${BUDAYA_BUILD_DIR:-build}"
bash tools/setup.sh
configure_and_build "$build_dir" budaya -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2

echo "== budaya $*" >&2
exec "$build_dir/app/budaya" "$@"
