#!/usr/bin/env bash
# fuzz/long.sh TARGET MINUTES   runs one fuzz target long: the AddressSanitizer
# and UndefinedBehaviorSanitizer build in build-fuzz (built when missing),
# from the target's seeds, its kept corpus and the public samples in
# ../shared/testdata. New inputs that add coverage are merged back into
# fuzz/corpus/TARGET; a fault is left in build-fuzz/ as crash-*, leak-* or
# timeout-* with the log beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
target=${1:?usage: fuzz/long.sh TARGET MINUTES}
minutes=${2:?usage: fuzz/long.sh TARGET MINUTES}
target=${target#fuzz_}
fz=$top/build-fuzz
bin=$fz/fuzz/fuzz_$target
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$top" -B "$fz" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Fuzz \
  -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_FUZZ="-O1 -gline-tables-only" \
  -DTOLVANE_FUZZ=ON -DTOLVANE_GUI=OFF -DTOLVANE_TESTS=OFF >/dev/null
cmake --build "$fz" --target "fuzz_$target" -j "${JOBS:-3}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/merged"
for kept in "$top/fuzz/seeds/$target" "$top/fuzz/corpus/$target"; do
  [ -d "$kept" ] && cp -r "$kept"/. "$work/run"/
done
samples=()
[ -d "$top/../shared/testdata" ] && samples=("$top/../shared/testdata")
suppressions="$top/fuzz/$target.lsan-suppressions" lsan=""
[ -f "$suppressions" ] && lsan="suppressions=$suppressions"
status=0
LSAN_OPTIONS="$lsan" "$bin" -max_total_time=$((minutes * 60)) -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="$fz/" "$work/run" "${samples[@]}" 2>&1 | tee "$fz/long-$target.log" | grep -E "DONE|ERROR|SUMMARY" || status=$?
# Keep what adds coverage to the seeds: a minimised corpus, small enough to
# commit (the merge keeps the smallest input for each feature).
mkdir -p "$top/fuzz/corpus/$target"
# The seeds go in first, so that only what they do not cover is added.
[ -d "$top/fuzz/seeds/$target" ] && cp -r "$top/fuzz/seeds/$target"/. "$work/merged"/
LSAN_OPTIONS="$lsan" "$bin" -merge=1 -rss_limit_mb=2048 -timeout=10 -max_len=65536 "$work/merged" \
  "$top/fuzz/corpus/$target" "$work/run" >/dev/null 2>&1 || true
# The seeds stay in fuzz/seeds only.
if [ -d "$top/fuzz/seeds/$target" ]; then
  for seed in "$top/fuzz/seeds/$target"/*; do rm -f "$work/merged/$(basename "$seed")"; done
fi
rm -rf "$top/fuzz/corpus/$target"
mkdir -p "$top/fuzz/corpus/$target"
cp "$work/merged"/. -r "$top/fuzz/corpus/$target"/ 2>/dev/null || true
echo "fuzz/corpus/$target: $(ls "$top/fuzz/corpus/$target" | wc -l) files," \
  "$(du -sk "$top/fuzz/corpus/$target" | cut -f1) KiB"
ls "$fz"/crash-* "$fz"/leak-* "$fz"/timeout-* 2>/dev/null && status=1
exit $status
