#!/bin/bash
# Measures each job of the batch tool against its physical limit and its
# peer in one interleaved run, and prints one table.
#   bench/limits.sh [BUILD] [SIZE] [ROUNDS]     (SIZE 4001, ROUNDS 5 unless given)
# The limit of a conversion is reading its input and writing its output's
# size (cat IN > /dev/null, then dd of as many bytes into the page cache);
# the limit of a PNG render is the same render to BMP (painting without
# compression), and of a contoured map the same map without contours. The
# peers are GDAL's tools.
# Every round runs the three commands of a job in turn (tolvane, limit,
# peer), so that a drift in the machine's speed moves all three; the ratios
# are taken within each round and shown as min/median/max over the rounds.
source "$(dirname "$0")/bench_common.sh" "${1:-}"
size=${2:-4001}
rounds=${3:-5}
maker="$build/bench/bench_make_grid"
[ -x "$maker" ] || { echo "limits.sh: build $build with -DTOLVANE_BENCH=ON first" >&2; exit 1; }
for tool in gdaldem gdal_contour gdalwarp; do
  command -v "$tool" >/dev/null || { echo "limits.sh: $tool is needed" >&2; exit 1; }
done

"$maker" "$size" "$work/grid" >/dev/null
half=$((size / 2))
px=$((size - 1))
quiet=(--quiet --answer "Overwrite file=yes")

# Inputs of the merge (four quarters, as native DEMs and ENVI rasters) and
# of the USGS ASCII import (1201 x 1201).
tiles=() envis=()
for q in "0 0" "1 0" "0 1" "1 1"; do
  read -r i j <<<"$q"
  "$cli" subset "$work/grid.DEM" "$work/q$i$j.dem" --cols $((i * half)):$((i * half + half)) \
    --rows $((j * half)):$((j * half + half)) --format native "${quiet[@]}" >/dev/null 2>&1
  gdal_translate -q -of ENVI -srcwin $((i * half)) $((size - 1 - j * half - half)) $((half + 1)) $((half + 1)) \
    "$work/grid.bil" "$work/q$i$j.envi"
  tiles+=("$work/q$i$j.dem") envis+=("$work/q$i$j.envi")
done
"$maker" 1201 "$work/small" >/dev/null
"$cli" convert "$work/small.DEM" "$work/small.usgs" --format usgs "${quiet[@]}" >/dev/null 2>&1

seconds() {  # wall-clock seconds of a command; its output is discarded
  local s e
  s=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || { echo "limits.sh: failed: $*" >&2; return 1; }
  e=$(date +%s.%N)
  echo "$e - $s" | bc -l
}

# io_limit IN... OUT_BYTES: reading the inputs and writing that many bytes.
io_limit() {
  local bytes=${!#}
  cat "${@:1:$#-1}" >/dev/null
  dd if=/dev/zero of="$work/limit.out" bs=1M count=$(((bytes + 1048575) / 1048576)) status=none
  rm -f "$work/limit.out"
}

# One job: NAME, then three commands separated by "::" (tolvane, limit,
# peer); OUT is the file tolvane writes (its size sizes the I/O limit).
# A limit command of "io INPUT..." means io_limit on those inputs.
declare -a table
job() {
  local name=$1 out=$2; shift 2
  local -a ours=() limit=() peer=()
  local part=0
  for a in "$@"; do
    if [ "$a" = :: ]; then part=$((part + 1)); continue; fi
    case $part in 0) ours+=("$a") ;; 1) limit+=("$a") ;; 2) peer+=("$a") ;; esac
  done
  local -a tr=() lr=() pr=() tl=() tp=()
  for ((k = 0; k < rounds; k++)); do
    rm -f "$out"
    local t l p
    t=$(seconds "${ours[@]}") || return
    if [ "${limit[0]}" = io ]; then
      l=$(seconds io_limit "${limit[@]:1}" "$(stat -c %s "$out")")
    else
      l=$(seconds "${limit[@]}")
    fi
    p=$(seconds "${peer[@]}") || p=""
    tr+=("$t") lr+=("$l")
    tl+=("$(echo "$t / $l" | bc -l)")
    if [ -n "$p" ]; then pr+=("$p") tp+=("$(echo "$t / $p" | bc -l)"); fi
  done
  table+=("$(printf '%-34s %8.3f %8.3f %17s %8s %17s' "$name" "$(median "${tr[@]}")" "$(median "${lr[@]}")" \
    "$(spread "${tl[@]}")" "$( [ ${#pr[@]} -gt 0 ] && printf '%.3f' "$(median "${pr[@]}")" || echo -)" \
    "$( [ ${#tp[@]} -gt 0 ] && spread "${tp[@]}" || echo -)")")
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
spread() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.2f/%.2f/%.2f", v[1], m, v[NR] }'
}

lo_hi=$(gdalinfo -mm "$work/grid.bil" | sed -n 's/.*Computed Min\/Max=\([^,]*\),\(.*\)/\1 \2/p')
read -r lo hi <<<"$lo_hi"
printf '%s 0 0 255\n%s 255 0 0\n' "$lo" "$hi" >"$work/palette.txt"
w=$work
peer_merge() {
  gdalbuildvrt -q -overwrite -srcnodata -32767 "$w/peer.vrt" "${envis[@]}" &&
    gdal_translate -q -of ENVI "$w/peer.vrt" "$w/peer.envi"
}
peer_contour() { rm -f "$w/peer.gpkg"; gdal_contour -q -i 10 -f GPKG "$w/grid.bil" "$w/peer.gpkg"; }

job "native -> DTED (1\")" "$w/out.dt2" \
  "$cli" convert "$w/grid.DEM" "$w/out.dt2" --format dted --lat-interval 10 --long-interval 10 "${quiet[@]}" :: \
  io "$w/grid.DEM" :: \
  gdalwarp -q -overwrite -t_srs EPSG:4326 -tr 0.000277777777778 0.000277777777778 -r bilinear "$w/grid.bil" "$w/peer.tif"
job "relief render -> PNG" "$w/relief.png" \
  "$cli" render "$w/grid.DEM" --map-type reflectance --width "$px" --height "$px" "$w/relief.png" "${quiet[@]}" :: \
  "$cli" render "$w/grid.DEM" --map-type reflectance --width "$px" --height "$px" "$w/relief.bmp" "${quiet[@]}" :: \
  gdaldem hillshade -q -of PNG -az 335 -alt 45 "$w/grid.bil" "$w/peer.png"
job "elevation render -> PNG" "$w/elev.png" \
  "$cli" render "$w/grid.DEM" --map-type elevation --width "$px" --height "$px" "$w/elev.png" "${quiet[@]}" :: \
  "$cli" render "$w/grid.DEM" --map-type elevation --width "$px" --height "$px" "$w/elev.bmp" "${quiet[@]}" :: \
  gdaldem color-relief -q -of PNG "$w/grid.bil" "$w/palette.txt" "$w/peer.png"
job "native -> XYZ (UTM)" "$w/out.xyz" \
  "$cli" convert "$w/grid.DEM" "$w/out.xyz" --format xyz-utm "${quiet[@]}" :: \
  io "$w/grid.DEM" :: \
  gdal_translate -q -of XYZ "$w/grid.bil" "$w/peer.xyz"
job "native -> USGS ASCII" "$w/out.usgs" \
  "$cli" convert "$w/grid.DEM" "$w/out.usgs" --format usgs "${quiet[@]}" :: \
  io "$w/grid.DEM" :: \
  gdal_translate -q -of USGSDEM "$w/grid.bil" "$w/peer.usgs"
job "merge of 4 tiles -> native" "$w/merged.dem" \
  "$cli" merge "$w/merged.dem" "${tiles[@]}" --format native "${quiet[@]}" :: \
  io "${tiles[@]}" :: \
  peer_merge
job "thin by 2 -> native" "$w/thin.dem" \
  "$cli" thin "$w/grid.DEM" "$w/thin.dem" --factor 2 --format native "${quiet[@]}" :: \
  io "$w/grid.DEM" :: \
  gdal_translate -q -of ENVI -r nearest -outsize 50% 50% "$w/grid.bil" "$w/peer.envi"
job "subset of a quarter -> native" "$w/sub.dem" \
  "$cli" subset "$w/grid.DEM" "$w/sub.dem" --cols 0:$((half - 1)) --rows 0:$((half - 1)) --format native "${quiet[@]}" :: \
  io "$w/grid.DEM" :: \
  gdal_translate -q -of ENVI -srcwin 0 $((size - half)) "$half" "$half" "$w/grid.bil" "$w/peer.envi"
job "USGS ASCII 1201^2 -> native" "$w/in.dem" \
  "$cli" convert "$w/small.usgs" "$w/in.dem" --format native "${quiet[@]}" :: \
  io "$w/small.usgs" :: \
  gdal_translate -q -of ENVI "$w/small.usgs" "$w/peer.envi"
job "contours (10 m) over a map" "$w/contour.bmp" \
  "$cli" render "$w/grid.DEM" --map-type elevation --width 1000 --height 1000 --contours 10 "$w/contour.bmp" "${quiet[@]}" :: \
  "$cli" render "$w/grid.DEM" --map-type elevation --width 1000 --height 1000 "$w/plain.bmp" "${quiet[@]}" :: \
  peer_contour

echo "grid ${size} x ${size}, ${rounds} rounds; seconds are medians, ratios min/median/max of the rounds"
printf '%-34s %8s %8s %17s %8s %17s\n' "job" "tolvane" "limit" "x limit" "peer" "x peer"
printf '%s\n' "${table[@]}"
