#!/usr/bin/env bash
# bench/usgs_convert.sh [BUILD_DIR]
# Times "tolvane-cli convert" against GDAL on the same 1201 x 1201 USGS ASCII
# DEM, in one run: reading (USGS -> native against gdal_translate -of ENVI)
# and writing (native -> USGS against gdal_translate -of USGSDEM). Each side
# runs three times and the best time counts. Prints both ratios (goal for
# reading: at most 0.2) and the peak memory of each conversion.
source "$(dirname "$0")/bench_common.sh" "$@"

make_terrain "$work/src.tif" 1201 3 -77 39
gdal_translate -q -of USGSDEM "$work/src.tif" "$work/in.dem"

t_read=$(best --fresh "$work/out.dem" "$cli" convert "$work/in.dem" "$work/out.dem" --overwrite --quiet)
g_read=$(best --fresh "$work/out.envi" gdal_translate -q -of ENVI "$work/in.dem" "$work/out.envi")
t_write=$(best --fresh "$work/back.dem" "$cli" convert "$work/out.dem" "$work/back.dem" --format usgs --overwrite --quiet)
g_write=$(best --fresh "$work/back-gdal.dem" gdal_translate -q -of USGSDEM "$work/out.envi" "$work/back-gdal.dem")
p_read=$(peak "$cli" convert "$work/in.dem" "$work/peak.dem" --overwrite --quiet)
p_write=$(peak "$cli" convert "$work/out.dem" "$work/peak-usgs.dem" --format usgs --overwrite --quiet)

printf 'USGS ASCII 1201 x 1201 -> native   tolvane %.3f s (peak %s kB)   gdal_translate -of ENVI    %.3f s   ratio %.2f\n' \
  "$t_read" "$p_read" "$g_read" "$(echo "$t_read / $g_read" | bc -l)"
printf 'native -> USGS ASCII               tolvane %.3f s (peak %s kB)   gdal_translate -of USGSDEM %.3f s   ratio %.2f\n' \
  "$t_write" "$p_write" "$g_write" "$(echo "$t_write / $g_write" | bc -l)"
