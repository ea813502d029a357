#!/usr/bin/env bash
# bench/usgs_convert.sh [BUILD_DIR]
# Times "tolvane-cli convert" against GDAL on the same 1201 x 1201 USGS ASCII
# DEM, in one run: reading (USGS -> native against gdal_translate -of ENVI)
# and writing (native -> USGS against gdal_translate -of USGSDEM). Each side
# runs three times and the best time counts. Prints both ratios.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
cli="$build/src/app/tolvane-cli"
[ -x "$cli" ] || { echo "no tolvane-cli in $build/src/app" >&2; exit 1; }
command -v gdal_translate >/dev/null || { echo "gdal_translate is needed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"

# A 1201 x 1201 grid of smooth terrain on a 3 arc-second geographic grid.
/usr/bin/python3 - "$work/src.tif" <<'PY'
import sys
import numpy as np
from osgeo import gdal, osr
n = 1201
y, x = np.mgrid[0:n, 0:n].astype(float) / (n - 1)
z = 500 + 800 * np.exp(-((x - .4) ** 2 + (y - .6) ** 2) / .05) + 200 * np.sin(9 * x) * np.cos(7 * y)
ds = gdal.GetDriverByName("GTiff").Create(sys.argv[1], n, n, 1, gdal.GDT_Int16)
step = 3 / 3600.0
ds.SetGeoTransform((-77 - step / 2, step, 0, 39 + step / 2, 0, -step))
srs = osr.SpatialReference(); srs.ImportFromEPSG(4326)
ds.SetProjection(srs.ExportToWkt())
ds.GetRasterBand(1).WriteArray(np.round(z).astype(np.int16))
PY
gdal_translate -q -of USGSDEM "$work/src.tif" "$work/in.dem"

best() {  # best of three wall-clock seconds of a command
  local b=""
  for _ in 1 2 3; do
    local s e t
    s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N)
    t=$(echo "$e - $s" | bc -l)
    if [ -z "$b" ] || (( $(echo "$t < $b" | bc -l) )); then b=$t; fi
  done
  echo "$b"
}

t_read=$(best "$cli" convert "$work/in.dem" "$work/out.dem" --quiet)
g_read=$(best gdal_translate -q -of ENVI "$work/in.dem" "$work/out.envi")
t_write=$(best "$cli" convert "$work/out.dem" "$work/back.dem" --format usgs --quiet)
g_write=$(best gdal_translate -q -of USGSDEM "$work/out.envi" "$work/back-gdal.dem")

printf 'USGS ASCII 1201 x 1201 -> native   tolvane %.3f s   gdal_translate -of ENVI    %.3f s   ratio %.2f\n' \
  "$t_read" "$g_read" "$(echo "$t_read / $g_read" | bc -l)"
printf 'native -> USGS ASCII               tolvane %.3f s   gdal_translate -of USGSDEM %.3f s   ratio %.2f\n' \
  "$t_write" "$g_write" "$(echo "$t_write / $g_write" | bc -l)"
