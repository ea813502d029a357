#!/usr/bin/env bash
# bench/dted_convert.sh [BUILD_DIR]
# Times reading a DTED level-2 cell (3601 x 3601, 1-second spacing) at full
# resolution and writing it as a native DEM with "tolvane-cli convert",
# against gdal_translate -of ENVI on the same cell, in one run. The cell is
# written by gdal_translate -of DTED first. Each side runs three times and
# the best wall-clock time counts. Prints the ratio (goal: at most 1/3).
source "$(dirname "$0")/bench_common.sh" "$@"

make_terrain "$work/src.tif" 3601 1 -121 37
gdal_translate -q -of DTED "$work/src.tif" "$work/n36w121.dt2"

t_read=$(best --fresh "$work/out.dem" "$cli" convert "$work/n36w121.dt2" "$work/out.dem" --format native --overwrite --quiet \
  --answer "Options for very large DEM.Open DEM=Read entire DEM")
g_read=$(best --fresh "$work/out.envi" gdal_translate -q -of ENVI "$work/n36w121.dt2" "$work/out.envi")
[ -s "$work/out.dem" ] || { echo "tolvane-cli wrote nothing" >&2; exit 1; }
p_read=$(peak "$cli" convert "$work/n36w121.dt2" "$work/peak.dem" --format native --overwrite --quiet \
  --answer "Options for very large DEM.Open DEM=Read entire DEM")

printf 'DTED level 2 3601 x 3601 -> native   tolvane %.3f s (peak %s kB)   gdal_translate -of ENVI %.3f s   ratio %.2f\n' \
  "$t_read" "$p_read" "$g_read" "$(echo "$t_read / $g_read" | bc -l)"
