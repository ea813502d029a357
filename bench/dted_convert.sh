#!/usr/bin/env bash
# bench/dted_convert.sh [BUILD_DIR]
# Times reading a DTED level-2 cell (3601 x 3601, 1-second spacing) at full
# resolution and writing it as a native DEM with "tolvane-cli convert",
# against gdal_translate -of ENVI on the same cell, in one run. The cell is
# written by gdal_translate -of DTED first. Each side runs three times and
# the best wall-clock time counts. Prints the ratio (goal: at most 0.5).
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

# Smooth terrain with some sea below zero on a 1-degree cell at 36 N 121 W.
/usr/bin/python3 - "$work/src.tif" <<'PY'
import sys
import numpy as np
from osgeo import gdal, osr
n = 3601
y, x = np.mgrid[0:n, 0:n].astype(float) / (n - 1)
z = 300 + 1500 * np.exp(-((x - .4) ** 2 + (y - .6) ** 2) / .05) + 400 * np.sin(9 * x) * np.cos(7 * y) - 250 * x
ds = gdal.GetDriverByName("GTiff").Create(sys.argv[1], n, n, 1, gdal.GDT_Int16)
step = 1 / 3600.0
ds.SetGeoTransform((-121 - step / 2, step, 0, 37 + step / 2, 0, -step))
srs = osr.SpatialReference(); srs.ImportFromEPSG(4326)
ds.SetProjection(srs.ExportToWkt())
ds.GetRasterBand(1).WriteArray(np.round(z).astype(np.int16))
PY
gdal_translate -q -of DTED "$work/src.tif" "$work/n36w121.dt2"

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

t_read=$(best "$cli" convert "$work/n36w121.dt2" "$work/out.dem" --format native --overwrite --quiet \
  --answer "Options for very large DEM.Open DEM=Read entire DEM")
g_read=$(best gdal_translate -q -of ENVI "$work/n36w121.dt2" "$work/out.envi")
[ -s "$work/out.dem" ] || { echo "tolvane-cli wrote nothing" >&2; exit 1; }

printf 'DTED level 2 3601 x 3601 -> native   tolvane %.3f s   gdal_translate -of ENVI %.3f s   ratio %.2f\n' \
  "$t_read" "$g_read" "$(echo "$t_read / $g_read" | bc -l)"
