#!/usr/bin/env bash
# The play command. Until the window front end lands, it plays a scripted visit of the
# fixture scenes headless with budaya-sim and prints what happens, one line per event.
# Extra arguments go to budaya-sim (for example --seed 7 or --fps 30).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$ROOT"

bash tools/setup.sh
configure_and_build build budaya-sim -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2

echo "== budaya-sim --scenes tests/fixtures/assets/scenes tools/tour.txt" >&2
exec build/app/budaya-sim --scenes tests/fixtures/assets/scenes "$@" tools/tour.txt
