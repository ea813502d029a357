#!/usr/bin/env bash
# bench/gis_convert.sh [BUILD_DIR]
# Times tolvane-cli against GDAL on the same 3601 x 3601 grids, in one run:
# an ARC ASCII grid ("import arcgrid" against gdal_translate -of ENVI) and a
# BT float grid ("convert" to native against gdal_translate -of ENVI). Each
# side runs three times and the best time counts. Prints both ratios.
source "$(dirname "$0")/bench_common.sh" "$@"

make_terrain "$work/src.tif" 3601 1 -78 39
gdal_translate -q -of AAIGrid -ot Float32 "$work/src.tif" "$work/in.asc"
gdal_translate -q -of BT -ot Float32 "$work/src.tif" "$work/in.bt"

t_asc=$(best "$cli" import arcgrid "$work/in.asc" "$work/asc.dem" --overwrite --quiet)
g_asc=$(best gdal_translate -q -of ENVI "$work/in.asc" "$work/asc.envi")
t_bt=$(best "$cli" convert "$work/in.bt" "$work/bt.dem" --overwrite --quiet)
g_bt=$(best gdal_translate -q -of ENVI "$work/in.bt" "$work/bt.envi")

printf 'ARC ASCII 3601 x 3601 -> native   tolvane %.3f s   gdal_translate -of ENVI %.3f s   ratio %.2f\n' \
  "$t_asc" "$g_asc" "$(echo "$t_asc / $g_asc" | bc -l)"
printf 'BT float 3601 x 3601 -> native    tolvane %.3f s   gdal_translate -of ENVI %.3f s   ratio %.2f\n' \
  "$t_bt" "$g_bt" "$(echo "$t_bt / $g_bt" | bc -l)"
