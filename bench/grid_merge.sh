#!/usr/bin/env bash
# bench/grid_merge.sh [BUILD_DIR]
# Times merging four neighbouring DTED level-1 cells (1201 x 1201 each,
# 3-second spacing, made with gdal_translate -of DTED) into one grid with
# "tolvane-cli merge", against gdal_merge.py -n -32767 on the same cells, in
# one run; both write a raw 16-bit grid (native DEM, ENVI). Each side runs
# three times and the best wall-clock time counts. Prints the ratio (goal:
# at most 0.5).
source "$(dirname "$0")/bench_common.sh" "$@"
command -v gdal_merge.py >/dev/null || { echo "gdal_merge.py is needed" >&2; exit 1; }

cells=()
for lat in 36 37; do
  for lon in 121 120; do
    make_terrain "$work/t.tif" 1201 3 "-$lon" "$((lat + 1))"
    gdal_translate -q -of DTED "$work/t.tif" "$work/n${lat}w${lon}.dt1"
    cells+=("$work/n${lat}w${lon}.dt1")
  done
done

gdal_merge() { rm -f "$work/gdal.envi"; gdal_merge.py -q -n -32767 -of ENVI -o "$work/gdal.envi" "${cells[@]}"; }
t_merge=$(best "$cli" merge "$work/out.dem" "${cells[@]}" --format native --overwrite --quiet \
  --answer "Overwrite file=yes")
g_merge=$(best gdal_merge)
[ -s "$work/out.dem" ] || { echo "tolvane-cli wrote nothing" >&2; exit 1; }

printf 'merge 4 x DTED 1201 x 1201 -> native   tolvane %.3f s   gdal_merge.py %.3f s   ratio %.2f\n' \
  "$t_merge" "$g_merge" "$(echo "$t_merge / $g_merge" | bc -l)"
