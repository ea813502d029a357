#!/usr/bin/env bash
# Times `tolvane-cli project` against PROJ's `proj` with the same projection
# on one million points, each pair in one run, and prints the time ratios.
# Both read the points as text from a file and write "X Y" with three
# decimals to a file.
#   bench/project.sh [BUILD_DIR] [POINTS] [REPEATS]
# The fastest of REPEATS runs (default 3) of each command counts.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
points=${2:-1000000}
repeats=${3:-3}
cli=$build/src/app/tolvane-cli
[ -x "$cli" ] || { echo "project.sh: no tolvane-cli in $build/src/app" >&2; exit 1; }
command -v proj >/dev/null || { echo "project.sh: proj is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config

# The same points in both orders ("LAT LON" for Tolvane, "LON LAT" for proj),
# over the contiguous United States.
awk -v n="$points" 'BEGIN { srand(12); for (i = 0; i < n; i++) {
  lat = 25 + 24 * rand(); lon = -124 + 57 * rand();
  printf "%.7f %.7f\n", lat, lon > "'"$work"'/latlon.txt";
  printf "%.7f %.7f\n", lon, lat > "'"$work"'/lonlat.txt" } }'

seconds() {  # prints the wall seconds of the command; output goes to $work/out
  local start end
  start=$(date +%s.%N)
  "$@" >"$work/out"
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
best() {  # best NAME SECONDS
  local var="best_$1"
  if [ -z "${!var:-}" ] || (($(echo "$2 < ${!var}" | bc -l))); then printf -v "$var" '%s' "$2"; fi
}

e="+a=6378206.4 +es=0.006768658"
lcc="+proj=lcc +lat_1=33 +lat_2=45 +lat_0=23 +lon_0=-96 $e"
albers="+proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=23 +lon_0=-96 $e"
for ((i = 0; i < repeats; i++)); do
  best t_lcc "$(seconds "$cli" project --type 18 --lat0 23 --lon0 -96 --lat1 33 --lat2 45 <"$work/latlon.txt")"
  best p_lcc "$(seconds proj -f %.3f $lcc "$work/lonlat.txt")"
  best t_aea "$(seconds "$cli" project --type 0 <"$work/latlon.txt")"
  best p_aea "$(seconds proj -f %.3f $albers "$work/lonlat.txt")"
  best t_utm "$(seconds "$cli" project --type 14 --zone 14 --ellipsoid 3 <"$work/latlon.txt")"
  best p_utm "$(seconds proj -f %.3f +proj=tmerc +lon_0=-99 +k_0=0.9996 +x_0=500000 +a=6378137 +es=0.00669438 "$work/lonlat.txt")"
done
echo "$points points, best of $repeats"
printf '%-28s %9s %9s %7s\n' projection tolvane proj ratio
for p in lcc aea utm; do
  t="best_t_$p" q="best_p_$p"
  printf '%-28s %9.3f %9.3f %7.3f\n' "$p" "${!t}" "${!q}" "$(echo "${!t} / ${!q}" | bc -l)"
done
