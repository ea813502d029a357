#!/usr/bin/env bash
# bench/geotiff_convert.sh [BUILD_DIR]
# Times reading GeoTIFF elevation images and writing them as native DEMs
# with "tolvane-cli convert", against gdal_translate -of ENVI on the same
# files, in one run: a 3601 x 3601 Int16 image in strips and a tiled
# (256 x 256) Float32 one of the same size. Each side runs three times and
# the best wall-clock time counts. Prints the ratios (goal: at most 0.33)
# with the peak memory of each side.
source "$(dirname "$0")/bench_common.sh" "$@"

make_terrain "$work/src.tif" 3601 1 -121 37
gdal_translate -q -ot Int16 "$work/src.tif" "$work/int16.tif"
gdal_translate -q -ot Float32 -scale 0 3000 0 300 -co TILED=YES -co BLOCKXSIZE=256 -co BLOCKYSIZE=256 \
  "$work/src.tif" "$work/float_tiled.tif"

for f in int16 float_tiled; do
  t=$(best --fresh "$work/$f.dem" "$cli" convert "$work/$f.tif" "$work/$f.dem" --format native --overwrite --quiet)
  g=$(best --fresh "$work/$f.envi" gdal_translate -q -of ENVI "$work/$f.tif" "$work/$f.envi")
  [ -s "$work/$f.dem" ] || { echo "tolvane-cli wrote nothing for $f" >&2; exit 1; }
  rm -f "$work/$f.dem"
  tp=$(peak "$cli" convert "$work/$f.tif" "$work/$f.dem" --format native --overwrite --quiet)
  gp=$(peak gdal_translate -q -of ENVI "$work/$f.tif" "$work/$f.envi")
  printf 'GeoTIFF %-12s 3601 x 3601 -> native   tolvane %.3f s (peak %s kB)   gdal_translate -of ENVI %.3f s (peak %s kB)   ratio %.2f\n' \
    "$f" "$t" "$tp" "$g" "$gp" "$(echo "$t / $g" | bc -l)"
done
