#!/usr/bin/env bash
# bench/unpack.sh [BUILD_DIR]
# Times "tolvane-cli unpack" against the system's own tools on the same
# archives of about 200 MB of output, in one run: a gzip file against
# gzip -dc, a tar archive against tar -xf and a deflated ZIP against
# unzip -qo. The data are 16-bit terrain grids (as the DEMs the program
# unpacks) plus some text. Each side runs three times and the best
# wall-clock time counts. Prints the ratios (goal: at most 1.2 each).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$top/build}
cli="$build/src/app/tolvane-cli"
[ -x "$cli" ] || { echo "no tolvane-cli in $build/src/app" >&2; exit 1; }
for t in gzip tar zip unzip bc; do command -v $t >/dev/null || { echo "$t is needed" >&2; exit 1; }; done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME" "$work/src"

/usr/bin/python3 - "$work/src" <<'PY'
import sys, numpy as np
d = sys.argv[1]
n = 3601
y, x = np.mgrid[0:n, 0:n].astype(np.float32) / (n - 1)
for i in range(8):  # 8 grids of 3601 x 3601 x 2 bytes: 207 MB
    z = 300 + 1500 * np.exp(-((x - .1 * i) ** 2 + (y - .6) ** 2) / .05) + 400 * np.sin(9 * x + i) * np.cos(7 * y)
    z += np.random.default_rng(i).normal(0, 3, z.shape)
    np.round(z).astype('>i2').tofile(f"{d}/n{40 + i}w120.bin")
    open(f"{d}/n{40 + i}w120.txt", "w").write("cell %d\n" % i * 1000)
PY
(cd "$work/src" && cat *.bin > ../all.bin && gzip -1 -c ../all.bin > ../all.bin.gz \
  && tar -cf ../all.tar . && zip -q -1 -r ../all.zip .)
rm "$work/all.bin"
ls -l "$work"/all.* | awk '{printf "  %s %d bytes\n", $9, $5}'

best() {  # best of three wall-clock seconds of a command
  local b=""
  for _ in 1 2 3; do
    rm -rf "$work/out" && mkdir -p "$work/out"
    local s e t
    s=$(date +%s.%N); "$@" >/dev/null 2>&1; e=$(date +%s.%N)
    t=$(echo "$e - $s" | bc -l)
    if [ -z "$b" ] || (( $(echo "$t < $b" | bc -l) )); then b=$t; fi
  done
  echo "$b"
}
gunzip_to() { gzip -dc "$1" > "$work/out/all.bin"; }

t_gz=$(best "$cli" unpack "$work/all.bin.gz" --into "$work/out" --quiet)
cmp -s <(gzip -dc "$work/all.bin.gz") "$work/out/all.bin" || { echo "gunzip output differs" >&2; exit 1; }
r_gz=$(best gunzip_to "$work/all.bin.gz")
t_tar=$(best "$cli" unpack "$work/all.tar" --into "$work/out" --quiet)
diff -r "$work/src" "$work/out" >/dev/null || { echo "untar output differs" >&2; exit 1; }
r_tar=$(best tar -xf "$work/all.tar" -C "$work/out")
t_zip=$(best "$cli" unpack "$work/all.zip" --into "$work/out" --quiet)
diff -r "$work/src" "$work/out" >/dev/null || { echo "unzip output differs" >&2; exit 1; }
r_zip=$(best unzip -qo "$work/all.zip" -d "$work/out")

line() { printf '%-7s tolvane %.3f s   %-10s %.3f s   ratio %.2f\n' "$1" "$2" "$3" "$4" "$(echo "$2 / $4" | bc -l)"; }
line gzip "$t_gz" "gzip -dc" "$r_gz"
line tar "$t_tar" "tar -xf" "$r_tar"
line zip "$t_zip" "unzip -qo" "$r_zip"
