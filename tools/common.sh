# Shared by tools/test.sh and tools/play.sh; source it, do not run it.
# Sets ROOT to the repository root and defines configure_and_build.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# One job per core, and at least one.
ncpu() {
  local n
  n="$(nproc 2>/dev/null || echo 2)"
  ((n >= 1)) || n=1
  echo "$n"
}

# configure_and_build DIR TARGET [CMAKE OPTIONS...]
# Configures ROOT into DIR (Ninja for a new folder when it is there; a folder that was
# already configured keeps its generator) and builds TARGET ("all" for everything).
configure_and_build() {
  local dir="$1" target="$2"
  shift 2
  local generator=()
  if [[ ! -f "$dir/CMakeCache.txt" ]] && command -v ninja >/dev/null; then
    generator=(-G Ninja)
  fi
  echo "== configure $dir" >&2
  cmake -S "$ROOT" -B "$dir" "${generator[@]}" "$@"
  echo "== build $dir ($target)" >&2
  cmake --build "$dir" --target "$target" --parallel "$(ncpu)"
}
