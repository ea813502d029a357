#!/usr/bin/env bash
# bench/geotiff_write.sh [BUILD_DIR]
# Times the GeoTIFF export and the SRTM tile reader against gdal_translate
# in one run: an 8401 x 8401 native DEM written as a tiled Deflate GeoTIFF
# ("convert --format geotiff") against gdal_translate of the same grid from
# raw ENVI to the same layout (256 x 256 tiles, Deflate, predictor 2); and a
# 3601 x 3601 SRTM .hgt tile read into a native DEM against gdal_translate
# -of ENVI of the tile. Each side runs three times and the best wall-clock
# time counts. Prints the ratios (goal: at most 0.33) with peak memory.
source "$(dirname "$0")/bench_common.sh" "$@"

make_terrain "$work/src.tif" 8401 1 7 47.9
"$cli" convert "$work/src.tif" "$work/big.dem" --format native --overwrite --quiet
gdal_translate -q -of ENVI "$work/src.tif" "$work/big.envi"
t=$(best --fresh "$work/out.tif" "$cli" convert "$work/big.dem" "$work/out.tif" --format geotiff --overwrite --quiet)
g=$(best --fresh "$work/gdal.tif" gdal_translate -q -co TILED=YES -co BLOCKXSIZE=256 -co BLOCKYSIZE=256 \
  -co COMPRESS=DEFLATE -co PREDICTOR=2 "$work/big.envi" "$work/gdal.tif")
rm -f "$work/out.tif" "$work/gdal.tif"
tp=$(peak "$cli" convert "$work/big.dem" "$work/out.tif" --format geotiff --overwrite --quiet)
gp=$(peak gdal_translate -q -co TILED=YES -co COMPRESS=DEFLATE -co PREDICTOR=2 "$work/big.envi" "$work/gdal.tif")
printf 'native 8401 x 8401 -> GeoTIFF   tolvane %.3f s (peak %s kB)   gdal_translate %.3f s (peak %s kB)   ratio %.2f\n' \
  "$t" "$tp" "$g" "$gp" "$(echo "$t / $g" | bc -l)"
rm -f "$work/big.dem" "$work/big.envi" "$work/src.tif" "$work/out.tif" "$work/gdal.tif"

make_terrain "$work/tile.tif" 3601 1 7 47
gdal_translate -q -of SRTMHGT "$work/tile.tif" "$work/N46E007.hgt"
t=$(best --fresh "$work/hgt.dem" "$cli" convert "$work/N46E007.hgt" "$work/hgt.dem" --format native --overwrite --quiet)
g=$(best --fresh "$work/hgt.envi" gdal_translate -q -of ENVI "$work/N46E007.hgt" "$work/hgt.envi")
rm -f "$work/hgt.dem"
tp=$(peak "$cli" convert "$work/N46E007.hgt" "$work/hgt.dem" --format native --overwrite --quiet)
gp=$(peak gdal_translate -q -of ENVI "$work/N46E007.hgt" "$work/hgt.envi")
printf 'SRTM .hgt 3601 x 3601 -> native   tolvane %.3f s (peak %s kB)   gdal_translate -of ENVI %.3f s (peak %s kB)   ratio %.2f\n' \
  "$t" "$tp" "$g" "$gp" "$(echo "$t / $g" | bc -l)"
