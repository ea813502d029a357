#!/usr/bin/env bash
# scripts/demo.sh BUILD_DIR OUT_DIR
# Generates the sample landscape (samples/make_landscape.py), converts it to
# the native format and draws it with tolvane-cli, saying what each picture
# shows and which command made it. The map colours come from a settings file
# of the demo's own in OUT_DIR/config, so the user's settings stay as they are.
set -euo pipefail
build=${1:?usage: demo.sh BUILD_DIR OUT_DIR}
out=${2:?usage: demo.sh BUILD_DIR OUT_DIR}
top=$(cd "$(dirname "$0")/.." && pwd)
cli="$build/src/app/tolvane-cli"
[ -x "$cli" ] || { echo "demo: no tolvane-cli in $build/src/app" >&2; exit 1; }
mkdir -p "$out"
export XDG_CONFIG_HOME="$out/config"

sample="$out/landscape-usgs.dem"
native="$out/landscape.dem"
relief="$out/landscape-relief.png"
slope="$out/landscape-slope.png"

show() {  # show WHAT COMMAND...: prints the command, runs it
  local what=$1; shift
  printf '\n==> %s\n    $ %s\n' "$what" "$*"
  "$@"
}

if [ ! -s "$sample" ]; then
  show "generating a 1201 x 1201 landscape (coast, valleys, ridges, void patches)" \
    /usr/bin/python3 "$top/samples/make_landscape.py" "$sample"
fi
show "converting the USGS ASCII DEM to the native format" \
  "$cli" convert "$sample" "$native" --overwrite --quiet
"$cli" settings set IHSSaturation=170 >/dev/null
show "colour relief by height merged with shaded relief, UTM grid, 250 m contours, legend and scale bar" \
  "$cli" render "$native" "$relief" --quiet --map-type ihs --ihs-from-reflectance --grid utm --contours 250 \
  --legend --scale-bar --width 1201 --height 1201
show "slope map of the same area" \
  "$cli" render "$native" "$slope" --quiet --map-type slope --grid utm --legend --scale-bar \
  --width 1201 --height 1201
show "what tolvane-cli info makes of the converted file" "$cli" info "$native" || true

cat <<EOF

Pictures of the sample:
  $relief
      colour relief by height merged with shaded relief, UTM grid, contours, legend, scale bar
      (tolvane-cli render ... --map-type ihs --ihs-from-reflectance --grid utm --contours 250 --legend --scale-bar)
  $slope
      slope map (tolvane-cli render ... --map-type slope --grid utm --legend --scale-bar)
EOF
