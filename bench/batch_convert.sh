#!/usr/bin/env bash
# bench/batch_convert.sh [BUILD_DIR]
# Times converting 200 DTED level-1 cells (1201 x 1201, written by GDAL
# first) to native DEMs with one "tolvane-cli convert --out-dir --jobs 8"
# call, against "xargs -P 8 gdal_translate -of ENVI" over the same cells, in
# one run; and the same tolvane-cli call with --jobs 1. Best of three
# wall-clock times each. Prints the ratio to GDAL (goal: at most 1/8) and
# the speed-up of eight jobs over one.
source "$(dirname "$0")/bench_common.sh" "$@"

mkdir -p "$work/cells"
/usr/bin/python3 - "$work/cells" <<'PY'
import sys
import numpy as np
from osgeo import gdal
gdal.UseExceptions()
mem = gdal.GetDriverByName("MEM")
n = 1201
y, x = np.mgrid[0:n, 0:n].astype(float) / (n - 1)
for i in range(200):
    lon, lat = -20 + i % 20, 10 + i // 20
    z = 300 + 1500 * np.exp(-((x - .4) ** 2 + (y - .6) ** 2) / .05) + 400 * np.sin(9 * x + i) * np.cos(7 * y) - 250 * x
    ds = mem.Create("", n, n, 1, gdal.GDT_Int16)
    step = 1 / (n - 1)
    ds.SetGeoTransform((lon - step / 2, step, 0, lat + 1 + step / 2, 0, -step))
    ds.SetProjection("EPSG:4326")
    ds.GetRasterBand(1).WriteArray(np.round(z).astype(np.int16))
    gdal.Translate("%s/c%03d.dt1" % (sys.argv[1], i), ds, format="DTED")
PY

run_tolvane() {  # run_tolvane JOBS
  rm -rf "$work/out-t"
  "$cli" convert "$work"/cells/*.dt1 --out-dir "$work/out-t" --format native --jobs "$1" --overwrite --quiet
}
run_gdal() {
  rm -rf "$work/out-g" && mkdir -p "$work/out-g"
  ls "$work"/cells/*.dt1 | xargs -P 8 -I{} sh -c \
    'gdal_translate -q -of ENVI "$1" "$2/$(basename "$1" .dt1).envi"' _ {} "$work/out-g"
}

t8=$(best run_tolvane 8)
[ "$(ls "$work/out-t" | wc -l)" = 200 ] || { echo "tolvane-cli did not write 200 files" >&2; exit 1; }
t1=$(best run_tolvane 1)
g8=$(best run_gdal)
[ "$(ls "$work"/out-g/*.envi | wc -l)" = 200 ] || { echo "gdal_translate did not write 200 files" >&2; exit 1; }

printf '200 DTED level-1 cells -> native   tolvane --jobs 8 %.3f s   --jobs 1 %.3f s   xargs -P 8 gdal_translate -of ENVI %.3f s   ratio %.3f (goal <= 0.125)   speed-up of 8 jobs %.2fx\n' \
  "$t8" "$t1" "$g8" "$(echo "$t8 / $g8" | bc -l)" "$(echo "$t1 / $t8" | bc -l)"
