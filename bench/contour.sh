#!/usr/bin/env bash
# Times contouring the 8401 x 8401 bench grid at interval 10 with
# `tolvane-cli render --contours 10` (less a plain render of the same map,
# so that only the contouring counts) against `gdal_contour -i 10` on the
# same grid, in one run, and prints the ratio (goal: at most 0.5). Both
# trace every cell; Tolvane draws the lines into a 1000 x 1000 map (as BMP,
# uncompressed), gdal_contour writes them as a shapefile.
#   bench/contour.sh [BUILD_DIR] [SIZE] [REPEATS]
# BUILD_DIR must be configured with -DTOLVANE_BENCH=ON (default: build/).
# Each command runs REPEATS times (default 3), taking turns; the fastest
# run of each counts.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
size=${2:-8401}
repeats=${3:-3}
cli=$build/src/app/tolvane-cli
maker=$build/bench/bench_make_grid
command -v gdal_contour >/dev/null || { echo "contour.sh: gdal_contour is not installed" >&2; exit 1; }
[ -x "$cli" ] && [ -x "$maker" ] || { echo "contour.sh: build $build with -DTOLVANE_BENCH=ON first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config
"$maker" "$size" "$work/grid" >/dev/null

seconds() {  # wall-clock seconds of a command
  local s e
  s=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || { echo "contour.sh: failed: $*" >&2; exit 1; }
  e=$(date +%s.%N)
  echo "$e - $s" | bc -l
}
min() { if [ -z "$1" ] || (( $(echo "$2 < $1" | bc -l) )); then echo "$2"; else echo "$1"; fi; }

plain="" contoured="" gdal=""
for ((i = 0; i < repeats; i++)); do
  plain=$(min "$plain" "$(seconds "$cli" render "$work/grid.DEM" --quiet --map-type elevation \
                            --width 1000 --height 1000 --grid utm "$work/plain.bmp")")
  contoured=$(min "$contoured" "$(seconds "$cli" render "$work/grid.DEM" --quiet --map-type elevation \
                                    --width 1000 --height 1000 --grid utm --contours 10 "$work/contours.bmp")")
  rm -rf "$work/gdal"
  gdal=$(min "$gdal" "$(seconds gdal_contour -q -f "ESRI Shapefile" -i 10 "$work/grid.bil" "$work/gdal")")
done
ours=$(echo "$contoured - $plain" | bc -l)
printf 'grid %s x %s, interval 10, best of %s\n' "$size" "$size" "$repeats"
printf 'tolvane-cli render --contours 10: %.2f s (plain render %.2f s, contouring %.2f s)\n' "$contoured" "$plain" "$ours"
printf 'gdal_contour -i 10:                %.2f s\n' "$gdal"
printf 'ratio contouring / gdal_contour:   %.3f\n' "$(echo "$ours / $gdal" | bc -l)"
