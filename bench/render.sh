#!/usr/bin/env bash
# Times `tolvane-cli render` against GDAL's gdaldem on one 8401 x 8401 grid:
# shaded relief against `gdaldem hillshade`, elevation colours against
# `gdaldem color-relief`, each pair in one run, and prints the time ratios
# and peak memory of each. Both sides write uncompressed pictures of the
# whole grid: Tolvane a BMP, gdaldem a GeoTIFF. Shaded relief is 1 byte a
# pixel on both sides (Tolvane stores a grey picture as 8-bit grey). The
# elevation map has at most 256 colours, so Tolvane stores it as 8-bit
# indices with a colour table, while color-relief writes 3 bytes a pixel:
# that pair's files differ threefold in size. The sizes written are printed
# with the times.
#   bench/render.sh [BUILD_DIR] [SIZE] [REPEATS]
# BUILD_DIR must be configured with -DTOLVANE_BENCH=ON (default: build/).
# Every command runs REPEATS times (default 3), the four commands taking
# turns, and the fastest run of each counts: on a shared machine the
# slower runs measure the neighbours.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
size=${2:-8401}
repeats=${3:-3}
cli=$build/src/app/tolvane-cli
maker=$build/bench/bench_make_grid
for tool in gdaldem /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "render.sh: $tool is not installed" >&2; exit 1; }
done
[ -x "$cli" ] && [ -x "$maker" ] || { echo "render.sh: build $build with -DTOLVANE_BENCH=ON first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config
"$maker" "$size" "$work/grid" >/dev/null
px=$((size - 1))  # one pixel per grid interval

# Prints "seconds peak_kB cpu_seconds output_MB" of a command whose output
# file is its last argument (cpu = user + system).
measure() {
  local out=${!#}
  rm -f "$out"
  /usr/bin/time -v "$@" >/dev/null 2>"$work/time.txt" || { cat "$work/time.txt" >&2; exit 1; }
  local wall kb cpu mb
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt" |
         awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$work/time.txt")
  mb=$(stat -c %s "$out" | awk '{ print $1 / 1048576 }')
  echo "$wall $kb $cpu $mb"
}

# Keeps in best_NAME the fastest "seconds peak_kB cpu_seconds output_MB".
keep_best() {
  local line=$2 var="best_$1"
  [ -n "$line" ] || exit 1  # measure has said why
  if [ -z "${!var:-}" ] || awk -v a="${line%% *}" -v b="${!var%% *}" 'BEGIN { exit !(a < b) }'; then
    printf -v "$var" '%s' "$line"
  fi
}

# The elevation palette of the chroma-depth map as gdaldem colour entries,
# one per palette index, over the grid's range.
read -r lo hi < <(gdalinfo -mm "$work/grid.bil" | sed -n 's/.*Computed Min\/Max=\([^,]*\),\(.*\)/\1 \2/p')
python3 - "$lo" "$hi" "$work/palette.txt" <<'PY'
import sys
lo, hi, out = float(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
def chroma(v, vmax, vmin):
    d = round((v - vmin) * 255 / (vmax - vmin)); d = max(0, min(255, d)); e = 2 * d
    if d <= 42: return (0, 0, e + 136)
    if d <= 85: return (0, e + 50, e + 50)
    if d <= 128: return (0, e - 36, 0)
    if d <= 171: return (e - 122, e - 122, 0)
    if d <= 214: return (e - 208, 0, 0)
    return (e - 294, 0, e - 294)
with open(out, "w") as f:
    for k in range(1, 255):
        z = lo + (k - 0.5) * (hi - lo) / 253.0
        f.write("%.3f %d %d %d\n" % ((z,) + tuple(max(0, min(255, c)) for c in chroma(k, 254, 1))))
PY

echo "grid: ${size} x ${size}, pictures ${px} x ${px} (Tolvane) / ${size} x ${size} (gdaldem), best of ${repeats}"
for ((i = 0; i < repeats; i++)); do
  keep_best t1 "$(measure "$cli" render "$work/grid.DEM" --quiet --map-type reflectance \
                   --width "$px" --height "$px" "$work/relief.bmp")"
  keep_best g1 "$(measure gdaldem hillshade -q -az 335 -alt 45 "$work/grid.bil" "$work/relief.tif")"
  keep_best t2 "$(measure "$cli" render "$work/grid.DEM" --quiet --map-type elevation \
                   --width "$px" --height "$px" "$work/elev.bmp")"
  keep_best g2 "$(measure gdaldem color-relief -q -nearest_color_entry "$work/grid.bil" \
                   "$work/palette.txt" "$work/elev.tif")"
done

printf '%-34s %9s %9s %11s %11s\n' "run" "seconds" "cpu s" "peak MB" "output MB"
report() {
  local wall kb cpu mb
  read -r wall kb cpu mb <<<"$2"
  printf '%-34s %9.2f %9.2f %11.1f %11.1f\n' "$1" "$wall" "$cpu" "$(echo "$kb / 1024" | bc -l)" "$mb"
}
report "tolvane-cli render reflectance" "$best_t1"
report "gdaldem hillshade" "$best_g1"
report "tolvane-cli render elevation" "$best_t2"
report "gdaldem color-relief" "$best_g2"

ratio() { echo "scale=3; $(echo "$1" | cut -d' ' -f"$3") / $(echo "$2" | cut -d' ' -f"$3")" | bc -l; }
echo "ratio reflectance / hillshade:  wall $(ratio "$best_t1" "$best_g1" 1), cpu $(ratio "$best_t1" "$best_g1" 3)"
echo "ratio elevation / color-relief: wall $(ratio "$best_t2" "$best_g2" 1), cpu $(ratio "$best_t2" "$best_g2" 3)"
