#!/usr/bin/env bash
# bench/export_points.sh [BUILD_DIR]
# The point and raster exports against GDAL in one run, on a DTED level-2
# cell (3601 x 3601, 1-second spacing) written by gdal_translate -of DTED:
#   tolvane-cli convert --format xyz-utm   vs  gdal_translate -of XYZ
#   tolvane-cli convert --format bsq       vs  gdal_translate -of ENVI -ot Int16
# Each side runs three times and the best wall-clock time counts; the ratios
# are tolvane's time over GDAL's (goal for XYZ: at most 0.2). Then the peak
# memory of 3D exports of a 2001 x 2001 grid to obj and dxf-triangles-utm,
# which stream their faces and so stay near the size of the grid itself.
source "$(dirname "$0")/bench_common.sh" "$@"

make_terrain "$work/src.tif" 3601 1 -121 37
gdal_translate -q -of DTED "$work/src.tif" "$work/n36w121.dt2"
large=(--answer "Options for very large DEM.Open DEM=Read entire DEM")

t_xyz=$(best "$cli" convert "$work/n36w121.dt2" "$work/out.xyz" --format xyz-utm --overwrite --quiet "${large[@]}")
g_xyz=$(best gdal_translate -q -of XYZ "$work/n36w121.dt2" "$work/gdal.xyz")
[ -s "$work/out.xyz" ] || { echo "tolvane-cli wrote no XYZ file" >&2; exit 1; }
rm -f "$work/out.xyz" "$work/gdal.xyz"

t_bsq=$(best "$cli" convert "$work/n36w121.dt2" "$work/out.bsq" --format bsq --missing-value -9999 --overwrite \
  --quiet "${large[@]}")
g_bsq=$(best gdal_translate -q -of ENVI -ot Int16 "$work/n36w121.dt2" "$work/gdal.envi")
[ -s "$work/out.bsq" ] || { echo "tolvane-cli wrote no BSQ file" >&2; exit 1; }

printf 'DTED 3601 x 3601 -> xyz-utm   tolvane %.3f s   gdal_translate -of XYZ %.3f s   ratio %.2f\n' \
  "$t_xyz" "$g_xyz" "$(echo "$t_xyz / $g_xyz" | bc -l)"
printf 'DTED 3601 x 3601 -> bsq       tolvane %.3f s   gdal_translate -of ENVI -ot Int16 %.3f s   ratio %.2f\n' \
  "$t_bsq" "$g_bsq" "$(echo "$t_bsq / $g_bsq" | bc -l)"

# Peak resident memory (MB) of one command, from the kernel's accounting of
# the finished child.
peak_mb() {
  /usr/bin/python3 - "$@" <<'PY'
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
print("%.1f" % (resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024.0))
PY
}
make_terrain "$work/model.tif" 2001 1 -121 37
gdal_translate -q -of USGSDEM "$work/model.tif" "$work/model.dem"
for format in obj dxf-triangles-utm; do
  out="$work/model.$format"
  mb=$(peak_mb "$cli" convert "$work/model.dem" "$out" --format "$format" --overwrite --quiet)
  printf '2001 x 2001 -> %-18s peak memory %7.1f MB   file %7.1f MB\n' "$format" "$mb" \
    "$(echo "$(stat -c %s "$out") / 1048576" | bc -l)"
  rm -f "$out"
done
