# Shared set-up of the conversion benchmarks; sourced, not run.
#   source "$(dirname "$0")/bench_common.sh" "$@"
# Sets top, build, cli and work (a temporary folder removed at exit, also
# HOME for both programs), and defines make_terrain, best and peak.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$top/build}
cli="$build/src/app/tolvane-cli"
[ -x "$cli" ] || { echo "no tolvane-cli in $build/src/app" >&2; exit 1; }
command -v gdal_translate >/dev/null || { echo "gdal_translate is needed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"

# make_terrain FILE N STEP_SECONDS WEST NORTH: an N x N Int16 GeoTIFF of
# smooth terrain (a hill, waves and a tilt that takes part of it below sea
# level) on a geographic grid whose north-west grid point is (NORTH, WEST).
make_terrain() {
  /usr/bin/python3 - "$@" <<'PY'
import sys
import numpy as np
from osgeo import gdal, osr
path, n, step, west, north = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]) / 3600, float(sys.argv[4]), float(sys.argv[5])
y, x = np.mgrid[0:n, 0:n].astype(float) / (n - 1)
z = 300 + 1500 * np.exp(-((x - .4) ** 2 + (y - .6) ** 2) / .05) + 400 * np.sin(9 * x) * np.cos(7 * y) - 250 * x
ds = gdal.GetDriverByName("GTiff").Create(path, n, n, 1, gdal.GDT_Int16)
ds.SetGeoTransform((west - step / 2, step, 0, north + step / 2, 0, -step))
srs = osr.SpatialReference(); srs.ImportFromEPSG(4326)
ds.SetProjection(srs.ExportToWkt())
ds.GetRasterBand(1).WriteArray(np.round(z).astype(np.int16))
PY
}

# best [--fresh FILE] COMMAND...: best of three wall-clock seconds of a
# command; with --fresh, FILE is removed before each run (untimed), so that
# every run writes a new file as the first one did.
best() {
  local b="" fresh=""
  if [ "$1" = --fresh ]; then fresh=$2; shift 2; fi
  for _ in 1 2 3; do
    local s e t
    [ -z "$fresh" ] || rm -f "$fresh"
    s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N)
    t=$(echo "$e - $s" | bc -l)
    if [ -z "$b" ] || (( $(echo "$t < $b" | bc -l) )); then b=$t; fi
  done
  echo "$b"
}

peak() {  # peak resident memory of a command, in kB
  /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1
}
