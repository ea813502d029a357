#!/usr/bin/env bash
# bench/geotiff_convert.sh [BUILD_DIR]
# Times reading GeoTIFF elevation images and writing them as native DEMs
# with "tolvane-cli convert", against gdal_translate -of ENVI on the same
# files, in one run: a 3601 x 3601 Int16 image in strips and a tiled
# (256 x 256) Float32 one of the same size (goal: at most 0.33); then the
# layouts met most (goal: at most 0.5): an 8401 x 8401 Int16 image as GDAL
# writes it with Deflate (strips of one row), and a 3601 x 3601 Float32
# tile as the Copernicus 1" tiles come (Deflate, floating-point
# predictor, 1024 x 1024 tiles). Each side runs three times and the best
# wall-clock time counts. Prints the ratios with the peak memory of each
# side.
source "$(dirname "$0")/bench_common.sh" "$@"

make_terrain "$work/src.tif" 3601 1 -121 37
gdal_translate -q -ot Int16 "$work/src.tif" "$work/int16.tif"
gdal_translate -q -ot Float32 -scale 0 3000 0 300 -co TILED=YES -co BLOCKXSIZE=256 -co BLOCKYSIZE=256 \
  "$work/src.tif" "$work/float_tiled.tif"

make_terrain "$work/src8401.tif" 8401 1 7 47.9
gdal_translate -q -co COMPRESS=DEFLATE "$work/src8401.tif" "$work/int16_deflate_strips.tif"
rm -f "$work/src8401.tif"
# Heights in metres with decimals, as the Copernicus tiles hold them.
gdal_translate -q -ot Float32 -scale 0 3000 0 3000.5 -co COMPRESS=DEFLATE -co PREDICTOR=3 \
  -co TILED=YES -co BLOCKXSIZE=1024 -co BLOCKYSIZE=1024 "$work/src.tif" "$work/float_deflate_pred3.tif"

for f in int16 float_tiled int16_deflate_strips float_deflate_pred3; do
  t=$(best --fresh "$work/$f.dem" "$cli" convert "$work/$f.tif" "$work/$f.dem" --format native --overwrite --quiet)
  g=$(best --fresh "$work/$f.envi" gdal_translate -q -of ENVI "$work/$f.tif" "$work/$f.envi")
  [ -s "$work/$f.dem" ] || { echo "tolvane-cli wrote nothing for $f" >&2; exit 1; }
  rm -f "$work/$f.dem"
  tp=$(peak "$cli" convert "$work/$f.tif" "$work/$f.dem" --format native --overwrite --quiet)
  gp=$(peak gdal_translate -q -of ENVI "$work/$f.tif" "$work/$f.envi")
  size=$(gdalinfo "$work/$f.tif" | sed -n 's/^Size is \([0-9]*\), \([0-9]*\)/\1 x \2/p')
  printf 'GeoTIFF %-20s %s -> native   tolvane %.3f s (peak %s kB)   gdal_translate -of ENVI %.3f s (peak %s kB)   ratio %.2f\n' \
    "$f" "$size" "$t" "$tp" "$g" "$gp" "$(echo "$t / $g" | bc -l)"
  rm -f "$work/$f.dem" "$work/$f.envi"
done

# Peak memory of a window read: 4000 x 4000 cells (32 000 000 bytes of
# grid) of the 8401 x 8401 Deflate strips.
rm -f "$work/window.dem"
tp=$(peak "$cli" convert "$work/int16_deflate_strips.tif" "$work/window.dem" --format native \
  --window 2000,2000,4000,4000 --overwrite --quiet)
printf 'GeoTIFF int16_deflate_strips --window 4000 x 4000 -> native   tolvane peak %s kB for a grid of 31250 kB\n' "$tp"
