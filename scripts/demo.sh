#!/usr/bin/env bash
# scripts/demo.sh BUILD_DIR OUT_DIR
# Converts the bundled sample DEM (a USGS ASCII DEM) to the native format and
# back to USGS ASCII with tolvane-cli, then says where the files are and what
# "tolvane-cli info" makes of them.
set -euo pipefail
build=${1:?usage: demo.sh BUILD_DIR OUT_DIR}
out=${2:?usage: demo.sh BUILD_DIR OUT_DIR}
top=$(cd "$(dirname "$0")/.." && pwd)
cli="$build/src/app/tolvane-cli"
sample="$top/samples/synthetic_ridge.dem"
[ -x "$cli" ] || { echo "demo: no tolvane-cli in $build/src/app" >&2; exit 1; }
mkdir -p "$out"
native="$out/sample-native.dem"
usgs="$out/sample-usgs.dem"

echo "==> converting $sample"
"$cli" convert "$sample" "$native" --quiet
"$cli" convert "$native" "$usgs" --format usgs --quiet
echo
echo "Native DEM:      $native"
echo "USGS ASCII DEM:  $usgs"
for f in "$native" "$usgs"; do
  echo
  echo "==> tolvane-cli info $(basename "$f")"
  if "$cli" info -h >/dev/null 2>&1; then
    "$cli" info "$f" || echo "(info failed)"
  else
    echo "(this build has no \"info\" command yet)"
  fi
done

relief="$out/sample-relief.png"
echo
echo "==> tolvane-cli render $(basename "$sample") (shaded relief)"
"$cli" render "$sample" "$relief" --quiet --map-type reflectance --width 800 --height 800
echo "Shaded relief:   $relief"
