#!/usr/bin/env bash
# bench/native_io.sh [BUILD_DIR] [SIZE]
# Times `tolvane-cli convert` of a native DEM to a native DEM (read, set up,
# write) against `cp` of the same file, in one run, on a SIZE x SIZE grid
# (default 8401, the largest the program holds). Each side runs three times
# and the best wall-clock time counts; peak memory of the conversion is
# printed beside it. Prints the ratio (goal: at most 3).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
size=${2:-8401}
cli=$build/src/app/tolvane-cli
maker=$build/bench/bench_make_grid
[ -x "$cli" ] && [ -x "$maker" ] || { echo "native_io.sh: build $build with -DTOLVANE_BENCH=ON first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config
"$maker" "$size" "$work/grid" >/dev/null
src=$work/grid.DEM
[ -s "$src" ] || { echo "native_io.sh: the grid maker wrote no native DEM" >&2; exit 1; }

best() {  # best of three wall-clock seconds
  local b=""
  for _ in 1 2 3; do
    rm -f "$work/out.dem"
    local s e t
    s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N)
    t=$(echo "$e - $s" | bc -l)
    if [ -z "$b" ] || [ "$(echo "$t < $b" | bc -l)" = 1 ]; then b=$t; fi
  done
  echo "$b"
}

t=$(best "$cli" convert "$src" "$work/out.dem" --format native --overwrite --quiet)
c=$(best cp "$src" "$work/out.dem")
peak=$(/usr/bin/time -f %M "$cli" convert "$src" "$work/out.dem" --format native --overwrite --quiet 2>&1 >/dev/null | tail -1)
cmp -s <(tail -c +193 "$src") <(tail -c +193 "$work/out.dem") || echo "note: grids differ" >&2
printf 'native %dx%d -> native   tolvane %.3f s (peak %s kB)   cp %.3f s   ratio %.2f\n' \
  "$size" "$size" "$t" "$peak" "$c" "$(echo "$t / $c" | bc -l)"
