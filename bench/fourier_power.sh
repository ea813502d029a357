#!/usr/bin/env bash
# Times `tolvane-cli spectrum` against numpy on the same series of 10 million
# values (a text file, one value a line), in one run: both sides read the
# text, cut the same overlapping Welch-windowed segments of 2m = 4096
# values, transform them and average the powers (numpy with its rfft over
# all segments at once). Prints both times, their ratio and peak memory.
#   bench/fourier_power.sh [BUILD_DIR] [VALUES] [REPEATS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
count=${2:-10000000}
repeats=${3:-3}
cli=$build/src/app/tolvane-cli
[ -x "$cli" ] || { echo "fourier_power.sh: no tolvane-cli in $build/src/app" >&2; exit 1; }
command -v /usr/bin/time >/dev/null || { echo "fourier_power.sh: /usr/bin/time is needed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config

/usr/bin/python3 - "$count" "$work/series.txt" <<'PY'
import sys
import numpy as np
n, path = int(sys.argv[1]), sys.argv[2]
t = np.arange(n)
rng = np.random.default_rng(1)
v = 3 * np.sin(2 * np.pi * t / 32) + rng.normal(size=n)
v.tofile(path, sep="\n", format="%.12g")
PY

cat > "$work/numpy_spectrum.py" <<'PY'
import sys
import numpy as np
from numpy.lib.stride_tricks import sliding_window_view
v = np.fromfile(sys.argv[1], sep="\n")
m = 2048
n, length = len(v), 2 * m
t = (np.arange(length) - (m - 0.5)) / (m + 0.5)
w = 1 - t * t
# The same segments as the tool: overlapping by m, the last one padded with
# zeros when it brings values no earlier segment held.
count = 1
while count * m + m < n:
    count += 1
padded = np.zeros(count * m + m)
padded[:n] = v
segs = sliding_window_view(padded, length)[::m][:count]
a = np.abs(np.fft.rfft(segs * w, axis=1)) ** 2
p = np.empty(m)
p[0] = a[:, 0].sum()
p[1:] = 2 * a[:, 1:m].sum(axis=0)
p /= count * np.sum(w * w) * 2 * m
np.savetxt(sys.argv[2], p)
PY

measure() {  # prints "seconds peak_kB cpu_seconds" (cpu = user + system)
  /usr/bin/time -v "$@" >/dev/null 2>"$work/time.txt" || { cat "$work/time.txt" >&2; exit 1; }
  local wall kb cpu
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt" |
         awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
  cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { print s }' "$work/time.txt")
  echo "$wall $kb $cpu"
}

best_ours="" best_numpy=""
for _ in $(seq "$repeats"); do
  ours=$(measure "$cli" spectrum "$work/series.txt" --bins 2048 --table "$work/Fourier.txt")
  theirs=$(measure /usr/bin/python3 "$work/numpy_spectrum.py" "$work/series.txt" "$work/p.txt")
  if [ -z "$best_ours" ] || awk -v a="${ours%% *}" -v b="${best_ours%% *}" 'BEGIN { exit !(a < b) }'; then best_ours=$ours; fi
  if [ -z "$best_numpy" ] || awk -v a="${theirs%% *}" -v b="${best_numpy%% *}" 'BEGIN { exit !(a < b) }'; then best_numpy=$theirs; fi
done

# The two results agree before their times mean anything.
"$cli" spectrum "$work/series.txt" --bins 2048 | awk '{ print $3 }' > "$work/ours.txt"
/usr/bin/python3 - "$work/ours.txt" "$work/p.txt" <<'PY'
import sys
import numpy as np
a, b = np.loadtxt(sys.argv[1]), np.loadtxt(sys.argv[2])
worst = np.max(np.abs(a - b) / np.abs(b))
print(f"largest relative difference of the powers: {worst:.2e}")
sys.exit(0 if worst < 1e-9 else 1)
PY

read -r t_ours kb_ours cpu_ours <<<"$best_ours"
read -r t_numpy kb_numpy cpu_numpy <<<"$best_numpy"
echo "spectrum of $count values, m = 2048, Welch, overlapping (best of $repeats):"
printf '  tolvane-cli spectrum  %6.2f s wall  %6.2f s cpu  %7d kB peak\n' "$t_ours" "$cpu_ours" "$kb_ours"
printf '  numpy                 %6.2f s wall  %6.2f s cpu  %7d kB peak\n' "$t_numpy" "$cpu_numpy" "$kb_numpy"
awk -v a="$t_ours" -v b="$t_numpy" -v c="$cpu_ours" -v d="$cpu_numpy" \
  'BEGIN { printf "  ratio tolvane/numpy   %6.2f wall  %6.2f cpu\n", a / b, c / d }'
