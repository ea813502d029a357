#!/usr/bin/env bash
# bench/grid_thin.sh [BUILD_DIR]
# Times thinning a DTED level-2 cell (3601 x 3601, 1-second spacing, made
# with gdal_translate -of DTED) by 2 with "tolvane-cli thin", against
# gdal_translate -outsize 50% 50% -r nearest on the same cell, in one run;
# both write a raw 16-bit grid (native DEM, ENVI). Each side runs three
# times and the best wall-clock time counts. Prints the ratio (goal: at most
# 0.5).
source "$(dirname "$0")/bench_common.sh" "$@"

make_terrain "$work/src.tif" 3601 1 -121 37
gdal_translate -q -of DTED "$work/src.tif" "$work/n36w121.dt2"

t_thin=$(best "$cli" thin "$work/n36w121.dt2" "$work/out.dem" --factor 2 --format native --overwrite --quiet \
  --answer "Overwrite file=yes" --answer "Options for very large DEM.Open DEM=Read entire DEM")
g_thin=$(best gdal_translate -q -of ENVI -outsize 50% 50% -r nearest "$work/n36w121.dt2" "$work/out.envi")
[ -s "$work/out.dem" ] || { echo "tolvane-cli wrote nothing" >&2; exit 1; }

printf 'thin DTED 3601 x 3601 by 2 -> native   tolvane %.3f s   gdal_translate -outsize 50%% %.3f s   ratio %.2f\n' \
  "$t_thin" "$g_thin" "$(echo "$t_thin / $g_thin" | bc -l)"
