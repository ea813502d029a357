#!/usr/bin/env bash
# Times `tolvane-cli render` against GDAL's gdaldem on one 8401 x 8401 grid:
# shaded relief against `gdaldem hillshade`, elevation colours against
# `gdaldem color-relief`, each pair in one run, and prints the time ratios
# and peak memory of each. Both sides write uncompressed pictures (BMP and
# GeoTIFF) of the whole grid.
#   bench/render.sh [BUILD_DIR] [SIZE]
# BUILD_DIR must be configured with -DTOLVANE_BENCH=ON (default: build/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
size=${2:-8401}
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

# Prints "seconds peak_kB cpu_seconds" of a command (cpu = user + system).
measure() {
  /usr/bin/time -v "$@" >/dev/null 2>"$work/time.txt" || { cat "$work/time.txt" >&2; exit 1; }
  local wall kb
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt" |
         awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$work/time.txt")
  echo "$wall $kb $cpu"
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

echo "grid: ${size} x ${size}, pictures ${px} x ${px} (Tolvane) / ${size} x ${size} (gdaldem)"
printf '%-34s %9s %9s %11s\n' "run" "seconds" "cpu s" "peak MB"
report() { printf '%-34s %9.2f %9.2f %11.1f\n' "$1" "$2" "$4" "$(echo "$3 / 1024" | bc -l)"; }

read -r t1 m1 u1 < <(measure "$cli" render "$work/grid.DEM" "$work/relief.bmp" --quiet \
                  --map-type reflectance --width "$px" --height "$px")
read -r g1 n1 v1 < <(measure gdaldem hillshade -q -az 335 -alt 45 "$work/grid.bil" "$work/relief.tif")
report "tolvane-cli render reflectance" "$t1" "$m1" "$u1"
report "gdaldem hillshade" "$g1" "$n1" "$v1"

read -r t2 m2 u2 < <(measure "$cli" render "$work/grid.DEM" "$work/elev.bmp" --quiet \
                  --map-type elevation --width "$px" --height "$px")
read -r g2 n2 v2 < <(measure gdaldem color-relief -q -nearest_color_entry "$work/grid.bil" \
                  "$work/palette.txt" "$work/elev.tif")
report "tolvane-cli render elevation" "$t2" "$m2" "$u2"
report "gdaldem color-relief" "$g2" "$n2" "$v2"

echo "ratio reflectance / hillshade:  wall $(echo "scale=3; $t1 / $g1" | bc -l), cpu $(echo "scale=3; $u1 / $v1" | bc -l)"
echo "ratio elevation / color-relief: wall $(echo "scale=3; $t2 / $g2" | bc -l), cpu $(echo "scale=3; $u2 / $v2" | bc -l)"
